#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/fx/SpriteRenderer.h"

namespace Kestrow::Pelloran::Gameplay {

// A soft dark blob on whatever is under the character (the top of the stack, a bar passing
// beneath, or the ground), so a jump reads as height above something: it shrinks and pales
// as the character rises and is gone past `fadeHeight`. Look only: it touches no physics
// and reads the bars where the spawner keeps them.
class BlobShadow : public engine::Component {
  public:
    // The top of the ground block, metres; the scene sets it.
    float groundTop = 0.0f;
    // Metres across the blob under a character standing on a surface.
    float size = 1.15f;
    // Metres above the surface at which the blob has shrunk to nothing.
    float fadeHeight = 2.6f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The top of the highest bar whose top face lies under `point` and no higher than it,
    // or `groundTop` when no bar does. `bars` are the spawner's platform objects.
    static float SurfaceBelow(glm::vec3 point, float groundTop,
                              std::span<const engine::Ref<engine::GameObject>> bars);

    // Where the blob lies now and its size and strength (0 hidden .. 1 standing).
    float surfaceY() const noexcept { return surfaceY_; }
    float strength() const noexcept { return strength_; }
    engine::render::SpriteRenderer* sprite() const { return sprite_.get(); }

  private:
    void Place();

    engine::Ref<engine::GameObject> blob_;
    engine::Ref<engine::render::SpriteRenderer> sprite_;
    float surfaceY_ = 0.0f;
    float strength_ = 0.0f;
};

}  // namespace Kestrow::Pelloran::Gameplay
