#pragma once

#include <nlohmann/json.hpp>

namespace savefile {

// Both stores of the data folder as JSON, for `pelloran --dump-saves`:
//   {"prefs": {"KEY": {"type": "int", "value": 5}, ...},
//    "save":  {"KEY": {"type": "bool", "value": true}, ...}}
// Keys are sorted. Preference types are int, float and text; save-file types are
// bool, int, float, double, datetime (ISO-8601 UTC text), text, array (with its
// "elementType", e.g. "int" or "record:Level") and record (with its "recordType").
// Floats that are not finite show as "NaN", "Infinity" or "-Infinity". Reading creates
// no file: a folder without stores gives two empty objects. Text is passed through
// as stored, so print with nlohmann::json::error_handler_t::replace.
nlohmann::json DumpStores();

}  // namespace savefile
