#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// The knob of an on/off switch: it glides to the right end of the track while the toggle is
// on and to the left end while it is off, however the state was set (a tap, or a setting
// restored quietly). Real time, so it also moves while the game is paused.
class SwitchLook : public engine::Component {
  public:
    // Share of the remaining way the knob covers per second (an ease-out of about 0.15 s).
    static constexpr float kGlideRate = 24.0f;

    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::RectTransform> knob;
    // Anchored x of the knob at the two ends, reference pixels.
    float offX = 0.0f;
    float onX = 0.0f;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    float Target() const;
};

}  // namespace Kestrow::Pelloran::UI
