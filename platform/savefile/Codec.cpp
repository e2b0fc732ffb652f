/*
 * Converts stored values between C++ types, SQLite columns and JSON, and renders a stored column
 * for the dump. The helpers in detail do the range and format checks, and the codecs in Codec.h
 * are thin calls onto them. A read answers none when the data does not fit the type, so a caller
 * gets no wrapped number. The dump path starts at ColumnToJson, which parses arrays and records
 * and walks array elements by type name, peeling one prefix per level. No state is kept between
 * calls.
 */
#include "platform/savefile/Codec.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace savefile {
namespace {

// These texts are part of the stored format: RealToJson writes them and RealFromJson matches them
// exactly, so changing one makes saved values unreadable.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// Must match the prefixes that the array and record codecs put in TypeName(), or the dump would
// show their JSON as one plain string.
constexpr std::string_view kArrayPrefix = "array:";
constexpr std::string_view kRecordPrefix = "record:";

}  // namespace

namespace detail {

// Rounds down rather than towards zero, so times before 1970 keep their order: 1500 ns gives 1 and
// -1 ns gives -1.
std::int64_t ToMicroseconds(DateTime time) {
    return std::chrono::floor<std::chrono::microseconds>(time.time_since_epoch()).count();
}

std::optional<DateTime> FromMicroseconds(std::int64_t microseconds) {
    // The clock counts finer than microseconds; a stored count beyond its range is
    // bad data, not a time.
    using Micro = std::chrono::microseconds;
    // With a nanosecond clock the limit is 9223372036854775; one microsecond more would overflow
    // when multiplied by 1000 below.
    constexpr std::int64_t kLimit =
        std::chrono::duration_cast<Micro>(DateTime::duration::max()).count();
    if (microseconds > kLimit || microseconds < -kLimit) {
        return std::nullopt;
    }
    return DateTime{std::chrono::duration_cast<DateTime::duration>(Micro{microseconds})};
}

std::string IsoUtc(DateTime time) {
    using namespace std::chrono;
    const sys_time<microseconds> exact = floor<microseconds>(time);
    // Flooring to the day keeps the time of day non-negative before 1970: -1 microsecond prints as
    // 1969-12-31T23:59:59.999999Z.
    const sys_days day = floor<days>(exact);
    const year_month_day date{day};
    const hh_mm_ss<microseconds> clock{exact - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                       clock.subseconds().count());
}

std::optional<std::int32_t> IntFrom(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> Int64FromJson(const nlohmann::json& json) {
    // Must come before the signed test: is_number_integer() is true for unsigned numbers too, and
    // a value above the signed maximum would wrap to a negative one. The parser yields unsigned
    // for non-negative integers.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    // A number written as 5.0 is a float to the JSON library and is refused here.
    return std::nullopt;
}

std::optional<std::int32_t> IntFromJson(const nlohmann::json& json) {
    // Going through 64 bits lets 2147483648 be refused instead of wrapping to -2147483648.
    const std::optional<std::int64_t> value = Int64FromJson(json);
    return value ? IntFrom(*value) : std::nullopt;
}

std::optional<float> FloatFrom(double value) {
    // Infinity and NaN pass, since a float can hold them; a finite 1e39 is refused as beyond its
    // range.
    if (std::isfinite(value) &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// The library would dump a non-finite number as null, which RealFromJson does not accept, hence
// the texts.
nlohmann::json RealToJson(double value) {
    if (std::isnan(value)) {
        return kNaN;
    }
    if (std::isinf(value)) {
        return value > 0 ? kInfinity : kMinusInfinity;
    }
    return value;
}

std::optional<double> RealFromJson(const nlohmann::json& json) {
    // Integers count as numbers too, so 3 reads as 3.0.
    if (json.is_number()) {
        return json.get<double>();
    }
    if (!json.is_string()) {
        return std::nullopt;
    }
    const auto& text = json.get_ref<const std::string&>();
    if (text == kNaN) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == kInfinity) {
        return std::numeric_limits<double>::infinity();
    }
    if (text == kMinusInfinity) {
        return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

std::optional<double> RealFromColumn(const Column& column) {
    if (const double* value = std::get_if<double>(&column)) {
        return *value;
    }
    // SQLite keeps a NaN as NULL.
    if (std::holds_alternative<std::monostate>(column)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

std::optional<Column> JsonColumn(const nlohmann::json& json) {
    // dump() throws on text that is not UTF-8; here that becomes a none which the caller can
    // report.
    try {
        return json.dump();
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ParseColumn(const Column& column) {
    const std::string* text = std::get_if<std::string>(&column);
    if (text == nullptr) {
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

}  // namespace detail

nlohmann::json Codec<Value>::ToJson(const Value& value) {
    return std::visit(
        [](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            return nlohmann::json{{"type", Codec<Held>::TypeName()},
                                  {"value", Codec<Held>::ToJson(held)}};
        },
        value);
}

namespace {

// Reads as T before boxing, so the Value holds exactly the T alternative, and a failed read stays
// none.
template <typename T>
std::optional<Value> Boxed(const nlohmann::json& json) {
    std::optional<T> value = Codec<T>::FromJson(json);
    if (!value) {
        return std::nullopt;
    }
    return Value{std::move(*value)};
}

}  // namespace

std::optional<Value> Codec<Value>::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("type") || !json.contains("value") ||
        !json["type"].is_string()) {
        return std::nullopt;
    }
    const auto& type = json["type"].get_ref<const std::string&>();
    const nlohmann::json& value = json["value"];
    // A name without a branch answers none, so a type added to Value needs one here to read back.
    if (type == Codec<bool>::TypeName()) {
        return Boxed<bool>(value);
    }
    if (type == Codec<std::int32_t>::TypeName()) {
        return Boxed<std::int32_t>(value);
    }
    if (type == Codec<float>::TypeName()) {
        return Boxed<float>(value);
    }
    if (type == Codec<double>::TypeName()) {
        return Boxed<double>(value);
    }
    if (type == Codec<DateTime>::TypeName()) {
        return Boxed<DateTime>(value);
    }
    if (type == Codec<std::string>::TypeName()) {
        return Boxed<std::string>(value);
    }
    return std::nullopt;
}

namespace {

// Element values in the stored JSON form, shown as the dump shows them.
nlohmann::json ElementToDumpJson(std::string_view type, const nlohmann::json& element) {
    // An element that does not read as a time is shown raw; 1500000 becomes
    // 1970-01-01T00:00:01.500000Z.
    if (type == "datetime") {
        const std::optional<std::int64_t> micros = detail::Int64FromJson(element);
        const std::optional<DateTime> time =
            micros ? detail::FromMicroseconds(*micros) : std::nullopt;
        return time ? nlohmann::json(detail::IsoUtc(*time)) : element;
    }
    // The boxed type decides how the inner value is shown, so a date-time in a mixed array is
    // converted too.
    if (type == "value" && element.is_object() && element.contains("type") &&
        element["type"].is_string() && element.contains("value")) {
        const auto& inner = element["type"].get_ref<const std::string&>();
        return {{"type", inner}, {"value", ElementToDumpJson(inner, element["value"])}};
    }
    // For "array:array:datetime" the first call strips to "array:datetime" and the next to
    // "datetime", where the elements are converted.
    if (type.starts_with(kArrayPrefix) && element.is_array()) {
        nlohmann::json array = nlohmann::json::array();
        for (const nlohmann::json& inner : element) {
            array.push_back(ElementToDumpJson(type.substr(kArrayPrefix.size()), inner));
        }
        return array;
    }
    // Records land here as well: their fields carry no type names, so a date-time inside one shows
    // as its serialiser wrote it.
    return element;
}

}  // namespace

// A column that does not read as its type shows as null, so one bad entry does not stop the dump.
nlohmann::json ColumnToJson(std::string_view type, const Column& column) {
    if (type.starts_with(kArrayPrefix) || type.starts_with(kRecordPrefix)) {
        const std::optional<nlohmann::json> json = detail::ParseColumn(column);
        return json ? ElementToDumpJson(type, *json) : nlohmann::json();
    }
    if (type == "datetime") {
        const std::optional<DateTime> time = Codec<DateTime>::FromColumn(column);
        return time ? nlohmann::json(detail::IsoUtc(*time)) : nlohmann::json();
    }
    if (type == "bool") {
        const std::optional<bool> flag = Codec<bool>::FromColumn(column);
        return flag ? nlohmann::json(*flag) : nlohmann::json();
    }
    if (type == "float" || type == "double") {
        const std::optional<double> real = detail::RealFromColumn(column);
        return real ? detail::RealToJson(*real) : nlohmann::json();
    }
    // Ints, texts and unknown types are shown as stored, without a range check. NULL needs its own
    // branch because monostate has no JSON form.
    return std::visit(
        [](const auto& held) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                return nullptr;
            } else {
                return held;
            }
        },
        column);
}

}  // namespace savefile
