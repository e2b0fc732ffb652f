#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/AnimationCurve.h"

namespace Kestrow::Pelloran::Gameplay {

// Reads one optional field of a designer asset into `target`. A field of the wrong kind logs one
// line naming the file and field and leaves `target` as it was, so one bad value does not cost
// the others.
template <typename T>
void ReadDesignerField(const engine::DesignerAsset& asset, std::string_view field, T& target) {
    if (!asset.Has(field)) {
        return;
    }
    try {
        target = asset.Get<T>(field);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("{}", error.what());
    }
}

// As above, and a number outside `range` is logged and left out the same way.
template <typename T>
void ReadDesignerField(const engine::DesignerAsset& asset, std::string_view field, T& target,
                       engine::Range<T> range) {
    if (!asset.Has(field)) {
        return;
    }
    try {
        target = asset.GetInRange<T>(field, range);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("{}", error.what());
    }
}

// Two fields that bound each other, read as one: `low` below `high` (or at most it with
// `mayEqual`), each within `range`. A pair in the wrong order is logged and both are left as
// they were, since a bound on the wrong side of the other leaves nothing between them.
template <typename T>
void ReadDesignerBounds(const engine::DesignerAsset& asset, std::string_view lowField, T& low,
                        std::string_view highField, T& high, engine::Range<T> range,
                        bool mayEqual = false) {
    T readLow = low;
    T readHigh = high;
    ReadDesignerField(asset, lowField, readLow, range);
    ReadDesignerField(asset, highField, readHigh, range);
    if (readLow < readHigh || (mayEqual && readLow == readHigh)) {
        low = readLow;
        high = readHigh;
    } else {
        engine::Log::Warning("{}: must be {} {} ({}), found {}", asset.Where(lowField),
                             mayEqual ? "at most" : "below", highField, readHigh, readLow);
    }
}

inline void ReadDesignerField(const engine::DesignerAsset& asset, std::string_view field,
                              engine::AnimationCurve& target) {
    if (!asset.Has(field)) {
        return;
    }
    engine::CurveLoadResult loaded = engine::AnimationCurve::FromJson(asset.json()[field]);
    if (loaded.ok()) {
        target = std::move(loaded.curve);
    } else {
        engine::Log::Warning("{}: {}", asset.Where(field), loaded.error);
    }
}

// Points at which a curve is judged between its first and last key: enough that a steep
// tangent's overshoot between two keys cannot slip through unseen.
inline constexpr int kCurveSamples = 256;

// Why `curve` is outside `range` (the first time it leaves it), or nothing when it stays in.
inline std::optional<std::string> CurveOutside(const engine::AnimationCurve& curve,
                                               engine::Range<float> range) {
    const std::span<const engine::Keyframe> keys = curve.Keys();
    if (keys.empty()) {
        return std::nullopt;
    }
    const float first = keys.front().time;
    const float span = keys.back().time - first;
    for (int i = 0; i <= kCurveSamples; ++i) {
        const float time = first + span * static_cast<float>(i) / kCurveSamples;
        const float value = curve.Evaluate(time);
        if (!(value >= range.min && value <= range.max)) {
            return fmt::format("must stay from {} to {}, reaches {} at time {}", range.min,
                               range.max, value, time);
        }
    }
    return std::nullopt;
}

// As the curve's reader above, and a curve that leaves `range` is logged and left out too.
inline void ReadDesignerField(const engine::DesignerAsset& asset, std::string_view field,
                              engine::AnimationCurve& target, engine::Range<float> range) {
    engine::AnimationCurve read = target;
    ReadDesignerField(asset, field, read);
    if (const std::optional<std::string> outside = CurveOutside(read, range)) {
        engine::Log::Warning("{}: {}", asset.Where(field), *outside);
        return;
    }
    target = std::move(read);
}

}  // namespace Kestrow::Pelloran::Gameplay
