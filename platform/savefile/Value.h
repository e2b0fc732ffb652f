#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace savefile {

// Stored to the microsecond, in UTC.
using DateTime = std::chrono::system_clock::time_point;

// One untyped ("boxed") value of the six scalar kinds the package stores.
using Value = std::variant<bool, std::int32_t, float, double, DateTime, std::string>;

// The serialiser of a record type, written by the code that owns the record:
//
//   template <> struct savefile::Serializer<PlatformValues> {
//       static constexpr std::string_view kTypeName = "PlatformValues";
//       static nlohmann::json ToJson(const PlatformValues& record);
//       static PlatformValues FromJson(const nlohmann::json& json);
//   };
//
// kTypeName is stored with the entry, so a key holding one record type does not
// read as another. FromJson may throw nlohmann::json::exception on a field it cannot
// read; the package catches it, logs one line and answers the caller's default. A
// record holding other records calls their serialisers.
template <typename T>
struct Serializer;

}  // namespace savefile
