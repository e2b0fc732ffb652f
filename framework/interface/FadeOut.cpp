/*
 * Moves the alpha of one overlay graphic in two ways that must not run together: a ramp up in
 * FixedUpdate, switched by doFade, and a fade down in a sequence held by fading_. DoFadeOut and
 * Clear therefore end what is running before they start or write anything. Both ways go through
 * ApplyAlpha, which keeps overlayColor and the graphic in step.
 */
#include "framework/interface/FadeOut.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrow::Framework::Interface {

void FadeOut::Awake() {
    instance = this;
}

void FadeOut::OnDestroy() {
    instance.ResetIf(this);
}

void FadeOut::Start() {
    if (!overlay || !doOnStartup) {
        return;
    }
    if (const engine::ui::Graphic* graphic = OverlayGraphic()) {
        overlayColor = graphic->color();
    }
    overlayColor.a = 1.0f;
    ApplyAlpha(overlayColor.a);
    time = 0.0f;
    doFade = true;
}

void FadeOut::FixedUpdate() {
    if (!doFade) {
        return;
    }
    time += engine::Time::fixedDeltaTime();
    const float alpha = time * fadeSpeed;
    ApplyAlpha(alpha);
    // At the default fadeSpeed of 4 the ramp passes 1 after 0.25 seconds of steps; a step landing
    // exactly on 1 is followed by one more.
    if (alpha > 1.0f) {
        doFade = false;
    }
}

void FadeOut::DoFadeOut(float seconds) {
    engine::Log::Info("fadeout called");
    // Two writers of one alpha would take turns; the fade-out wins.
    doFade = false;
    StopSequence(fading_);
    fading_ = StartSequence(FadeSequence(seconds));
}

void FadeOut::Clear() {
    doFade = false;
    StopSequence(fading_);
    ApplyAlpha(0.0f);
}

engine::Sequence FadeOut::FadeSequence(float seconds) {
    const engine::ui::Graphic* graphic = OverlayGraphic();
    if (graphic == nullptr) {
        co_return;
    }
    overlayColor = graphic->color();
    float elapsed = 0.0f;
    // The loop tests the clamped alpha: once elapsed reaches seconds, ApplyAlpha stores exactly 0
    // and the loop ends. The value is stored even when there is no graphic, so losing the overlay
    // does not keep the sequence running.
    while (overlayColor.a > 0.0f) {
        elapsed += engine::Time::deltaTime();
        // No time to fade in: clear at once rather than divide by zero.
        const float alpha = seconds > 0.0f ? 1.0f - elapsed / seconds : 0.0f;
        ApplyAlpha(alpha);
        engine::Log::Info("Fading overlayColor.a:{}", alpha);
        co_await engine::EndOfFrame();
    }
}

engine::ui::Graphic* FadeOut::OverlayGraphic() const {
    return overlay ? overlay->GetComponent<engine::ui::Graphic>() : nullptr;
}

void FadeOut::ApplyAlpha(float alpha) {
    // The step that passes 1 (and the frame that passes 0) would overshoot the colour's range.
    overlayColor.a = std::clamp(alpha, 0.0f, 1.0f);
    if (engine::ui::Graphic* graphic = OverlayGraphic()) {
        graphic->SetColor(overlayColor);
    }
}

}  // namespace Kestrow::Framework::Interface
