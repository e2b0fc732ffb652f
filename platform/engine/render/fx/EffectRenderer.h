#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/render/TextureData.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/render/fx/CameraView.h"

namespace engine::render {

class EffectsWorld;

// How a piece of effect geometry is drawn: what the world groups commands by.
struct EffectDrawKey {
    const TextureData* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool fog = true;

    friend bool operator==(const EffectDrawKey&, const EffectDrawKey&) = default;
};

// Base of the components that put geometry into the world each frame (particles, trails,
// sprites). While one is active and enabled it is registered with the current engine's
// EffectsWorld, which asks it for its geometry once per camera per frame; a disabled one,
// or one on an inactive object, is not asked at all.
//
// Subclasses hook activation through OnEffectEnable/OnEffectDisable (the registration
// itself cannot be forgotten that way).
class EffectRenderer : public Component {
  public:
    ~EffectRenderer() override;

    void OnEnable() final;
    void OnDisable() final;

    virtual EffectDrawKey drawKey() const = 0;
    // Appends this effect's vertices and triangles to `list` for the camera `view`:
    // indices are absolute (they count from the start of list.vertices). It adds no
    // command: the world does, for every effect that shares the key.
    virtual void AppendGeometry(const CameraView& view, WorldDrawList& list) = 0;

  protected:
    EffectRenderer() = default;

    // The world this effect is registered with; nullptr while it is not.
    EffectsWorld* world() const noexcept { return world_; }

    virtual void OnEffectEnable() {}
    virtual void OnEffectDisable() {}

  private:
    EffectsWorld* world_ = nullptr;  // set while registered
};

}  // namespace engine::render
