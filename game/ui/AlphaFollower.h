#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// Keeps a canvas group as opaque as one graphic: what a screen draws over a fading overlay
// comes and goes with it (the loading screen's title and bar with its fade).
class AlphaFollower : public engine::Component {
  public:
    engine::Ref<engine::ui::Graphic> source;
    engine::Ref<engine::ui::CanvasGroup> group;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Follow();
};

}  // namespace Kestrow::Pelloran::UI
