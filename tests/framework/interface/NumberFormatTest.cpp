/*
 * Checks NumberFormat through tables of exact texts. A specifier is parsed first, and the
 * resulting format then writes ints or floats; the two Formatted overloads do both steps at once,
 * so each value type reaches its own Format overload. Further tables hold the specifiers Parse has
 * to refuse and the texts ParseInt and ParseFloat have to read or reject. The last test covers the
 * Format overload that writes into a string the caller keeps.
 */
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/interface/NumberFormat.h"

namespace Kestrow::Framework::Interface {
namespace {

// A refused specifier yields a marker text instead of dereferencing an empty optional, so a bad
// case fails as a readable mismatch and the rest of the table still runs.
std::string Formatted(const char* specifier, float value) {
    const std::optional<NumberFormat> format = NumberFormat::Parse(specifier);
    return format ? format->Format(value) : "<unknown format>";
}

std::string Formatted(const char* specifier, int value) {
    const std::optional<NumberFormat> format = NumberFormat::Parse(specifier);
    return format ? format->Format(value) : "<unknown format>";
}

TEST(NumberFormatTest, FormatsWholeNumbers) {
    struct Case {
        const char* format;
        int value;
        const char* text;
    };
    // The smallest int is here because its magnitude, 2147483648, is one more than an int can
    // hold, so negating it as an int would overflow. Zero under "#" gives an empty text, as that
    // pattern demands no digit.
    const Case cases[] = {
        {"N0", 0, "0"},
        {"N0", 999, "999"},
        {"N0", 1000, "1,000"},
        {"N0", 1234567, "1,234,567"},
        {"N0", -1234, "-1,234"},
        {"N0", -999, "-999"},
        {"N0", std::numeric_limits<int>::min(), "-2,147,483,648"},
        {"N0", std::numeric_limits<int>::max(), "2,147,483,647"},
        {"N1", 1234, "1,234.0"},
        {"N", 5, "5.00"},
        {"n0", 12345, "12,345"},
        {"0", 1234567, "1234567"},
        {"0", -5, "-5"},
        {"F2", 3, "3.00"},
        {"F0", -12, "-12"},
        {"D5", 42, "00042"},
        {"D", -42, "-42"},
        {"#,##0", 1234567, "1,234,567"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"G", 1234, "1234"},
        {"", -7, "-7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatted(c.format, c.value), c.text) << c.format << " of " << c.value;
    }
}

TEST(NumberFormatTest, FormatsFractionsRoundingHalvesAwayFromZero) {
    struct Case {
        const char* format;
        float value;
        const char* text;
    };
    // The halves used, such as 0.125 and 2.5, are exact in binary, so they test the rounding rule
    // itself: 0.125 gives 0.13 where rounding to even would give 0.12. A negative value that
    // rounds to zero loses its sign, and 999.96 carries into a new digit group.
    const Case cases[] = {
        {"N0", 1234.4f, "1,234"},
        {"N0", 1234.5f, "1,235"},
        {"N0", -1234.5f, "-1,235"},
        {"N0", 0.4f, "0"},
        {"N0", -0.4f, "0"},
        {"N1", 1234.56f, "1,234.6"},
        {"N1", 999.96f, "1,000.0"},
        {"N1", 0.25f, "0.3"},
        {"F2", 0.125f, "0.13"},
        {"F2", 2.5f, "2.50"},
        {"F2", -0.001f, "0.00"},
        {"F2", 1234.567f, "1234.57"},
        {"F0", 2.5f, "3"},
        {"F0", 1.5f, "2"},
        {"0", 2.5f, "3"},
        {"0", -2.5f, "-3"},
        {"0", 0.49f, "0"},
        {"0.00", 3.14159f, "3.14"},
        {"#,0.0#", 1234.5f, "1,234.5"},
        {"#,0.0#", 1234.567f, "1,234.57"},
        {"0.##", 2.0f, "2"},
        {"#.##", 0.5f, ".5"},
        {"F1", 1e20f, "100000002004087734272.0"},
        {"N0", std::numeric_limits<float>::infinity(), "Infinity"},
        {"N0", -std::numeric_limits<float>::infinity(), "-Infinity"},
        {"F2", std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {"G", 0.1f, "0.1"},
        {"", 2.5f, "2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatted(c.format, c.value), c.text) << c.format << " of " << c.value;
    }
}

TEST(NumberFormatTest, UnknownFormatsAreRefused) {
    // N16 is refused while N15 below is accepted, which pins the largest precision at 15.
    const char* const unknown[] = {"X", "N-1", "N16", "F2x", "C2", "0,", "0.0.0", "0a", "P", "."};
    for (const char* format : unknown) {
        EXPECT_FALSE(NumberFormat::Parse(format).has_value()) << format;
    }
    EXPECT_TRUE(NumberFormat::Parse("N15").has_value());
}

TEST(NumberFormatTest, ReadsBackWhatItWrites) {
    struct Case {
        const char* text;
        std::optional<int> whole;
        std::optional<float> number;
    };
    // The two readers are judged separately: "1,234.50" is a float but no whole number, and
    // 99999999999 overflows an int yet still reads as a float.
    const Case cases[] = {
        {"150", 150, 150.0f},
        {"1,234", 1234, 1234.0f},
        {"-1,234,567", -1234567, -1234567.0f},
        {"+30", 30, 30.0f},
        {"  42 ", 42, 42.0f},
        {"1,234.50", std::nullopt, 1234.5f},
        {"0.25", std::nullopt, 0.25f},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"$100", std::nullopt, std::nullopt},
        {",5", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"1.5,0", std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, 99999999999.0f},
    };
    for (const Case& c : cases) {
        // Comparing optionals keeps a refused text apart from a zero: an empty result equals only
        // nullopt.
        EXPECT_EQ(NumberFormat::ParseInt(c.text), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(NumberFormat::ParseFloat(c.text), c.number) << '"' << c.text << '"';
    }
}

TEST(NumberFormatTest, FormattingIntoAKeptStringReplacesItsText) {
    const std::optional<NumberFormat> format = NumberFormat::Parse("N0");
    ASSERT_TRUE(format.has_value());
    // Longer than either result, so leftovers of the old text would show if Format appended or
    // overwrote only the front.
    std::string kept = "a much longer text than any number";
    format->Format(1500, kept);
    EXPECT_EQ(kept, "1,500");
    format->Format(2.0f, kept);
    EXPECT_EQ(kept, "2");
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
