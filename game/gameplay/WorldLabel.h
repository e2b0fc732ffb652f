#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::Gameplay {

// A text that stands at a point of the world (the "+N" over a perfect landing): one of the
// run's effects, like the burst beside it, rather than a screen. The object lives in the
// world, where pools and tweens move it; its label is drawn on the layer canvas the scene
// gives (over the world, under the HUD) wherever the camera sees that point, and hidden while
// the point is behind the camera or the object is inactive. Without a layer canvas or a
// camera nothing is drawn.
class WorldLabel : public engine::Component {
  public:
    // The canvas every label is drawn on; the scene sets it.
    static inline engine::Ref<engine::ui::Canvas> layer;

    // Reference pixels of the label's box; the text is centred in it.
    static constexpr glm::vec2 kLabelSize{480.0f, 160.0f};
    // The labels' text size in reference pixels; the scene sets its own.
    static inline float fontSize = 72.0f;

    // The point of the label's box that stands on the world point: the centre by default;
    // (0.5, 0) stands the box on it, so the text sits above the point.
    glm::vec2 pivot{0.5f, 0.5f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetText(std::string_view text);
    // The label's colour, alpha included: what fade and colour tweens read and write.
    glm::vec4 color() const;
    void SetColor(const glm::vec4& color);
    engine::ui::Text* label() const { return text_.get(); }

  private:
    void Place();

    engine::Ref<engine::GameObject> labelObject_;
    engine::Ref<engine::ui::RectTransform> rect_;
    engine::Ref<engine::ui::Text> text_;
    glm::vec4 color_{1.0f};
};

}  // namespace Kestrow::Pelloran::Gameplay
