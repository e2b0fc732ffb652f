#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/interface/NumberFormat.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Animation {
class KestrowAnimator;
}  // namespace Kestrow::Framework::Animation

namespace Kestrow::Framework::Interface {

// A number ticker on a text: SetNumber counts the shown number from where it is to the new
// value over `updateTime` seconds, optionally announcing the difference ("+30") in
// `numberIncreaseDisplay` and playing an attention animation around the count (the start
// animator first, the end animator once the count is over). A change made while not
// `visible` shows at once, without either.
//
// The ticker is idle while the start of the count equals its target, counting while
// `timer` runs, and animating while `animationBusy`. Ints and floats have a pair of
// counts each; the last SetNumber decides which one shows (`floatMode`).
class NumbersUpdate : public engine::Component {
  public:
    // Seconds a visible change waits before its attention animation.
    static constexpr float kAttentionDelay = 1.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetNumber(int value, bool visible);
    void SetNumber(float value, bool visible);

    engine::Ref<engine::ui::Text> textUI;
    engine::Ref<engine::ui::Text> numberIncreaseDisplay;
    engine::Ref<engine::GameObject> animationObject;
    engine::Ref<engine::GameObject> animateOutObject;
    std::string animationStart;
    std::string animationEnd;
    engine::Ref<Animation::KestrowAnimator> animationStartAnim;
    engine::Ref<Animation::KestrowAnimator> animationEndAnim;
    int currentNumber = 0;
    int interpolationNumber = 0;
    int endNumber = 0;
    float currentNumberF = 0.0f;
    float interpolationNumberF = 0.0f;
    float endNumberF = 0.0f;
    float timer = 0.0f;       // seconds of the count left
    float closeTimer = 0.0f;  // seconds of the end animation left
    float updateTime = 0.5f;  // seconds a count takes
    std::string prefix;
    std::string suffix;
    std::string formatSpecifier = "N0";
    bool floatMode = false;
    bool forceUpdate = false;
    bool animationBusy = false;
    bool animationStarted = false;

  private:
    void ShowIncrease(bool visible);
    void BeginCount(bool visible);
    engine::Sequence Announce(bool visible);
    void Redraw();
    void AdvanceAnimation(float deltaTime);
    void FinishAnimation();
    void FindAnimators();
    const NumberFormat& Format();

    std::optional<NumberFormat> format_;
    std::string parsedSpecifier_;
    std::string number_;  // kept so that redrawing every frame does not allocate
    std::string shown_;
    bool numberSet_ = false;  // SetNumber ran before Start: the text no longer says the number
};

}  // namespace Kestrow::Framework::Interface
