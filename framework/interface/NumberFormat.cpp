/*
 * Turns numbers into display text by a parsed format, and display text back into numbers. Parse
 * reduces a specifier to grouping, a minimum of whole digits and a range of decimals, or to the
 * general form that leaves the text to fmt. FormatFixed takes rounded digits from ScaledDigits,
 * drops optional zeros, then adds sign, padding and group commas. ParseFloat and ParseInt share
 * Normalise, which prepares the text for std::from_chars.
 */
#include "framework/interface/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace Kestrow::Framework::Interface {
namespace {

// Decimals of "N" and "F" without a count, as designers know them.
constexpr int kDefaultDecimals = 2;
// Room for the digits of the largest double (309) with decimals and padding.
constexpr std::size_t kDigitBuffer = 400;
// Room for the text a number is read from.
constexpr std::size_t kParseBuffer = 128;

// Indexed by the number of decimals; ParseCount and ParsePicture refuse counts above kMaxDecimals,
// which keeps the index inside the table.
constexpr std::array<double, NumberFormat::kMaxDecimals + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the count after a format letter; no digits give the fallback. The whole text must be a
// number from 0 to kMaxDecimals: "2" gives 2, while "16", "-1" and "2x" give nullopt, as does a
// count too large for int.
std::optional<int> ParseCount(std::string_view digits, int fallback) {
    if (digits.empty()) {
        return fallback;
    }
    int count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size() || count < 0 ||
        count > NumberFormat::kMaxDecimals) {
        return std::nullopt;
    }
    return count;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Copies `text` without its group separators into `out`, checking its shape; the length
// written, or nullopt.
std::optional<std::size_t> Normalise(std::string_view text, bool allowDecimals,
                                     std::array<char, kParseBuffer>& out) {
    text = Trim(text);
    std::size_t length = 0;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        // A plus is skipped rather than copied, because std::from_chars accepts only a minus sign.
        if (text[0] == '-') {
            out[length++] = '-';
        }
        at = 1;
    }
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // Commas after the first whole digit are dropped without checking for groups of three, so
        // "1,23" becomes "123". A comma before the first digit or after the point is refused.
        if (c == ',' && !point && digits) {
            continue;
        }
        if (c == '.' && allowDecimals && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            return std::nullopt;
        } else {
            digits = true;
        }
        if (length == out.size()) {
            return std::nullopt;
        }
        out[length++] = c;
    }
    // A sign or a point alone is no number; with decimals allowed, ".5" and "5." both pass.
    if (!digits) {
        return std::nullopt;
    }
    return length;
}

// Writes the digits of |value| × 10^decimals to the front of `buffer`, rounded half away
// from zero (exact for a float with up to four decimals, so "F2" of 0.125 is "0.13") and
// padded with leading zeros to at least one whole digit. Answers how many digits there are
// and how many of them are whole.
std::pair<std::size_t, std::size_t> ScaledDigits(double value, std::size_t decimals,
                                                 std::array<char, kDigitBuffer>& buffer) {
    // The digits are written `pad` places into the buffer, which leaves room in front for zeros.
    // For 0.125 with two decimals, pad is 3 and scaled is 13; one zero goes before "13", and "013"
    // moves to the front, giving 3 digits of which 1 is whole.
    const std::size_t pad = decimals + 1;
    const double scaled = std::round(std::fabs(value) * kPowersOfTen[decimals]);
    if (!std::isfinite(scaled)) {
        // Too large to scale: such a number has no fraction worth rounding.
        const auto written =
            fmt::format_to_n(buffer.data(), buffer.size() - pad, "{:.0f}", std::fabs(value));
        for (std::size_t i = written.size; i < written.size + decimals; ++i) {
            buffer[i] = '0';
        }
        return {written.size + decimals, written.size};
    }
    const auto written =
        fmt::format_to_n(buffer.data() + pad, buffer.size() - pad, "{:.0f}", scaled);
    const std::size_t zeros = written.size < pad ? pad - written.size : 0;
    const std::size_t first = pad - zeros;
    for (std::size_t i = first; i < pad; ++i) {
        buffer[i] = '0';
    }
    const std::size_t length = written.size + zeros;
    // Source and target overlap; copying from the front works because the target is never ahead of
    // the source.
    for (std::size_t i = 0; i < length; ++i) {
        buffer[i] = buffer[first + i];
    }
    return {length, length - decimals};
}

}  // namespace

// Chooses the kind of format by the first character: a known letter takes an optional count,
// anything else is read as a picture. Limits a letter does not set keep their defaults of one
// whole digit and no decimals, so "D" rounds a fraction away.
std::optional<NumberFormat> NumberFormat::Parse(std::string_view specifier) {
    NumberFormat format;
    if (specifier.empty()) {
        format.general_ = true;
        return format;
    }
    const std::string_view rest = specifier.substr(1);
    switch (specifier[0]) {
        case 'G':
        case 'g':
            if (!ParseCount(rest, 0)) {
                return std::nullopt;
            }
            format.general_ = true;
            return format;
        case 'N':
        case 'n':
        case 'F':
        case 'f': {
            const std::optional<int> decimals = ParseCount(rest, kDefaultDecimals);
            if (!decimals) {
                return std::nullopt;
            }
            format.grouped_ = specifier[0] == 'N' || specifier[0] == 'n';
            format.minDecimals_ = *decimals;
            format.maxDecimals_ = *decimals;
            return format;
        }
        case 'D':
        case 'd': {
            const std::optional<int> digits = ParseCount(rest, 1);
            if (!digits) {
                return std::nullopt;
            }
            format.minIntegerDigits_ = *digits;
            return format;
        }
        default:
            break;
    }

    return ParsePicture(specifier);
}

// Splits the picture at its first point and reads the two sides separately. "#,##0.0#" gives
// grouping, at least 1 whole digit, and 1 to 2 decimals. A second point lands among the decimals
// and is refused there.
std::optional<NumberFormat> NumberFormat::ParsePicture(std::string_view specifier) {
    NumberFormat format;
    const std::size_t point = specifier.find('.');
    const std::string_view whole = specifier.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : specifier.substr(point + 1);
    if (whole.empty() && decimals.empty()) {
        return std::nullopt;
    }
    // A picture counts its own zeros, so the default of one digit is cleared first; "#.00" shows a
    // half as ".50".
    format.minIntegerDigits_ = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (c == '0') {
            ++format.minIntegerDigits_;
        } else if (c == ',') {
            // A comma with no digit after it would scale the number by a thousand.
            if (i + 1 == whole.size()) {
                return std::nullopt;
            }
            format.grouped_ = true;
        } else if (c != '#') {
            return std::nullopt;
        }
    }
    if (static_cast<int>(decimals.size()) > kMaxDecimals) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        if (decimals[i] == '0') {
            // The last '0' sets the minimum, so a '#' before it is shown as well: ".#0" needs 2
            // decimals.
            format.minDecimals_ = static_cast<int>(i) + 1;
        } else if (decimals[i] != '#') {
            return std::nullopt;
        }
    }
    format.maxDecimals_ = static_cast<int>(decimals.size());
    return format;
}

void NumberFormat::Format(int value, std::string& out) const {
    if (general_) {
        out.clear();
        fmt::format_to(std::back_inserter(out), "{}", value);
        return;
    }
    // A double holds each 32-bit int exactly, so ints can share the path of the floats.
    FormatFixed(static_cast<double>(value), out);
}

void NumberFormat::Format(float value, std::string& out) const {
    if (general_) {
        out.clear();
        fmt::format_to(std::back_inserter(out), "{}", value);
        return;
    }
    FormatFixed(static_cast<double>(value), out);
}

std::string NumberFormat::Format(int value) const {
    std::string out;
    Format(value, out);
    return out;
}

std::string NumberFormat::Format(float value) const {
    std::string out;
    Format(value, out);
    return out;
}

void NumberFormat::FormatFixed(double value, std::string& out) const {
    out.clear();
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0.0 ? "-Infinity" : "Infinity");
        return;
    }
    std::array<char, kDigitBuffer> buffer{};
    const auto [length, wholeLength] =
        ScaledDigits(value, static_cast<std::size_t>(maxDecimals_), buffer);
    const std::string_view whole(buffer.data(), wholeLength);
    std::string_view fraction(buffer.data() + wholeLength, length - wholeLength);
    // Zeros beyond the required decimals go: with "0.0#", 1.50 becomes 1.5 and 2.00 becomes 2.0.
    while (static_cast<int>(fraction.size()) > minDecimals_ && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }

    // The sign is decided after rounding: -0.004 with two decimals has only zeros left and shows
    // "0.00", not "-0.00".
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      fraction.find_first_not_of('0') == std::string_view::npos;
    if (value < 0.0 && !zero) {
        out.push_back('-');
    }
    // Whole digits without their leading zeros, then padded to the picture's minimum.
    std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    const auto minimum = static_cast<std::size_t>(minIntegerDigits_);
    const std::size_t shown = std::max(significant.size(), minimum);
    for (std::size_t i = 0; i < shown; ++i) {
        // Counts the digits still to write, this one included. For 1235 the comma goes in at i =
        // 1, where 3 are left; the test for i > 0 keeps a comma off the front of "123".
        const std::size_t left = shown - i;
        if (grouped_ && i > 0 && left % 3 == 0) {
            out.push_back(',');
        }
        const std::size_t padding = shown - significant.size();
        out.push_back(i < padding ? '0' : significant[i - padding]);
    }
    if (!fraction.empty()) {
        out.push_back('.');
        out.append(fraction);
    }
}

std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
    std::array<char, kParseBuffer> normal{};
    const std::optional<std::size_t> length = Normalise(text, true, normal);
    if (!length) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = normal.data() + *length;
    const auto [stop, error] = std::from_chars(normal.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// Reads straight into an int, so a number out of range, such as "3,000,000,000", gives nullopt
// instead of a wrapped value. A point is refused by Normalise: "12.5" gives nullopt too.
std::optional<int> NumberFormat::ParseInt(std::string_view text) {
    std::array<char, kParseBuffer> normal{};
    const std::optional<std::size_t> length = Normalise(text, false, normal);
    if (!length) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = normal.data() + *length;
    const auto [stop, error] = std::from_chars(normal.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Kestrow::Framework::Interface
