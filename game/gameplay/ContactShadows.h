#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/TextureData.h"
#include "platform/engine/render/fx/SpriteRenderer.h"

namespace Kestrow::Pelloran::Gameplay {

// Soft contact shadows where a bar rests on the one below: a dark band that fades down from
// the seam over the top of the lower bar's two long sides and its end, so the stack reads as
// bars sitting on bars rather than slabs floating apart. A fixed set of bands is handed to
// the bars in view each frame (from the top of the stack down): nothing is made per bar.
// Bars still swinging or waiting to drop are not part of the stack yet. Look only.
class ContactShadows : public engine::Component {
  public:
    // The resting bars under the top of the stack that get bands: more than the camera
    // shows at once.
    static constexpr std::size_t kBars = 16;
    // Two long sides and the end that faces the camera.
    static constexpr std::size_t kFaces = 3;
    // Metres the band reaches down from the seam (from the bar's drawn top).
    static constexpr float kBand = 0.35f;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // How many bars carry bands now.
    std::size_t shaded() const noexcept { return shaded_; }
    // The band of `face` on the `bar`-th shaded bar from the top (nullptr past the set).
    const engine::GameObject* band(std::size_t bar, std::size_t face) const;

    // The band's picture: full at its top row, fading smoothly to nothing at its bottom.
    static engine::render::TextureData MakeTexture();

  private:
    void HideFrom(std::size_t firstBar);

    engine::render::TextureData texture_;
    std::array<std::array<engine::Ref<engine::GameObject>, kFaces>, kBars> bands_;
    std::size_t shaded_ = 0;
};

}  // namespace Kestrow::Pelloran::Gameplay
