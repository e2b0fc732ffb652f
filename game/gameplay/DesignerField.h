#pragma once

#include <string_view>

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

}  // namespace Kestrow::Pelloran::Gameplay
