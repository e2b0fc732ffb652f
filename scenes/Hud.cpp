/*
 * Builds the run's on-screen display as two canvases: one that world labels are drawn on, and one
 * holding the score, the streak counter, the "Perfect!" word and the currency reward. The three
 * pop-up pieces share a shape: a root that stays active and carries the controlling component, and
 * a content child that is built switched off. The build only lays out, styles and wires these
 * parts, then returns the score text, which the game scene gives to the theme builder and to the
 * menus.
 */
#include "scenes/Hud.h"

#include "game/gameplay/StreakLook.h"
#include "game/gameplay/WorldLabel.h"
#include "game/ui/CurrencyRewardText.h"
#include "game/ui/PerfectJumpCounterUI.h"
#include "game/ui/PerfectPop.h"
#include "game/ui/ScoreCounter.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/localization/Localize.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// Reference pixels of the 1080x1920 portrait screen; spacing in steps of 24.
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
constexpr float kScoreTop = -144.0f;
constexpr glm::vec2 kScoreBox{1032.0f, 288.0f};
constexpr float kScoreSize = 216.0f;
constexpr glm::vec2 kScoreShadow{0.0f, -12.0f};
// The score box reaches from 144 to 432 below the top edge, so 456 leaves one step of 24 before
// the counter, which then ends at 600.
constexpr float kCounterTop = -456.0f;
// Wide and tall enough for "×99" at the boldest tier's size.
constexpr glm::vec2 kCounterBox{336.0f, 144.0f};
// "Perfect!" pops over the tower, between the counter and the character.
constexpr float kPopTop = -696.0f;
constexpr glm::vec2 kPopBox{1032.0f, 240.0f};
// The first tier's word; the text is set at the largest tier's size and scaled down.
constexpr float kPopSize = 100.0f;
constexpr float kPopOutline = 7.0f;
constexpr glm::vec4 kPopRim{0.20f, 0.10f, 0.28f, 1.0f};
constexpr glm::vec2 kRewardBox{720.0f, 240.0f};
constexpr float kRewardSize = 168.0f;
constexpr glm::vec4 kRewardGold{1.0f, 0.86f, 0.30f, 1.0f};
constexpr glm::vec4 kInkShadow{0.20f, 0.12f, 0.30f, 0.55f};
constexpr float kLabelSize = 96.0f;
constexpr std::string_view kPerfectTerm = "Perfect!";

// The pivot equals the anchor, so a position runs from a point of the parent to the same point of
// the rectangle. With the top centre, y = -144 puts the top edge 144 below the parent's top; with
// the centre, zero centres the rectangle.
RectTransform& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// The shadow falls by an eighteenth of the type size, so it keeps its proportion: 168 gives about
// 9.3 pixels.
Text& Write(engine::GameObject& object, float size, glm::vec4 color) {
    auto& text = object.AddComponent<Text>();
    text.SetFontStyle(Text::FontStyle::Bold);
    text.SetFontSize(size);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(color);
    text.SetShadow({0.0f, -size / 18.0f}, kInkShadow);
    return text;
}

// Adds a scale animation that ends at the object's natural size. It doesn't start by itself, so
// something has to play it.
tween::TweenAnimation& Pop(engine::GameObject& object, float from, float seconds,
                           tween::Ease ease) {
    tween::TweenAnimation::Settings pop;
    pop.type = tween::TweenAnimationType::Scale;
    pop.useFrom = true;
    pop.from = glm::vec4(from, from, 1.0f, 0.0f);
    pop.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    pop.duration = seconds;
    pop.ease = ease;
    pop.autoplay = false;
    return object.AddComponent<tween::TweenAnimation>(pop);
}

void BuildStreakCounter(engine::GameObject& canvas) {
    engine::GameObject& root = engine::CreateGameObject("PerfectCounter", &canvas);
    Place(root, kTopCentre, {0.0f, kCounterTop}, kCounterBox);
    engine::GameObject& content = engine::CreateGameObject("Content", &root);
    Place(content, {0.5f, 0.5f}, {0.0f, 0.0f}, kCounterBox);
    auto& pill = content.AddComponent<engine::ui::Image>();
    pill.SetColor(Gameplay::StreakLook::ForTier(0).counterPill);
    // Half the height, 72 of 144, makes the ends full half circles.
    pill.SetCornerRadius(kCounterBox.y * 0.5f);
    engine::GameObject& count = engine::CreateGameObject("Count", &content);
    Place(count, {0.5f, 0.5f}, {0.0f, 0.0f}, kCounterBox);
    auto& counter = root.AddComponent<UI::PerfectJumpCounterUI>();
    counter.content = &content;
    const Gameplay::StreakLook& first = Gameplay::StreakLook::ForTier(0);
    counter.text = &Write(count, first.counterSize, first.color);
    counter.pill = &pill;
    // The entrance scales the whole pill up from nothing, while the second animation shrinks only
    // the number from 1.4 times its size. They sit on parent and child, so both can run at once
    // without overwriting each other's scale.
    counter.moveAnim = &Pop(content, 0.0f, 0.3f, tween::Ease::backOut);
    counter.anim = &Pop(count, 1.4f, 0.22f, tween::Ease::quadraticOut);
    // Only the content is switched off: the counter component sits on the root and stays active.
    content.SetActive(false);
}

void BuildPerfectPop(engine::GameObject& canvas) {
    engine::GameObject& root = engine::CreateGameObject("PerfectPop", &canvas);
    Place(root, kTopCentre, {0.0f, kPopTop}, kPopBox);
    engine::GameObject& content = engine::CreateGameObject("Content", &root);
    Place(content, {0.5f, 0.5f}, {0.0f, 0.0f}, kPopBox);
    const float largest = Gameplay::StreakLook::LargestPop();
    Text& word = Write(content, kPopSize * largest, Gameplay::StreakLook::ForTier(0).color);
    // The outline grows by the same factor as the type, so the rim keeps its proportion when the
    // word is scaled down.
    word.SetOutline(kPopOutline * largest, kPopRim);
    // On the root, which stays on between pops: the word is looked up when the language
    // changes, not again with every pop.
    auto& translated = root.AddComponent<localization::Localize>();
    translated.target = &word;
    translated.SetTerm(std::string(kPerfectTerm));
    auto& pop = root.AddComponent<UI::PerfectPop>();
    pop.content = &content;
    pop.text = &word;
    content.SetActive(false);
}

void BuildRewardText(engine::GameObject& canvas) {
    engine::GameObject& root = engine::CreateGameObject("CurrencyReward", &canvas);
    // Centred 240 above the middle of the screen, the box covers 120 to 360 above it.
    Place(root, {0.5f, 0.5f}, {0.0f, 240.0f}, kRewardBox);
    engine::GameObject& content = engine::CreateGameObject("Content", &root);
    Place(content, {0.5f, 0.5f}, {0.0f, 0.0f}, kRewardBox);
    auto& reward = root.AddComponent<UI::CurrencyRewardText>();
    reward.content = &content;
    reward.currencyReward = &Write(content, kRewardSize, kRewardGold);
    Pop(content, 0.2f, 0.45f, tween::Ease::backOut);
    content.SetActive(false);
}

}  // namespace

Hud Hud::Build() {
    engine::GameObject& labels = engine::CreateGameObject("World Labels");
    auto& labelCanvas = labels.AddComponent<engine::ui::Canvas>();
    // Puts the world labels beneath the HUD canvas, which keeps the default order.
    labelCanvas.SetSortOrder(-1);
    // The layer and font size are static, shared by every label, so each build points them at its
    // own new canvas.
    Gameplay::WorldLabel::layer = &labelCanvas;
    Gameplay::WorldLabel::fontSize = kLabelSize;

    engine::GameObject& canvas = engine::CreateGameObject("HUD");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& score = engine::CreateGameObject("Score", &canvas);
    Place(score, kTopCentre, {0.0f, kScoreTop}, kScoreBox);
    Hud hud;
    Text& scoreText = Write(score, kScoreSize, glm::vec4(1.0f));
    scoreText.SetShadow(kScoreShadow, kInkShadow);
    scoreText.SetText("0");
    // On the canvas, which stays on while the menus hide the score: the text is the run's
    // score whenever it comes back.
    canvas.AddComponent<UI::ScoreCounter>().text = &scoreText;
    hud.score = &scoreText;
    BuildStreakCounter(canvas);
    BuildPerfectPop(canvas);
    BuildRewardText(canvas);
    return hud;
}

}  // namespace Kestrow::Pelloran::Scenes
