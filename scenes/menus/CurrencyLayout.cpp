/*
 * Lays out the coin balance and returns handles to its working parts. The root carries the
 * entrance tween and the panel component, so the pill, coin and number scale together. The
 * number's own object carries the counter and its pulse animator, so a pulse scales the digits
 * alone. The tween and the animator are each added before the component that works with them.
 */
#include "scenes/menus/CurrencyLayout.h"

#include "framework/animation/KestrowAnimator.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/CurrencyPanel.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

// Reference pixels.
constexpr glm::vec2 kPillSize{336.0f, 120.0f};
constexpr float kCoinSize = 72.0f;
// Centred in the 72 px rim, the 48 px face leaves a ring (72 - 48) / 2 = 12 px wide.
constexpr float kCoinFace = 48.0f;
constexpr glm::vec4 kCoinRim{0.80f, 0.56f, 0.12f, 1.0f};
constexpr glm::vec2 kAmountBox{216.0f, 120.0f};
constexpr float kAmountSize = 60.0f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.12f;
// Out and back once.
constexpr int kPulseLoops = 2;

}  // namespace

CurrencyRefs BuildCurrencyPanel(engine::GameObject& parent, const MenuStyle& style) {
    CurrencyRefs refs;
    engine::GameObject& root = Child(parent, "CurrencyPanel");
    Pin(root, kTopRight, {-MenuStyle::kMargin, -MenuStyle::kMargin}, kPillSize);
    refs.root = &root;
    // The panel's entrance, played backwards to leave; the panel plays it itself.
    TweenPop(root, 0.0f, MenuStyle::kInSeconds, tween::Ease::backOut, false,
             engine::TimeMode::Scaled);
    engine::GameObject& pill = Child(root, "Pill");
    Fill(pill);
    // A corner radius of half the height, 120 * 0.5 = 60 px, rounds the ends into semicircles.
    // Raycasts are off here and on both coin images so that they do not catch taps.
    Paint(pill, style.panel, kPillSize.y * 0.5f).SetRaycastTarget(false);
    engine::GameObject& coin = Child(pill, "Coin");
    Pin(coin, kLeft, {MenuStyle::kUnit, 0.0f}, {kCoinSize, kCoinSize});
    Paint(coin, kCoinRim, kCoinSize * 0.5f).SetRaycastTarget(false);
    engine::GameObject& face = Child(coin, "Face");
    Pin(face, kCentre, {0.0f, 0.0f}, {kCoinFace, kCoinFace});
    Paint(face, style.gold, kCoinFace * 0.5f).SetRaycastTarget(false);
    engine::ui::Text& amount =
        Glyph(pill, "CurrencyAmount", "0", kRight, {-MenuStyle::kMargin, 0.0f}, kAmountBox,
              kAmountSize, style.panelInk);
    // Right alignment keeps the last digit in place while a growing number extends to the left,
    // and FitWidth handles one too wide for the box.
    amount.SetAlignment(engine::ui::TextAnchor::MiddleRight);
    FitWidth(amount);
    refs.amount = &amount;

    auto& pulse =
        amount.gameObject().AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePulse(
            glm::vec3(kPulseScale, kPulseScale, 1.0f), kPulseSeconds, kPulseLoops));
    pulse.animationId = std::string(kPulseAnimationId);
    auto& counter = amount.gameObject().AddComponent<UI::CurrencyCounter>();
    // The animator sits on the counter's own object, so the two are destroyed together.
    counter.Animation = &pulse;
    refs.counter = &counter;
    refs.panel = &root.AddComponent<UI::CurrencyPanel>();
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
