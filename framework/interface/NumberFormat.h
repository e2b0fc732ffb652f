#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kestrow::Framework::Interface {

// The numeric format strings designers put on displayed numbers, with "," grouping thousands
// and "." before the decimals whatever the player's locale:
//
// | format            | 1234.567   | meaning                                           |
// |-------------------|------------|---------------------------------------------------|
// | "N0", "N1", "N"   | 1,235      | grouped digits and n decimals (2 when n is absent) |
// | "F2", "F0", "F"   | 1234.57    | n decimals, no grouping (2 when n is absent)       |
// | "D", "D5"         | 01235      | whole number padded to at least n digits          |
// | "0", "0.00", "#,0"| 1235 …     | a picture: '0' a digit always shown, '#' a digit   |
// |                   |            | shown when it counts, ',' grouping, '.' decimals   |
// | "", "G"           | 1234.567   | the shortest text that reads back as the value     |
//
// Halves round away from zero ("F0" of 2.5 is "3"). Formatting into a kept string does not
// allocate once its capacity suffices, so a ticker can redraw every frame.
class NumberFormat {
  public:
    // The most decimals a format may ask for.
    static constexpr int kMaxDecimals = 15;

    // nullopt for a format it does not know.
    static std::optional<NumberFormat> Parse(std::string_view specifier);

    // Writes the text of `value` into `out` (replacing what it held).
    void Format(int value, std::string& out) const;
    void Format(float value, std::string& out) const;
    std::string Format(int value) const;
    std::string Format(float value) const;

    // The number a text shows: an optional sign, digits with "," anywhere among the whole
    // digits, an optional "." and decimals, blanks around it. nullopt otherwise.
    static std::optional<float> ParseFloat(std::string_view text);
    // The same without decimals, within the range of int.
    static std::optional<int> ParseInt(std::string_view text);

  private:
    NumberFormat() = default;

    // A picture such as "0" or "#,##0.00".
    static std::optional<NumberFormat> ParsePicture(std::string_view specifier);

    void FormatFixed(double value, std::string& out) const;

    bool general_ = false;
    bool grouped_ = false;
    int minIntegerDigits_ = 1;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
};

}  // namespace Kestrow::Framework::Interface
