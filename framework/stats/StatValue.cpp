/*
 * Implements a value that carries a kind tag beside a variant; reading, comparing, arithmetic,
 * text output and saving look at the tag, the held value or both. Binary operators do not convert
 * between two defined kinds: comparisons go through Order(), arithmetic through Combine(), and
 * kinds that do not fit together give false or an Undefined value. Typed reads by GetValue() throw
 * on a mismatch, so the saving code wraps them in ConvertOr(). Saved data takes two keys, the
 * value and its kind, and loading reads the kind first to know which type to ask for.
 */
#include "framework/stats/StatValue.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "framework/saving/SaveManager.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Stats {

namespace {

using Saving::SaveManager;

// Part of the save format: Save() writes the kind of "Score" under "ScoreType". With another
// suffix, Load() would not find the kind of values already stored and would return Undefined.
constexpr std::string_view kTypeSuffix = "Type";
// "N2": digit grouping and two decimals.
constexpr char kGroupedFormat = 'N';
constexpr int kMaxDecimals = 15;

std::string KeyOf(std::string_view identifier, std::string_view suffix) {
    std::string key(identifier);
    key.append(suffix);
    return key;
}

// Sums of counters saturate instead of overflowing: a balance pinned at the limit is
// a far smaller fault than one that wraps negative.
std::int32_t Saturate(std::int64_t wide) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(wide < kMin ? kMin : (wide > kMax ? kMax : wide));
}

// Accepts "N" followed by a whole number from 0 to 15 and nothing else: "N2" gives 2, while "N",
// "N2x", "N-1" and "N16" give none, and ToString() then uses the general form.
std::optional<int> GroupedDecimals(std::string_view format) {
    if (format.size() < 2 || format.front() != kGroupedFormat) {
        return std::nullopt;
    }
    int decimals = 0;
    const char* first = format.data() + 1;
    const char* last = format.data() + format.size();
    auto [end, error] = std::from_chars(first, last, decimals);
    if (error != std::errc{} || end != last || decimals < 0 || decimals > kMaxDecimals) {
        return std::nullopt;
    }
    return decimals;
}

// Puts commas in from the decimal point leftwards, so an insertion does not shift the positions
// still to come. For 1234.5 with 2 decimals the text is "1234.50" and point is 4; one comma goes
// in at 1, giving "1,234.50", and the loop ends.
std::string Grouped(double number, int decimals) {
    std::string text = fmt::format("{:.{}f}", number, decimals);
    // Keeps the sign out of the count: "-123456" ends at 7, gets a comma at 4 and stops there,
    // since 4 is not above 1 + 3. Counting the sign as a digit would give "-,123,456".
    const std::size_t signEnd = (!text.empty() && text.front() == '-') ? 1 : 0;
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
    }
    constexpr std::size_t kGroup = 3;
    for (std::size_t at = point; at > signEnd + kGroup; at -= kGroup) {
        text.insert(at - kGroup, 1, ',');
    }
    return text;
}

// Goes by the held alternative and not by the tag, so an Undefined value that kept a 7 through
// ResetValue() prints "7", while one with nothing held prints "Null".
std::string GeneralText(const StatValue::Held& held) {
    if (const auto* i = std::get_if<std::int32_t>(&held)) {
        return std::to_string(*i);
    }
    // Formatted as a float on purpose: widened to double first, 0.1F would print as
    // 0.10000000149011612.
    if (const auto* f = std::get_if<float>(&held)) {
        return fmt::format("{}", *f);
    }
    if (const auto* d = std::get_if<double>(&held)) {
        return fmt::format("{}", *d);
    }
    if (const auto* b = std::get_if<bool>(&held)) {
        return *b ? "True" : "False";
    }
    if (const auto* s = std::get_if<std::string>(&held)) {
        return *s;
    }
    return "Null";
}

double NumberOf(const StatValue::Held& held) {
    if (const auto* i = std::get_if<std::int32_t>(&held)) {
        return *i;
    }
    if (const auto* f = std::get_if<float>(&held)) {
        return static_cast<double>(*f);
    }
    if (const auto* d = std::get_if<double>(&held)) {
        return *d;
    }
    return 0.0;
}

bool IsNumeric(StatValueType type) {
    return type == StatValueType::Int || type == StatValueType::Float ||
           type == StatValueType::Double;
}

// The Undefined side of a comparison counts as the integer 0.
StatValue ZeroIfUndefined(const StatValue& v) {
    return v.type() == StatValueType::Undefined ? StatValue(0) : v;
}

// Reads both sides as x's kind, so callers must pass two values of the same kind. Bool, String and
// Undefined have no order here and give false for > as well as <.
template <typename Op>
bool CompareSameKind(const StatValue& x, const StatValue& y, Op op) {
    switch (x.type()) {
        case StatValueType::Int:
            return op(x.GetValue<std::int32_t>(), y.GetValue<std::int32_t>());
        case StatValueType::Float:
            return op(x.GetValue<float>(), y.GetValue<float>());
        case StatValueType::Double:
            return op(x.GetValue<double>(), y.GetValue<double>());
        default:
            return false;
    }
}

// When exactly one side is Undefined it is replaced by Int 0 and the comparison runs once more; by
// then neither side is Undefined, so it goes no deeper. Undefined < Int 5 becomes 0 < 5 and is
// true. Kinds that still differ give false for both operators.
template <typename Op>
bool Order(const StatValue& x, const StatValue& y, Op op) {
    const bool xUndefined = x.type() == StatValueType::Undefined;
    const bool yUndefined = y.type() == StatValueType::Undefined;
    if (xUndefined != yUndefined) {
        return Order(ZeroIfUndefined(x), ZeroIfUndefined(y), op);
    }
    if (x.type() != y.type()) {
        return false;
    }
    return CompareSameKind(x, y, op);
}

enum class Arith { Add, Subtract, Multiply, Divide };

// Floating kinds follow IEEE arithmetic: a division by zero gives an infinity or NaN, as the
// value's kind can hold them.
template <typename T>
T ApplyFloating(Arith op, T a, T b) {
    switch (op) {
        case Arith::Add:
            return a + b;
        case Arith::Subtract:
            return a - b;
        case Arith::Multiply:
            return a * b;
        case Arith::Divide:
            return a / b;
    }
    return a;
}

// Switches on y's kind alone, so both values must be of the same kind, which Arithmetic() and
// operator+ check before the call. Bool and String end at the default and give Undefined.
StatValue Combine(const StatValue& x, const StatValue& y, Arith op) {
    switch (y.type()) {
        case StatValueType::Int: {
            // Widened to 64 bits so the operation itself cannot overflow: the largest product of
            // two int32 values is 2 to the power 62. 2147483647 + 1 becomes 2147483648, and
            // Saturate() brings it back to 2147483647.
            const std::int64_t a = x.GetValue<std::int32_t>();
            const std::int64_t b = y.GetValue<std::int32_t>();
            switch (op) {
                case Arith::Add:
                    return Saturate(a + b);
                case Arith::Subtract:
                    return Saturate(a - b);
                case Arith::Multiply:
                    return Saturate(a * b);
                case Arith::Divide:
                    // The quotient is cut toward zero, so 7 / 2 gives 3 and -7 / 2 gives -3. The
                    // lowest int32 divided by -1 is one above the highest, which is why this
                    // result is saturated too.
                    return b == 0 ? StatValue() : StatValue(Saturate(a / b));
            }
            break;
        }
        case StatValueType::Float:
            return ApplyFloating(op, x.GetValue<float>(), y.GetValue<float>());
        case StatValueType::Double:
            return ApplyFloating(op, x.GetValue<double>(), y.GetValue<double>());
        default:
            break;
    }
    return StatValue();
}

// Stricter than operator+: an Undefined side is not taken as 0, so Undefined - Int 5 is Undefined
// and not -5.
StatValue Arithmetic(const StatValue& x, const StatValue& y, Arith op) {
    if (x.type() != y.type() || !IsNumeric(x.type())) {
        return StatValue();
    }
    return Combine(x, y, op);
}

// Catches only the kind mismatch. An Undefined element does not need the fallback, since
// GetValue() already reads it as zero; the fallback serves, for example, a text in a list of ints
// or an Int with nothing held.
template <typename T>
T ConvertOr(const StatValue& element, T fallback) {
    try {
        return element.GetValue<T>();
    } catch (const StatTypeMismatch&) {
        return fallback;
    }
}

template <typename T>
std::vector<T> ConvertAll(const std::vector<StatValue>& values) {
    std::vector<T> out;
    out.reserve(values.size());
    for (const StatValue& element : values) {
        if constexpr (std::is_same_v<T, std::string>) {
            out.push_back(element.GetText().value_or(std::string{}));
        } else {
            out.push_back(ConvertOr<T>(element, T{}));
        }
    }
    return out;
}

template <typename T>
std::optional<std::vector<StatValue>> LoadTyped(std::string_view identifier) {
    std::optional<std::vector<T>> stored = SaveManager::LoadArray<T>(identifier);
    if (!stored || stored->empty()) {
        return std::nullopt;
    }
    std::vector<StatValue> out;
    out.reserve(stored->size());
    // Declared auto&& because a vector<bool> yields temporary proxy objects, which auto& could not
    // bind; the cast in the last branch turns the proxy into a real bool before a constructor is
    // chosen.
    for (auto&& element : *stored) {
        if constexpr (std::is_same_v<T, int>) {
            out.emplace_back(static_cast<std::int32_t>(element));
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.emplace_back(std::move(element));
        } else {
            out.emplace_back(static_cast<T>(element));
        }
    }
    return out;
}

}  // namespace

// A null pointer leaves the value Undefined with nothing held. The text is wrapped in std::string
// first, as passing the pointer on would choose this same constructor again without end.
StatValue::StatValue(const char* input) {
    if (input != nullptr) {
        *this = StatValue(std::string(input));
    }
}

StatValue::StatValue(std::optional<std::string> input) {
    if (input) {
        *this = StatValue(std::move(*input));
    }
}

StatValueType StatValue::InferType(const Held& input) {
    if (std::holds_alternative<bool>(input)) {
        return StatValueType::Bool;
    }
    if (std::holds_alternative<std::int32_t>(input)) {
        return StatValueType::Int;
    }
    if (std::holds_alternative<float>(input)) {
        return StatValueType::Float;
    }
    if (std::holds_alternative<double>(input)) {
        return StatValueType::Double;
    }
    if (std::holds_alternative<std::string>(input)) {
        return StatValueType::String;
    }
    return StatValueType::Undefined;
}

void StatValue::SetValue(Held input, StatValueType typeSpecifier) {
    type_ = typeSpecifier == StatValueType::Undefined ? InferType(input) : typeSpecifier;
    value_ = std::move(input);
}

void StatValue::SetType(StatValueType newType) {
    type_ = newType;
    switch (newType) {
        case StatValueType::Int:
            value_ = std::int32_t{0};
            break;
        case StatValueType::Float:
            value_ = 0.0F;
            break;
        case StatValueType::Double:
            value_ = 0.0;
            break;
        case StatValueType::Bool:
            value_ = false;
            break;
        case StatValueType::String:
            value_ = std::monostate{};
            break;
        case StatValueType::Undefined:
            break;
    }
}

template <typename T>
requires(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
         std::is_same_v<T, bool>) T StatValue::GetValue()
const {
    // Tested before the held value, so what ResetValue() kept stays hidden: an Int 7 reads as 0
    // after the reset.
    if (type_ == StatValueType::Undefined) {
        return T{};
    }
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (const auto* f = std::get_if<float>(&value_); f && type_ == StatValueType::Float) {
            // NaN and the infinities read as 0. Other values are clamped to 1e18 either way before
            // the cast, because casting a float outside the int64 range is undefined behaviour,
            // and Saturate() then narrows to int32: 2.9 gives 2, -2.9 gives -2 and 3e9 gives
            // 2147483647.
            return std::isfinite(*f) ? Saturate(static_cast<std::int64_t>(
                                           std::trunc(std::fmax(std::fmin(*f, 1e18F), -1e18F))))
                                     : 0;
        }
    }
    if constexpr (std::is_same_v<T, float>) {
        if (const auto* i = std::get_if<std::int32_t>(&value_); i && type_ == StatValueType::Int) {
            return static_cast<float>(*i);
        }
    }
    // Past the two conversions above, the exact alternative is needed: a Double is not narrowed to
    // int or float, and an Int is not read as a double.
    if (const T* held = std::get_if<T>(&value_)) {
        return *held;
    }
    throw StatTypeMismatch(fmt::format("a {} stat value cannot be read as the requested type",
                                       StatValueTypeName(type_)));
}

// The template's body is in a source file, so other files can link only to the instantiations
// named here; they match the types the requires clause admits.
template std::int32_t StatValue::GetValue<std::int32_t>() const;
template float StatValue::GetValue<float>() const;
template double StatValue::GetValue<double>() const;
template bool StatValue::GetValue<bool>() const;

std::optional<std::string> StatValue::GetText() const {
    if (type_ == StatValueType::Undefined) {
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&value_)) {
        return *s;
    }
    if (type_ == StatValueType::String && !HasValue()) {
        return std::nullopt;
    }
    throw StatTypeMismatch(
        fmt::format("a {} stat value cannot be read as text", StatValueTypeName(type_)));
}

std::string StatValue::ToString(std::string_view formatSpecifier) const {
    switch (type_) {
        case StatValueType::Int:
        case StatValueType::Float:
        case StatValueType::Double:
            if (std::optional<int> decimals = GroupedDecimals(formatSpecifier);
                decimals && HasValue()) {
                return Grouped(NumberOf(value_), *decimals);
            }
            return GeneralText(value_);
        case StatValueType::Bool:
        case StatValueType::String:
        case StatValueType::Undefined:
            break;
    }
    if (type_ == StatValueType::String && !HasValue()) {
        return {};
    }
    return GeneralText(value_);
}

// Takes the held value alone, without the tag, and so agrees with Equals().
std::size_t StatValue::Hash() const {
    return std::hash<Held>{}(value_);
}

bool operator>(const StatValue& x, const StatValue& y) {
    return Order(x, y, std::greater<>{});
}

bool operator<(const StatValue& x, const StatValue& y) {
    return Order(x, y, std::less<>{});
}

// Both sides get the zero rule, so Undefined equals Int 0 and another Undefined, whatever either
// kept from before a reset. Kinds must then match: Int 1 and Float 1 are not equal.
bool operator==(const StatValue& x, const StatValue& y) {
    const StatValue a = ZeroIfUndefined(x);
    const StatValue b = ZeroIfUndefined(y);
    if (a.type() != b.type()) {
        return false;
    }
    return a.held() == b.held();
}

// An Undefined side, or one with nothing held, is neutral: the other side is returned as it is, so
// a sum can start from StatValue() and take its kind from the first value added. The test for
// differing kinds runs before that, so an Int with nothing held plus a Float 2 is Undefined and
// not 2.
StatValue operator+(const StatValue& x, const StatValue& y) {
    const bool xDefined = x.type() != StatValueType::Undefined && x.HasValue();
    const bool yDefined = y.type() != StatValueType::Undefined && y.HasValue();
    if (x.type() != StatValueType::Undefined && y.type() != StatValueType::Undefined &&
        x.type() != y.type()) {
        return StatValue();
    }
    if (!xDefined) {
        return y;
    }
    if (!yDefined) {
        return x;
    }
    return Combine(x, y, Arith::Add);
}

StatValue operator-(const StatValue& x, const StatValue& y) {
    return Arithmetic(x, y, Arith::Subtract);
}

StatValue operator*(const StatValue& x, const StatValue& y) {
    return Arithmetic(x, y, Arith::Multiply);
}

StatValue operator/(const StatValue& x, const StatValue& y) {
    return Arithmetic(x, y, Arith::Divide);
}

void StatValue::Save(const StatValue& sv, std::string_view identifier) {
    // GetValue() throws for a number or bool tag with nothing held, so those reads go through
    // ConvertOr() and store zero or false instead.
    switch (sv.type()) {
        case StatValueType::Int:
            SaveManager::Save(static_cast<int>(ConvertOr<std::int32_t>(sv, 0)), identifier);
            break;
        case StatValueType::Float:
            SaveManager::Save(ConvertOr<float>(sv, 0.0F), identifier);
            break;
        case StatValueType::Double:
            SaveManager::Save(ConvertOr<double>(sv, 0.0), identifier);
            break;
        case StatValueType::Bool:
            SaveManager::Save(ConvertOr<bool>(sv, false), identifier);
            break;
        case StatValueType::String:
            if (const auto* text = std::get_if<std::string>(&sv.held())) {
                SaveManager::Save(*text, identifier);
            }
            break;
        case StatValueType::Undefined:
            break;
    }
    SaveManager::Save(static_cast<int>(sv.type()), KeyOf(identifier, kTypeSuffix));
}

void StatValue::SaveArray(const std::vector<StatValue>& sv, std::string_view identifier) {
    if (sv.empty()) {
        return;
    }
    // The first element fixes the kind of the whole list: Int 1 followed by Float 2.7 is stored as
    // 1 and 2. An Undefined first element stores just the kind.
    const StatValueType kind = sv.front().type();
    SaveManager::Save(static_cast<int>(kind), KeyOf(identifier, kTypeSuffix));
    switch (kind) {
        case StatValueType::Int: {
            std::vector<int> ints;
            ints.reserve(sv.size());
            for (const StatValue& element : sv) {
                ints.push_back(ConvertOr<std::int32_t>(element, 0));
            }
            SaveManager::SaveArray(ints, identifier);
            break;
        }
        case StatValueType::Float:
            SaveManager::SaveArray(ConvertAll<float>(sv), identifier);
            break;
        case StatValueType::Double:
            SaveManager::SaveArray(ConvertAll<double>(sv), identifier);
            break;
        case StatValueType::Bool:
            SaveManager::SaveArray(ConvertAll<bool>(sv), identifier);
            break;
        case StatValueType::String:
            SaveManager::SaveArray(ConvertAll<std::string>(sv), identifier);
            break;
        case StatValueType::Undefined:
            break;
    }
}

StatValue StatValue::Load(std::string_view identifier) {
    const std::string typeKey = KeyOf(identifier, kTypeSuffix);
    if (!SaveManager::Exists(typeKey) || !SaveManager::Exists(identifier)) {
        return StatValue();
    }
    StatValue loaded;
    // A stored number that matches no enumerator falls through the switch and leaves loaded
    // Undefined, with nothing held.
    switch (static_cast<StatValueType>(SaveManager::Load<int>(typeKey))) {
        case StatValueType::Int:
            loaded = StatValue(static_cast<std::int32_t>(SaveManager::Load<int>(identifier)));
            break;
        case StatValueType::Float:
            loaded = StatValue(SaveManager::Load<float>(identifier));
            break;
        case StatValueType::Double:
            loaded = StatValue(SaveManager::Load<double>(identifier));
            break;
        case StatValueType::Bool:
            loaded = StatValue(SaveManager::Load<bool>(identifier));
            break;
        case StatValueType::String:
            loaded = StatValue(SaveManager::Load<std::string>(identifier));
            // Sets the tag even if there is no text, a case in which the optional-text constructor
            // leaves it Undefined.
            loaded.type_ = StatValueType::String;
            break;
        case StatValueType::Undefined:
            break;
    }
    return loaded;
}

std::optional<std::vector<StatValue>> StatValue::LoadArray(std::string_view identifier) {
    const std::string typeKey = KeyOf(identifier, kTypeSuffix);
    if (!SaveManager::Exists(typeKey) || !SaveManager::Exists(identifier)) {
        return std::nullopt;
    }
    switch (static_cast<StatValueType>(SaveManager::Load<int>(typeKey))) {
        case StatValueType::Int:
            return LoadTyped<int>(identifier);
        case StatValueType::Float:
            return LoadTyped<float>(identifier);
        case StatValueType::Double:
            return LoadTyped<double>(identifier);
        case StatValueType::Bool:
            return LoadTyped<bool>(identifier);
        case StatValueType::String:
            return LoadTyped<std::string>(identifier);
        case StatValueType::Undefined:
            break;
    }
    return std::nullopt;
}

std::string_view StatValueTypeName(StatValueType type) {
    switch (type) {
        case StatValueType::Int:
            return "Int";
        case StatValueType::Float:
            return "Float";
        case StatValueType::Double:
            return "Double";
        case StatValueType::Bool:
            return "Bool";
        case StatValueType::String:
            return "String";
        case StatValueType::Undefined:
            break;
    }
    return "Undefined";
}

std::optional<StatValueType> ParseStatValueType(std::string_view name) {
    // Compares against StatValueTypeName(), so the two directions share one set of names. The
    // match is exact, so "int" gives none, and a new kind has to be added to this list before it
    // can be parsed.
    for (StatValueType type : {StatValueType::Undefined, StatValueType::Int, StatValueType::Float,
                               StatValueType::Double, StatValueType::Bool, StatValueType::String}) {
        if (StatValueTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace Kestrow::Framework::Stats
