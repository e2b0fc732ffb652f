#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/SequenceHandle.h"

namespace engine::ui {
class Graphic;
}  // namespace engine::ui

namespace Kestrow::Framework::Interface {

// The full-screen overlay of the loading scene: at start it comes up to opaque over
// 1 / `fadeSpeed` seconds, counted in physics steps; DoFadeOut takes it back to clear once
// the game scene is there. `overlay` is an object with a graphic (an image) whose colour's
// alpha is what moves.
class FadeOut : public engine::Component {
  public:
    static inline engine::Ref<FadeOut> instance;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // From the overlay's alpha now to 0 over `seconds`, frame by frame; stops the start-up
    // fade, and any fade-out still running.
    void DoFadeOut(float seconds);
    // Clear at once; the start-up fade stops.
    void Clear();

    engine::Ref<engine::GameObject> overlay;
    bool doOnStartup = false;
    float fadeSpeed = 4.0f;  // alpha per second
    bool doFade = false;
    glm::vec4 overlayColor{0.0f, 0.0f, 0.0f, 1.0f};
    float time = 0.0f;  // seconds of the start-up fade so far

  private:
    engine::ui::Graphic* OverlayGraphic() const;
    void ApplyAlpha(float alpha);
    engine::Sequence FadeSequence(float seconds);

    engine::SequenceHandle fading_;
};

}  // namespace Kestrow::Framework::Interface
