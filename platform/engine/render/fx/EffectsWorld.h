#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/render/fx/CameraView.h"
#include "platform/engine/render/fx/EffectRenderer.h"

namespace engine {
class Engine;
}

namespace engine::render {

// The current engine's world effects: every particle system, trail and sprite that is
// active and enabled, in the order they became so, and the renderer's hook that turns
// them into one WorldDrawList per camera per frame.
//
// One world per engine, made at first use (the first effect enabled). It keeps no pointer
// into the scene, only weak handles, so an engine going away (each test builds its own)
// cannot leave it dangling: the effects leave it as the engine tears them down, and the
// world of a later engine is a new one.
//
// Main thread only.
class EffectsWorld {
  public:
    EffectsWorld() = default;
    EffectsWorld(const EffectsWorld&) = delete;
    EffectsWorld& operator=(const EffectsWorld&) = delete;

    // The current engine's world, made now if it has none; nullptr without an engine.
    static EffectsWorld* Current();
    // The renderer's hook: the current engine's effects appended to `list` (nothing
    // without an engine).
    static void FillCurrent(const CameraView& view, WorldDrawList& list);

    // Appends the geometry of every registered effect, seen from `view`, to `list`,
    // leaving what is already there alone. One command per distinct (texture, blend, fog),
    // in the order each first appears among the effects; within a command the effects keep
    // their registration order. Effects that produce nothing add no command. Allocation-
    // free once the list and the world's buffers have grown to a scene's size.
    void Fill(const CameraView& view, WorldDrawList& list);

    // Registration, by EffectRenderer as it is enabled and disabled.
    void Add(EffectRenderer& effect);
    void Remove(const EffectRenderer& effect);
    std::size_t effectCount() const noexcept { return liveCount_; }

    // A seed for an effect that was given none: different for each effect that asks, and
    // the same sequence for the same scene played the same way. It restarts whenever the
    // world empties, so nothing an earlier scene or engine did can shift it.
    std::uint32_t NextAutoSeed();

  private:
    struct Entry {
        const EffectRenderer* key = nullptr;  // identity only, never read through
        Ref<EffectRenderer> effect;
    };

    void DropRemoved();

    std::vector<Entry> entries_;
    std::size_t liveCount_ = 0;
    std::size_t removedCount_ = 0;  // entries left empty by Remove, dropped lazily
    std::uint32_t autoSeeds_ = 0;
    // Scratch for Fill, kept to avoid allocating each frame.
    std::vector<EffectDrawKey> groups_;
    std::vector<std::uint32_t> groupOf_;
    std::vector<std::uint32_t> groupStart_;  // first slot of each group in sorted_, then the end
    std::vector<std::uint32_t> cursor_;
    std::vector<EffectRenderer*> visible_;  // registration order
    std::vector<EffectRenderer*> sorted_;   // grouped
};

}  // namespace engine::render
