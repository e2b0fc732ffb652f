#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/math/AnimationCurve.h"

namespace Kestrow::Pelloran::Gameplay {
class CameraFollow;
class GameManager;
class Player;
}  // namespace Kestrow::Pelloran::Gameplay

namespace Kestrow::Pelloran::Level {
class ChunksManager;
struct LevelSettings;
}  // namespace Kestrow::Pelloran::Level

namespace testsupport {

// One field of a designer asset and the member of C that keeps it. The assets name each field
// after its member, so the two share `name`. A plain value reads back as JSON (a number, true
// or false, a list of records); a curve reads back as itself.
template <typename C>
struct DesignerField {
    std::string_view name;
    std::function<nlohmann::json(const C&)> value;
    std::function<const engine::AnimationCurve&(const C&)> curve;
};

// The fields each loader of the game scene reads, in the order of its asset.
std::span<const DesignerField<Kestrow::Pelloran::Gameplay::GameManager>> RunFields();
std::span<const DesignerField<Kestrow::Pelloran::Gameplay::Player>> PlayerFields();
std::span<const DesignerField<Kestrow::Pelloran::Gameplay::CameraFollow>> CameraFields();
std::span<const DesignerField<Kestrow::Pelloran::Level::ChunksManager>> SpawnerFields();
// Only the clocks: the levels themselves have a test of their own.
std::span<const DesignerField<Kestrow::Pelloran::Level::LevelSettings>> LevelClockFields();

namespace detail {

// Designer numbers are floats in the game and doubles in the file.
constexpr double kNumberTolerance = 1e-6;

inline bool SameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number() && (a.is_number_float() || b.is_number_float())) {
        return std::abs(a.get<double>() - b.get<double>()) <= kNumberTolerance;
    }
    return a == b;
}

inline bool SameCurve(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    const auto same = [](const engine::Keyframe& x, const engine::Keyframe& y) {
        constexpr float kTolerance = 1e-6f;
        return std::abs(x.time - y.time) <= kTolerance &&
               std::abs(x.value - y.value) <= kTolerance &&
               std::abs(x.inTangent - y.inTangent) <= kTolerance &&
               std::abs(x.outTangent - y.outTangent) <= kTolerance;
    };
    return std::ranges::equal(a.Keys(), b.Keys(), same);
}

inline std::string Describe(const engine::AnimationCurve& curve) {
    std::string text = "[";
    for (const engine::Keyframe& key : curve.Keys()) {
        text += "(" + std::to_string(key.time) + ", " + std::to_string(key.value) + ", " +
                std::to_string(key.inTangent) + ", " + std::to_string(key.outTangent) + ")";
    }
    return text + "]";
}

}  // namespace detail

// Expects each field of `fields` to hold in `loaded` the value the asset `file` (named
// `origin`) gives it. With `defaults` (the component as the code makes it), also expects the
// file's value to be another than the default: a fixture that repeats a default cannot tell a
// field that was read from one that was skipped. Every field of the file but its notes (and
// those `elsewhere` names, which other tests check) must be among `fields`, so a field added to
// the file is checked as well.
template <typename C>
void ExpectAssetReached(std::string_view origin, const nlohmann::json& file, const C& loaded,
                        const std::type_identity_t<C>* defaults,
                        std::span<const DesignerField<C>> fields,
                        std::initializer_list<std::string_view> elsewhere = {}) {
    SCOPED_TRACE(std::string(origin));
    ASSERT_TRUE(file.is_object());
    for (const auto& [key, value] : file.items()) {
        if (key == "notes" || std::ranges::find(elsewhere, key) != elsewhere.end()) {
            continue;
        }
        const bool listed = std::ranges::any_of(
            fields, [&key](const DesignerField<C>& field) { return field.name == key; });
        EXPECT_TRUE(listed) << "field '" << key << "' of the file has no check";
    }
    for (const DesignerField<C>& field : fields) {
        SCOPED_TRACE(std::string(field.name));
        const std::string name(field.name);
        ASSERT_TRUE(file.contains(name)) << "the fixture lacks the field";
        if (field.curve) {
            engine::CurveLoadResult expected = engine::AnimationCurve::FromJson(file[name]);
            ASSERT_TRUE(expected.ok()) << expected.error;
            EXPECT_TRUE(detail::SameCurve(field.curve(loaded), expected.curve))
                << "holds " << detail::Describe(field.curve(loaded)) << ", the file gives "
                << detail::Describe(expected.curve);
            if (defaults != nullptr) {
                EXPECT_FALSE(detail::SameCurve(field.curve(*defaults), expected.curve))
                    << "the fixture's curve is the default";
            }
            continue;
        }
        const nlohmann::json actual = field.value(loaded);
        EXPECT_TRUE(detail::SameValue(actual, file[name]))
            << "holds " << actual.dump() << ", the file gives " << file[name].dump();
        if (defaults != nullptr) {
            EXPECT_FALSE(detail::SameValue(field.value(*defaults), file[name]))
                << "the fixture's value " << file[name].dump() << " is the default";
        }
    }
}

}  // namespace testsupport
