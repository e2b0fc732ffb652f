#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/fx/EffectRenderer.h"

namespace engine::render {

// A flat picture standing in the world (a score marker's flag, a glow behind a pickup).
// It is `size` metres across, times the object's world scale in x and y, centred on the
// object. A billboard turns to lie parallel to the screen of each camera that draws it;
// otherwise it lies in the object's own x-y plane and turns with the object.
//
// Without a texture it is a plain quad of `color`.
class SpriteRenderer final : public EffectRenderer {
  public:
    glm::vec2 size{1.0f, 1.0f};
    glm::vec4 color{1.0f};
    const TextureData* texture = nullptr;
    bool billboard = true;
    BlendMode blend = BlendMode::Alpha;
    bool fog = true;

    EffectDrawKey drawKey() const override { return {texture, blend, fog}; }
    void AppendGeometry(const CameraView& view, WorldDrawList& list) override;
};

}  // namespace engine::render
