/*
 * Counts a displayed number towards its target, with timer as the clock shared by a sequence and
 * the frame update. SetNumber stores start and target, BeginCount parks timer at kHold, and
 * Announce later sets it to updateTime, or to 0 for a change that is not to be seen. Update turns
 * the time left into a progress from 0 to 1, redraws, and only then counts timer down. Once timer
 * is 0 and animationBusy is set, AdvanceAnimation plays the end animator and closeTimer waits for
 * its end.
 */
#include "framework/interface/NumbersUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/animation/KestrowAnimator.h"
#include "framework/menu/MenuFront.h"
#include "framework/utility/ExtensionMethods.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Interface {
namespace {

// What a ticker with a format it does not know shows instead.
constexpr std::string_view kFallbackFormat = "N0";

// A timer that never runs out: the display holds at the start of the count meanwhile.
constexpr float kHold = std::numeric_limits<float>::max();

// A missing animator counts as 0 seconds, so the waits built on this pass straight through.
float AnimatorDuration(const engine::Ref<Animation::KestrowAnimator>& animator) {
    return animator ? Utility::ExtensionMethods::TotalDuration(*animator, true) : 0.0f;
}

// The difference of two ints may not fit an int: 2,000,000,000 minus -2,000,000,000 is
// 4,000,000,000 and is held at 2,147,483,647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void NumbersUpdate::Awake() {
    textUI = GetComponent<engine::ui::Text>();
}

void NumbersUpdate::Start() {
    if (!textUI) {
        textUI = GetComponent<engine::ui::Text>();
    }
    // The text already in the scene gives the starting value, or 0 when it is not a number. Start
    // and target are made equal, so Update leaves that text alone until SetNumber is called.
    if (textUI && !numberSet_) {
        currentNumber = NumberFormat::ParseInt(textUI->text()).value_or(0);
        currentNumberF = NumberFormat::ParseFloat(textUI->text()).value_or(0.0f);
        endNumber = currentNumber;
        endNumberF = currentNumberF;
    }
    FindAnimators();
    if (!numberSet_) {
        interpolationNumber = 0;
        interpolationNumberF = 0.0f;
    }
}

// The first animator with a matching id wins. With an animationObject set, both references are
// overwritten, even by an empty one when nothing matches; animateOutObject replaces the end
// animator only if it has a match.
void NumbersUpdate::FindAnimators() {
    const auto findIn = [](const engine::GameObject& object, const std::string& id) {
        for (Animation::KestrowAnimator* animator :
             object.GetComponents<Animation::KestrowAnimator>()) {
            if (animator->animationId == id) {
                return engine::Ref<Animation::KestrowAnimator>(animator);
            }
        }
        return engine::Ref<Animation::KestrowAnimator>();
    };
    if (animationObject) {
        animationStartAnim = findIn(*animationObject, animationStart);
        animationEndAnim = findIn(*animationObject, animationEnd);
    }
    if (animateOutObject) {
        if (const engine::Ref<Animation::KestrowAnimator> out =
                findIn(*animateOutObject, animationEnd)) {
            animationEndAnim = out;
        }
    }
}

void NumbersUpdate::SetNumber(int value, bool visible) {
    // Compared with the target, not with the number on show, so repeating the same value during a
    // count does not restart it.
    if (value == endNumber) {
        return;
    }
    numberSet_ = true;
    floatMode = false;
    // A change during a count goes on from the number on show: at 40 on the way from 0 to 100,
    // SetNumber(200) counts from 40 and announces +160. ShowIncrease needs both ends stored first.
    currentNumber = interpolationNumber;
    endNumber = value;
    ShowIncrease(visible);
    BeginCount(visible);
}

void NumbersUpdate::SetNumber(float value, bool visible) {
    if (value == endNumberF) {
        return;
    }
    numberSet_ = true;
    floatMode = true;
    currentNumberF = interpolationNumberF;
    endNumberF = value;
    ShowIncrease(visible);
    BeginCount(visible);
}

void NumbersUpdate::ShowIncrease(bool visible) {
    if (!numberIncreaseDisplay || !visible) {
        return;
    }
    const NumberFormat& format = Format();
    std::string text;
    bool positive = false;
    if (floatMode) {
        // The difference of what the two numbers show, so "+0.3" never reads "+0.29999".
        const auto shownValue = [&format](float value) {
            return NumberFormat::ParseFloat(format.Format(value)).value_or(value);
        };
        const float difference = shownValue(endNumberF) - shownValue(currentNumberF);
        // A change too small for the format is not announced: with "F1", 1.01 and 1.04 both show
        // as 1.0. From 1.04 to 1.26 the display goes from 1.0 to 1.3, so +0.3 is announced, not
        // the raw 0.22.
        if (difference == 0.0f) {
            return;
        }
        positive = difference > 0.0f;
        text = format.Format(difference);
    } else {
        const int difference = ClampToInt(static_cast<std::int64_t>(endNumber) -
                                          static_cast<std::int64_t>(currentNumber));
        if (difference == 0) {
            return;
        }
        positive = difference > 0;
        text = format.Format(difference);
    }
    numberIncreaseDisplay->gameObject().SetActive(true);
    numberIncreaseDisplay->SetText((positive ? "+" : "") + prefix + text + suffix);
}

void NumbersUpdate::BeginCount(bool visible) {
    // Taking a frame's time off so large a float rounds back to the same value, so progress stays
    // 0 until Announce sets the real time.
    timer = kHold;
    if (!isActiveAndEnabled()) {
        // No sequence runs on an inactive ticker; the number must not be lost, so it shows
        // as soon as the ticker is back.
        timer = 0.0f;
        forceUpdate = true;
        return;
    }
    StartSequence(Announce(visible));
}

engine::Sequence NumbersUpdate::Announce(bool visible) {
    bool playedStart = false;
    if (animationObject && visible) {
        co_await engine::WaitForSeconds(kAttentionDelay);
        // While one end animation is pending or playing, the next announcement waits here;
        // FinishAnimation lets it go on.
        co_await engine::WaitWhile([this] { return animationBusy; });
        const engine::Ref<Menu::MenuFront> front = engine::FindObjectOfType<Menu::MenuFront>();
        co_await engine::WaitWhile([front] { return front && front->isAnimating; });
        // Several announcements can be waiting at once. The first to arrive claims the animation,
        // and the others go straight on to set the timer.
        if (!animationStarted) {
            animationStarted = true;
            playedStart = true;
            if (animationStartAnim) {
                animationStartAnim->DoAnimate();
            }
            co_await engine::WaitForSeconds(AnimatorDuration(animationStartAnim));
        }
    }
    timer = updateTime;
    if (!visible) {
        timer = 0.0f;
        forceUpdate = true;
    }
    if (playedStart) {
        // The end animation may start only when the count is over, so animationBusy is set after
        // updateTime more. With a start animation of 0.4 seconds and the default count of 0.5,
        // that is 1.9 seconds after SetNumber, if nothing else had to be waited for.
        co_await engine::WaitForSeconds(updateTime);
        animationBusy = true;
    }
}

void NumbersUpdate::Update() {
    const bool idle = floatMode ? currentNumberF == endNumberF : currentNumber == endNumber;
    // forceUpdate draws once even when start and target are equal, as when a count passing 40 is
    // given 40 as its new target.
    if (!idle || forceUpdate) {
        forceUpdate = false;
        Redraw();
    }
    AdvanceAnimation(engine::Time::deltaTime());
}

void NumbersUpdate::Redraw() {
    // A count of no length is over at once.
    const float progress =
        updateTime > 0.0f ? std::clamp(std::max(0.0f, updateTime - timer) / updateTime, 0.0f, 1.0f)
                          : 1.0f;
    // With updateTime 0.5 and 0.2 seconds left, progress is 0.6, so a count from 0 to 50 shows 30.
    if (floatMode) {
        interpolationNumberF = std::lerp(currentNumberF, endNumberF, progress);
        Format().Format(interpolationNumberF, number_);
    } else {
        // Doubles hold every int exactly, while a float starts to skip whole numbers above
        // 16,777,216; at progress 1 the count lands on the target itself.
        const double shown =
            std::lerp(static_cast<double>(currentNumber), static_cast<double>(endNumber),
                      static_cast<double>(progress));
        interpolationNumber = static_cast<int>(std::lround(shown));
        Format().Format(interpolationNumber, number_);
    }
    if (!textUI) {
        return;
    }
    shown_.assign(prefix);
    shown_.append(number_);
    shown_.append(suffix);
    // The start of a count is not moved up to its target at the end, so Redraw goes on running
    // after it; the text is set only when it differs.
    if (textUI->text() != shown_) {
        textUI->SetText(shown_);
    }
}

void NumbersUpdate::AdvanceAnimation(float deltaTime) {
    if (timer > 0.0f) {
        // The final value is drawn on the next Update, since Redraw has already run in this frame.
        timer = std::max(0.0f, timer - deltaTime);
    } else if (animationObject && animationBusy && closeTimer == 0.0f) {
        if (animationEndAnim) {
            animationEndAnim->DoAnimate();
        }
        closeTimer = AnimatorDuration(animationEndAnim);
        if (numberIncreaseDisplay) {
            numberIncreaseDisplay->gameObject().SetActive(false);
        }
        if (closeTimer <= 0.0f) {
            // An end animation of no length would otherwise be played again every frame.
            FinishAnimation();
        }
    }
    if (closeTimer > 0.0f) {
        closeTimer -= deltaTime;
        // Landing on 0 exactly counts as done too, or the end animation would play again.
        if (closeTimer <= 0.0f) {
            FinishAnimation();
        }
    }
}

// Clearing animationBusy releases announcements held in Announce, and clearing animationStarted
// lets the next of them play the start animator again.
void NumbersUpdate::FinishAnimation() {
    closeTimer = 0.0f;
    animationBusy = false;
    animationStarted = false;
}

const NumberFormat& NumbersUpdate::Format() {
    if (!format_ || parsedSpecifier_ != formatSpecifier) {
        // Remembered before parsing, so an unknown format is warned about once and not on every
        // redraw.
        parsedSpecifier_ = formatSpecifier;
        format_ = NumberFormat::Parse(formatSpecifier);
        if (!format_) {
            engine::Log::Warning("NumbersUpdate on '{}': unknown number format '{}', showing {}",
                                 gameObject().name(), formatSpecifier, kFallbackFormat);
            format_ = NumberFormat::Parse(kFallbackFormat);
        }
    }
    return *format_;
}

}  // namespace Kestrow::Framework::Interface
