#pragma once

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A designer asset that cannot be used: its message names the file and the field
// ("assets/player.json: field 'jumpHeight': expected a number, found a string"). The game
// lets it reach the program's start, which prints it and exits: a malformed asset fails
// loudly, never silently.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The numbers a designer field may take, both ends included. Every range is finite: a value
// the game cannot play (a wait of 1e20 s, a speed of 0) is as wrong as a text in its place.
template <typename T>
struct Range {
    T min;
    T max;
};

// One JSON object of designer data, read from the asset folder (assets/ of the source tree
// unless SetFolder says otherwise) and read field by field with errors that say where.
//
//     const DesignerAsset asset = DesignerAsset::Load("player.json");
//     jumpHeight = asset.GetInRange("jumpHeight", Range<float>{1.0f, 10.0f});
//     const DesignerAsset stages = asset.Object("perfectStages");
//
// Nested readers carry their path, so errors read "player.json: field 'curve[2].time'".
class DesignerAsset {
  public:
    // Throws AssetError when the file is missing, is not JSON, or is not an object.
    static DesignerAsset Load(std::string_view relativePath);
    static DesignerAsset FromJson(nlohmann::json value, std::string origin);

    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();

    bool Has(std::string_view field) const;

    // The field converted to T; AssetError when it is missing or of another kind.
    template <typename T>
    T Get(std::string_view field) const {
        return Convert<T>(At(field), Where(field));
    }
    // As Get, but `fallback` when the field is absent (a present field of the wrong kind
    // is still an error).
    template <typename T>
    T Get(std::string_view field, T fallback) const {
        return Has(field) ? Get<T>(field) : fallback;
    }

    // As Get, and an AssetError as well when the number lies outside `range`. The file's
    // number is judged before it is narrowed to T, so 1e39 is never quietly a float's infinity
    // nor 1e10 a wrapped int.
    template <typename T>
    T GetInRange(std::string_view field, Range<T> range) const {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        const nlohmann::json& value = At(field);
        const std::string where = Where(field);
        Convert<T>(value, where);
        const double number = value.get<double>();
        const bool representable =
            std::isfinite(number) &&
            std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max());
        if (!representable || !Inside(static_cast<T>(number), range)) {
            FailRange(where, value, BoundText(range.min), BoundText(range.max));
        }
        return Convert<T>(value, where);
    }
    // As GetInRange, but `fallback` when the field is absent.
    template <typename T>
    T GetInRange(std::string_view field, Range<T> range, T fallback) const {
        return Has(field) ? GetInRange<T>(field, range) : fallback;
    }

    DesignerAsset Object(std::string_view field) const;
    // Each element of an array field as an asset of its own (elements must be objects).
    std::vector<DesignerAsset> Objects(std::string_view field) const;

    const nlohmann::json& json() const noexcept { return value_; }
    const std::string& origin() const noexcept { return origin_; }
    // "player.json: field 'jumpHeight'": for messages of callers that check values.
    std::string Where(std::string_view field) const;
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

  private:
    DesignerAsset(nlohmann::json value, std::string origin)
        : value_(std::move(value)), origin_(std::move(origin)) {}

    const nlohmann::json& At(std::string_view field) const;

    template <typename T>
    static T Convert(const nlohmann::json& value, const std::string& where) {
        if constexpr (std::is_same_v<T, bool>) {
            Expect(value.is_boolean(), value, where, "true or false");
        } else if constexpr (std::is_integral_v<T>) {
            Expect(value.is_number_integer(), value, where, "a whole number");
        } else if constexpr (std::is_floating_point_v<T>) {
            Expect(value.is_number(), value, where, "a number");
        } else if constexpr (std::is_same_v<T, std::string>) {
            Expect(value.is_string(), value, where, "a text");
        }
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception& error) {
            throw AssetError(where + ": " + error.what());
        }
    }

    template <typename T>
    static bool Inside(T number, Range<T> range) {
        return number >= range.min && number <= range.max;
    }
    template <typename T>
    static std::string BoundText(T bound) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(bound);
        } else {
            return FloatText(static_cast<float>(bound));
        }
    }
    static std::string FloatText(float bound);
    [[noreturn]] static void FailRange(const std::string& where, const nlohmann::json& value,
                                       const std::string& min, const std::string& max);

    static void Expect(bool ok, const nlohmann::json& value, const std::string& where,
                       std::string_view expected);

    nlohmann::json value_;
    std::string origin_;
};

}  // namespace engine
