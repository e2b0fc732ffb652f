#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrow::Pelloran::UI {

// What a new player sees on the first bars of the first run: a hand tapping, a ghost of the
// jump rising over the character and "Tap anywhere to jump". It shows while the spawner
// guides the run (ChunksManager::IsFirstRunGuide), pulses while the first bar holds for the
// jump, and fades once the character has landed on kLandingsToFade bars (or the run ends).
//
// Wiring: `content` carries the CanvasGroup `group` (which must neither block nor take taps:
// a tap anywhere, the hint included, jumps) and is pinned at the canvas's bottom left;
// `place` is moved over the character every frame; `hand` and `ghosts` are its pictures.
class FirstJumpHint : public engine::Component {
  public:
    static inline engine::Ref<FirstJumpHint> instance;

    static constexpr int kLandingsToFade = 2;
    static constexpr float kFadeInSeconds = 0.3f;   // real seconds
    static constexpr float kFadeOutSeconds = 0.6f;  // real seconds
    static constexpr std::size_t kGhosts = 4;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::RectTransform> place;
    engine::Ref<engine::ui::RectTransform> hand;
    std::array<engine::Ref<engine::ui::Image>, kGhosts> ghosts;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // How much of the hint shows, 0 (gone) to 1.
    float alpha() const { return alpha_; }
    // Whether the run now wants the hint on screen (it fades towards that).
    static bool Wanted();

  private:
    void Animate(bool holding);
    void FollowCharacter();

    float alpha_ = 0.0f;
    float clock_ = 0.0f;  // real seconds the hint has been on screen, for its motion
};

}  // namespace Kestrow::Pelloran::UI
