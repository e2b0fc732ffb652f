/*
 * Maps each storable type, at compile time, to a type name and its written forms through Codec
 * specialisations. A top-level scalar goes straight into a column; arrays and records become JSON
 * and then a TEXT column, and array elements go through the JSON half of their own codec.
 * TypeName() is saved beside the value and compared on reading, so the names are part of the file
 * format. A failed conversion travels up as an empty optional, and nothing here logs it.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/savefile/Value.h"

namespace savefile {

// A value as the store's `value` column keeps it: NULL, INTEGER, REAL or TEXT.
using Column = std::variant<std::monostate, std::int64_t, double, std::string>;

// How one storable type is written: the type name stored beside the value, the
// column form of a top-level entry and the JSON form of an array element or record
// field. A value that does not read back as the type answers none.
template <typename T>
struct Codec;

// Codec is only declared for a type without a specialisation, so such a type fails this test at
// compile time. The column form is not tested: Value passes, yet its codec has JSON functions
// alone.
template <typename T>
concept Storable = requires {
    Codec<T>::TypeName();
};

// A type joins by having a Serializer with a name and both JSON directions. FromJson has no way to
// answer none when it returns a plain T; the JSON exceptions it throws are turned into none by
// Codec<T>.
template <typename T>
concept Record = requires(const T& record, const nlohmann::json& json) {
    std::string_view(Serializer<T>::kTypeName);
    { Serializer<T>::ToJson(record) } -> std::convertible_to<nlohmann::json>;
    { Serializer<T>::FromJson(json) } -> std::convertible_to<T>;
};

namespace detail {

// The part below a microsecond is dropped, so a time can read back slightly earlier than it was
// saved.
std::int64_t ToMicroseconds(DateTime time);
std::optional<DateTime> FromMicroseconds(std::int64_t microseconds);
// ISO-8601 in UTC with microseconds: "2024-05-01T12:30:00.250000Z".
std::string IsoUtc(DateTime time);

// None outside -2147483648 to 2147483647.
std::optional<std::int32_t> IntFrom(std::int64_t value);
std::optional<std::int32_t> IntFromJson(const nlohmann::json& json);
std::optional<std::int64_t> Int64FromJson(const nlohmann::json& json);
std::optional<float> FloatFrom(double value);
// JSON has no NaN or infinity: those are the texts "NaN", "Infinity", "-Infinity".
nlohmann::json RealToJson(double value);
std::optional<double> RealFromJson(const nlohmann::json& json);
std::optional<double> RealFromColumn(const Column& column);

// None when the JSON holds text that is not valid UTF-8.
std::optional<Column> JsonColumn(const nlohmann::json& json);
// None for a column that is not TEXT, or for text that is not JSON.
std::optional<nlohmann::json> ParseColumn(const Column& column);

// Matches the exact storage class and converts nothing: an INTEGER 3 asked for as a double answers
// none.
template <typename T>
std::optional<T> Held(const Column& column) {
    if (const T* value = std::get_if<T>(&column)) {
        return *value;
    }
    return std::nullopt;
}

}  // namespace detail

// The value as --dump-saves shows it: JSON with date-times as ISO-8601 text.
nlohmann::json ColumnToJson(std::string_view type, const Column& column);

template <>
struct Codec<bool> {
    static std::string TypeName() { return "bool"; }
    // SQLite has no boolean class, so the explicit 64-bit integer selects the INTEGER alternative.
    static std::optional<Column> ToColumn(bool value) { return std::int64_t{value ? 1 : 0}; }
    static std::optional<bool> FromColumn(const Column& column) {
        const std::optional<std::int64_t> value = detail::Held<std::int64_t>(column);
        // ToColumn writes 0 or 1, so a stored 2 is bad data and answers none rather than true.
        if (!value || (*value != 0 && *value != 1)) {
            return std::nullopt;
        }
        return *value == 1;
    }
    static nlohmann::json ToJson(bool value) { return value; }
    static std::optional<bool> FromJson(const nlohmann::json& json) {
        // JSON has real booleans, so the numbers 0 and 1 are refused here although the column form
        // uses them.
        if (!json.is_boolean()) {
            return std::nullopt;
        }
        return json.get<bool>();
    }
};

template <>
struct Codec<std::int32_t> {
    static std::string TypeName() { return "int"; }
    static std::optional<Column> ToColumn(std::int32_t value) { return std::int64_t{value}; }
    static std::optional<std::int32_t> FromColumn(const Column& column) {
        // The column holds 64 bits, so a count outside the int range has to be refused, not cut
        // down.
        const std::optional<std::int64_t> value = detail::Held<std::int64_t>(column);
        return value ? detail::IntFrom(*value) : std::nullopt;
    }
    static nlohmann::json ToJson(std::int32_t value) { return value; }
    static std::optional<std::int32_t> FromJson(const nlohmann::json& json) {
        return detail::IntFromJson(json);
    }
};

template <>
struct Codec<float> {
    static std::string TypeName() { return "float"; }
    // Widening is exact, so narrowing on the way back gives the same float: 0.1f is stored as
    // about 0.10000000149 and returns as 0.1f.
    static std::optional<Column> ToColumn(float value) { return static_cast<double>(value); }
    static std::optional<float> FromColumn(const Column& column) {
        const std::optional<double> value = detail::RealFromColumn(column);
        return value ? detail::FloatFrom(*value) : std::nullopt;
    }
    static nlohmann::json ToJson(float value) {
        return detail::RealToJson(static_cast<double>(value));
    }
    static std::optional<float> FromJson(const nlohmann::json& json) {
        const std::optional<double> value = detail::RealFromJson(json);
        return value ? detail::FloatFrom(*value) : std::nullopt;
    }
};

template <>
struct Codec<double> {
    static std::string TypeName() { return "double"; }
    // A NaN bound as a double ends up as NULL in SQLite, so for float and double a NULL column is
    // a readable value, not a missing one.
    static std::optional<Column> ToColumn(double value) { return value; }
    static std::optional<double> FromColumn(const Column& column) {
        return detail::RealFromColumn(column);
    }
    static nlohmann::json ToJson(double value) { return detail::RealToJson(value); }
    static std::optional<double> FromJson(const nlohmann::json& json) {
        return detail::RealFromJson(json);
    }
};

template <>
struct Codec<DateTime> {
    static std::string TypeName() { return "datetime"; }
    // Both the column and the JSON form hold microseconds since 1970 as an integer; the ISO text
    // is for the dump and is not read back.
    static std::optional<Column> ToColumn(DateTime value) { return detail::ToMicroseconds(value); }
    static std::optional<DateTime> FromColumn(const Column& column) {
        const std::optional<std::int64_t> value = detail::Held<std::int64_t>(column);
        return value ? detail::FromMicroseconds(*value) : std::nullopt;
    }
    static nlohmann::json ToJson(DateTime value) { return detail::ToMicroseconds(value); }
    static std::optional<DateTime> FromJson(const nlohmann::json& json) {
        const std::optional<std::int64_t> value = detail::Int64FromJson(json);
        return value ? detail::FromMicroseconds(*value) : std::nullopt;
    }
};

template <>
struct Codec<std::string> {
    static std::string TypeName() { return "text"; }
    // Bytes go in unchecked. The same invalid UTF-8 inside an array or record makes that write
    // fail, because those pass through a JSON dump.
    static std::optional<Column> ToColumn(const std::string& value) { return value; }
    static std::optional<std::string> FromColumn(const Column& column) {
        return detail::Held<std::string>(column);
    }
    static nlohmann::json ToJson(const std::string& value) { return value; }
    static std::optional<std::string> FromJson(const nlohmann::json& json) {
        if (!json.is_string()) {
            return std::nullopt;
        }
        return json.get<std::string>();
    }
};

// A boxed value inside an array keeps its own type: {"type": "int", "value": 5}.
template <>
struct Codec<Value> {
    // There is no column form here: a single value is stored under its own scalar type, and
    // SaveFileStore::LoadValue boxes it again by that type.
    static std::string TypeName() { return "value"; }
    static nlohmann::json ToJson(const Value& value);
    static std::optional<Value> FromJson(const nlohmann::json& json);
};

// Arrays of any storable type, arrays included: "array:int", "array:array:text".
template <Storable E>
struct Codec<std::vector<E>> {
    // The name nests with the type, so a vector of vectors of std::int32_t is "array:array:int".
    static std::string TypeName() { return "array:" + Codec<E>::TypeName(); }
    static std::optional<Column> ToColumn(const std::vector<E>& values) {
        return detail::JsonColumn(ToJson(values));
    }
    static std::optional<std::vector<E>> FromColumn(const Column& column) {
        const std::optional<nlohmann::json> json = detail::ParseColumn(column);
        return json ? FromJson(*json) : std::nullopt;
    }
    static nlohmann::json ToJson(const std::vector<E>& values) {
        // Starting from array() makes an empty vector "[]"; a default json would be null and fail
        // the is_array() test on reading.
        nlohmann::json array = nlohmann::json::array();
        // std::vector<bool> does not hand out real references to its elements, so auto&& takes
        // whatever it gives and the cast turns it into a plain const E&.
        for (auto&& value : values) {
            array.push_back(Codec<E>::ToJson(static_cast<const E&>(value)));
        }
        return array;
    }
    static std::optional<std::vector<E>> FromJson(const nlohmann::json& json) {
        if (!json.is_array()) {
            return std::nullopt;
        }
        std::vector<E> values;
        values.reserve(json.size());
        for (const nlohmann::json& element : json) {
            std::optional<E> value = Codec<E>::FromJson(element);
            // One unreadable element voids the whole array; skipping it would shift the positions
            // of the rest.
            if (!value) {
                return std::nullopt;
            }
            values.push_back(std::move(*value));
        }
        return values;
    }
};

// Records, through the serialiser their owner writes: "record:PlatformValues".
template <Record T>
struct Codec<T> {
    // The name comes from the serialiser, not the C++ type, so the type can be renamed freely, but
    // a new kTypeName no longer matches records already saved.
    static std::string TypeName() { return "record:" + std::string(Serializer<T>::kTypeName); }
    static std::optional<Column> ToColumn(const T& record) {
        return detail::JsonColumn(ToJson(record));
    }
    static std::optional<T> FromColumn(const Column& column) {
        const std::optional<nlohmann::json> json = detail::ParseColumn(column);
        return json ? FromJson(*json) : std::nullopt;
    }
    static nlohmann::json ToJson(const T& record) { return Serializer<T>::ToJson(record); }
    static std::optional<T> FromJson(const nlohmann::json& json) {
        // A missing field or a wrong JSON type reported by the library becomes none. An exception
        // of another kind passes through to the caller.
        try {
            return Serializer<T>::FromJson(json);
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace savefile
