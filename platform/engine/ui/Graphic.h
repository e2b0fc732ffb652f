#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScreenMapping.h"

namespace engine::ui {

class UiDrawWriter;

// What a graphic needs to draw itself this frame: its resolved rectangle (own space,
// reference pixels), the map from that space to window pixels, and the canvas's mapping.
struct GraphicContext {
    const RectTransform::Rect& rect;
    const glm::mat3& windowFromLocal;
    const ScreenMapping& mapping;
};

// Something the canvas draws in its object's RectTransform (an object without one draws
// nothing), with a colour (straight RGBA 0..1). A graphic that is a raycast target counts for
// the hit test over its whole rectangle, turned and scaled as drawn, whatever its colour.
class Graphic : public Component {
  public:
    const glm::vec4& color() const noexcept { return color_; }
    void SetColor(const glm::vec4& color) noexcept { color_ = color; }
    // A second colour multiplied in when drawn, owned by whatever controls the graphic (a
    // button dims its graphic with it), so the designer's colour stays as set.
    const glm::vec4& tint() const noexcept { return tint_; }
    void SetTint(const glm::vec4& tint) noexcept { tint_ = tint; }
    bool raycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool target) noexcept { raycastTarget_ = target; }

    // Appends this frame's geometry.
    virtual void Populate(const GraphicContext& context, UiDrawWriter& writer) = 0;

  protected:
    explicit Graphic(bool raycastTarget) noexcept : raycastTarget_(raycastTarget) {}

  private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_;
};

}  // namespace engine::ui
