#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/savefile/Value.h"

namespace Kestrow::Framework::Saving {

using DateTime = savefile::DateTime;

// The untyped ("boxed") value of Save, SaveArray and LoadObject.
using SaveValue = savefile::Value;

// The value type a save-layer call was made with, as the controllers see it.
enum class SaveType { Bool, Int, Float, Double, Timestamp, Text, Object };

template <typename T>
using Array2D = std::vector<std::vector<T>>;
template <typename T>
using Array3D = std::vector<std::vector<std::vector<T>>>;

// The arrays the game saves, each with its element type.
using SaveArrayValue =
    std::variant<std::vector<bool>, std::vector<int>, std::vector<float>, std::vector<double>,
                 std::vector<std::string>, std::vector<SaveValue>>;
// Two- and three-dimensional arrays are of text and untyped values only; no caller in
// the game uses them.
using SaveArray2DValue = std::variant<Array2D<std::string>, Array2D<SaveValue>>;
using SaveArray3DValue = std::variant<Array3D<std::string>, Array3D<SaveValue>>;

template <typename T, typename... Options>
concept OneOf = (std::same_as<T, Options> || ...);

template <typename T>
concept SaveValueType = OneOf<T, bool, int, float, double, DateTime, std::string, SaveValue>;
template <typename T>
concept LoadValueType = OneOf<T, bool, int, float, double, DateTime, std::string>;
template <typename T>
concept ArrayElementType = OneOf<T, bool, int, float, double, std::string, SaveValue>;
template <typename T>
concept GridElementType = OneOf<T, std::string, SaveValue>;

template <SaveValueType T>
constexpr SaveType SaveTypeOf() {
    if constexpr (std::same_as<T, bool>) {
        return SaveType::Bool;
    } else if constexpr (std::same_as<T, int>) {
        return SaveType::Int;
    } else if constexpr (std::same_as<T, float>) {
        return SaveType::Float;
    } else if constexpr (std::same_as<T, double>) {
        return SaveType::Double;
    } else if constexpr (std::same_as<T, DateTime>) {
        return SaveType::Timestamp;
    } else if constexpr (std::same_as<T, std::string>) {
        return SaveType::Text;
    } else {
        return SaveType::Object;
    }
}

// The name of a value type in log lines.
constexpr std::string_view SaveTypeName(SaveType type) {
    switch (type) {
        case SaveType::Bool:
            return "bool";
        case SaveType::Int:
            return "int";
        case SaveType::Float:
            return "float";
        case SaveType::Double:
            return "double";
        case SaveType::Timestamp:
            return "DateTime";
        case SaveType::Text:
            return "string";
        case SaveType::Object:
            return "object";
    }
    return "object";
}

// What Load<T> answers: the value, or the type's default for a missing key (false,
// 0, 0.0); none for text and date-times.
template <LoadValueType T>
using LoadResult = std::conditional_t<std::same_as<T, std::string> || std::same_as<T, DateTime>,
                                      std::optional<T>, T>;

}  // namespace Kestrow::Framework::Saving
