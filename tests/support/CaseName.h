#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "game/level/GameMode.h"

namespace testsupport {

// Pieces of parameterised test names. GoogleTest takes only letters, digits and underscores,
// and a name must read the same in every run, so a case's values are spelt out rather than
// printed as bytes.

// 0.15 reads "0_15", -0.05 "Minus0_05", 60 "60": at most four decimals, trailing zeros dropped.
std::string NumberName(double value);

// "yaw 90 turns forward to right" reads "Yaw90TurnsForwardToRight": each word capitalised, a
// minus sign spelt "Minus", anything else that is not a letter or a digit left out.
std::string WordsName(std::string_view words);

// The mode as the code spells it: "SlowMotion".
const char* GameModeName(Kestrow::Pelloran::Level::GameMode mode);

}  // namespace testsupport

namespace Kestrow::Pelloran::Level {

// Names the mode in test output rather than dumping its byte; found by argument lookup.
void PrintTo(GameMode mode, std::ostream* out);

}  // namespace Kestrow::Pelloran::Level
