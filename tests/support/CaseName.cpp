/*
 * Builds the text of parameterised test names from a case's numbers, phrases and game modes.
 * Numbers and phrases are rewritten character by character, while a mode maps to a fixed string
 * that PrintTo also streams into test output. No function keeps state between calls, so equal
 * inputs give equal names.
 */
#include "tests/support/CaseName.h"

#include <cctype>
#include <iomanip>
#include <sstream>

namespace testsupport {

namespace {

// Enough to tell apart the step lengths and timings the tables hold (1/120 s is 0.0083).
constexpr int kNameDecimals = 4;

}  // namespace

std::string NumberName(double value) {
    std::ostringstream digits;
    digits << std::fixed << std::setprecision(kNameDecimals) << value;
    std::string text = digits.str();
    // 60 is printed as "60.0000", cut to "60." and then to "60". Text without a point, such as
    // "inf", skips the trimming.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // Rounding a small negative number gives "-0", which is no different from 0.
    if (text == "-0") {
        text = "0";
    }
    std::string name;
    for (const char c : text) {
        if (c == '-') {
            name += "Minus";
        } else if (c == '.') {
            name += '_';
        } else {
            name += c;
        }
    }
    return name;
}

std::string WordsName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        // std::isalnum and std::toupper are undefined for negative values other than EOF, which a
        // plain char can hold where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
            wordStart = false;
        } else {
            if (c == '-') {
                name += "Minus";
            }
            // The next letter or digit starts a new word, so "yaw -90" becomes "YawMinus90".
            wordStart = true;
        }
    }
    return name;
}

const char* GameModeName(Kestrow::Pelloran::Level::GameMode mode) {
    using Kestrow::Pelloran::Level::GameMode;
    switch (mode) {
        case GameMode::Standard:
            return "Standard";
        case GameMode::SlowMotion:
            return "SlowMotion";
        case GameMode::HighSpeed:
            return "HighSpeed";
        case GameMode::PerfectJumps:
            return "PerfectJumps";
        case GameMode::Fireball:
            return "Fireball";
    }
    return "UnknownMode";
}

}  // namespace testsupport

namespace Kestrow::Pelloran::Level {

void PrintTo(GameMode mode, std::ostream* out) {
    *out << testsupport::GameModeName(mode);
}

}  // namespace Kestrow::Pelloran::Level
