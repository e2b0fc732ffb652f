#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Kestrow::Framework::Stats {

// The kind a StatValue holds; the numbers are stored with every saved value.
enum class StatValueType : std::int32_t {
    Undefined = 0,
    Int = 1,
    Float = 2,
    Double = 3,
    Bool = 4,
    String = 5,
};

// Reading a value as a type it cannot be read as (a text as an int): a caller bug.
class StatTypeMismatch : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A stat's value: a kind tag and the value of that kind. The tag and the held value are
// independent: ResetValue() keeps the held value under the Undefined tag, which reads as
// zero. A held value of none (no value at all) is allowed for every kind.
class StatValue {
  public:
    using Held = std::variant<std::monostate, std::int32_t, float, double, bool, std::string>;

    StatValue() = default;
    StatValue(std::int32_t input) : type_(StatValueType::Int), value_(input) {}
    StatValue(float input) : type_(StatValueType::Float), value_(input) {}
    StatValue(double input) : type_(StatValueType::Double), value_(input) {}
    StatValue(bool input) : type_(StatValueType::Bool), value_(input) {}
    StatValue(std::string input) : type_(StatValueType::String), value_(std::move(input)) {}
    StatValue(const char* input);
    StatValue(std::optional<std::string> input);
    // Integers other than int would change kind on the way in; callers convert.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, std::int32_t> &&
             !std::is_same_v<T, float> && !std::is_same_v<T, double> && !std::is_same_v<T, bool>)
        StatValue(T)
    = delete;

    // Stores `input` under `typeSpecifier`, or under the kind inferred from the input's
    // own type when the specifier is Undefined.
    void SetValue(Held input, StatValueType typeSpecifier);
    template <typename T>
    void SetValue(T input) {
        *this = StatValue(std::move(input));
    }
    // The kind becomes `newType` and the value that kind's zero (none for String).
    void SetType(StatValueType newType);
    // Undefined from now on; the held value stays.
    void ResetValue() { type_ = StatValueType::Undefined; }

    StatValueType type() const { return type_; }
    const Held& held() const { return value_; }
    bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }

    // Undefined reads as T's default; a Float reads as an int truncated toward zero and an
    // Int as a float. Throws StatTypeMismatch for any other pairing of kind and T.
    template <typename T>
    requires(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
             std::is_same_v<T, double> || std::is_same_v<T, bool>) T GetValue()
    const;
    // The text of a String; none for Undefined and for a String without text.
    std::optional<std::string> GetText() const;

    // Numbers in the general form ("12", "0.5") or, with "N<d>", grouped with d decimals
    // ("1,234.50"); "True"/"False"; the text itself; for Undefined the held value's own
    // text or "Null". A String without text gives the empty text.
    std::string ToString(std::string_view formatSpecifier = {}) const;

    bool Equals(const StatValue& other) const { return value_ == other.value_; }
    std::size_t Hash() const;

    friend bool operator>(const StatValue& x, const StatValue& y);
    friend bool operator<(const StatValue& x, const StatValue& y);
    friend bool operator==(const StatValue& x, const StatValue& y);
    friend StatValue operator+(const StatValue& x, const StatValue& y);
    friend StatValue operator-(const StatValue& x, const StatValue& y);
    friend StatValue operator*(const StatValue& x, const StatValue& y);
    // An integer quotient by zero gives Undefined rather than a crash.
    friend StatValue operator/(const StatValue& x, const StatValue& y);

    // Through the save layer: the typed value under `identifier` (nothing for Undefined)
    // and its kind as int under identifier + "Type".
    static void Save(const StatValue& sv, std::string_view identifier);
    // Nothing for an empty list; else the first element's kind and every element
    // converted to the first element's type.
    static void SaveArray(const std::vector<StatValue>& sv, std::string_view identifier);
    // Undefined without value when either key is missing.
    static StatValue Load(std::string_view identifier);
    // None when a key is missing, the stored list is empty or its kind is unknown.
    static std::optional<std::vector<StatValue>> LoadArray(std::string_view identifier);

  private:
    static StatValueType InferType(const Held& input);

    StatValueType type_ = StatValueType::Undefined;
    Held value_;
};

// "Int", "Float"... as written in the statistics asset and in log lines.
std::string_view StatValueTypeName(StatValueType type);
std::optional<StatValueType> ParseStatValueType(std::string_view name);

}  // namespace Kestrow::Framework::Stats
