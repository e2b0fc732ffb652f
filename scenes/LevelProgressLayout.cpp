#include "scenes/LevelProgressLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "game/level/LevelingManager.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Menus::Child;
using Menus::Paint;
using Menus::Pin;
using UI::MenuStyle;

// Reference pixels of the 1080x1920 portrait screen; spacing in steps of 24. The panel sits
// in the band above the score's digits (which start about 200 px down), level with the pause
// button in the top left corner (48 to 192 px in) and clear of it by a step.
constexpr float kPanelTop = -60.0f;
constexpr glm::vec2 kPanelBox{648.0f, 120.0f};
constexpr float kDisc = 120.0f;
constexpr float kNumberSize = 60.0f;
// The track runs between the two discs, tucked a step under each.
constexpr glm::vec2 kTrackBox{456.0f, 56.0f};
constexpr float kFillInset = 8.0f;
constexpr float kWordSize = 40.0f;

// The level being played in gold, the next one in the cards' cream, both numbered in the
// cards' plum ink (above 8:1 on either); the track a veil of the same plum, so the gold
// fill reads on every theme's sky.
constexpr glm::vec4 kTrackVeil{0.16f, 0.10f, 0.24f, 0.55f};
constexpr glm::vec4 kDiscRim{0.16f, 0.10f, 0.24f, 0.35f};
constexpr float kRimWidth = 8.0f;

// Sort order: above the world's floating labels (−1), level with the HUD, below the hint.
constexpr int kSortOrder = 0;

// The panel's entrance: a fade and a small pop, played backwards for its leave.
constexpr float kPanelPopFrom = 0.85f;

// The level-up flourish: the ring grows to this many times the disc and fades out over
// kRingSeconds; the word holds on the bar for kWordSeconds.
constexpr float kRingGrowth = 2.2f;
constexpr float kRingSeconds = 0.7f;
constexpr float kWordSeconds = 1.6f;
constexpr float kWordPopFrom = 0.6f;
// Shares of a flourish: how soon it is fully on, and from when it fades.
constexpr float kFlashRise = 0.15f;
constexpr float kFlashHold = 0.7f;

// Alpha over a flourish's play: 0 at both ends, so a flourish rewound or played out is
// not seen.
engine::AnimationCurve FlashCurve(float rise, float hold) {
    return engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f, 0.0f, 0.0f},
                                                                {rise, 1.0f, 0.0f, 0.0f},
                                                                {hold, 1.0f, 0.0f, 0.0f},
                                                                {1.0f, 0.0f, 0.0f, 0.0f}});
}

// The group's alpha driven by `curve` over `seconds` (an alpha of 0 to 1 shaped by it).
tween::TweenAnimation& Flash(engine::GameObject& object, engine::ui::CanvasGroup& group,
                             float seconds, engine::AnimationCurve curve) {
    tween::TweenAnimation::Settings flash;
    flash.type = tween::TweenAnimationType::Fade;
    flash.useFrom = true;
    flash.from = glm::vec4(0.0f);
    flash.to = glm::vec4(1.0f);
    flash.duration = seconds;
    flash.useCurve = true;
    flash.curve = std::move(curve);
    flash.autoplay = false;
    engine::Ref<engine::ui::CanvasGroup> target = &group;
    flash.getColour = [target] {
        return glm::vec4(1.0f, 1.0f, 1.0f, target ? target->alpha() : 0.0f);
    };
    flash.setColour = [target](const glm::vec4& colour) {
        if (target) {
            target->SetAlpha(colour.a);
        }
    };
    group.SetAlpha(0.0f);
    return object.AddComponent<tween::TweenAnimation>(std::move(flash));
}

tween::TweenAnimation& Grow(engine::GameObject& object, float from, float to, float seconds,
                            tween::Ease ease) {
    tween::TweenAnimation::Settings grow;
    grow.type = tween::TweenAnimationType::Scale;
    grow.useFrom = true;
    grow.from = glm::vec4(from, from, 1.0f, 0.0f);
    grow.to = glm::vec4(to, to, 1.0f, 0.0f);
    grow.duration = seconds;
    grow.ease = ease;
    grow.autoplay = false;
    return object.AddComponent<tween::TweenAnimation>(std::move(grow));
}

engine::ui::CanvasGroup& QuietGroup(engine::GameObject& object) {
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return group;
}

// A numbered disc with a soft rim; its text is the number.
engine::ui::Text& Disc(engine::GameObject& panel, std::string name, glm::vec2 anchor,
                       const glm::vec4& face, const glm::vec4& ink) {
    engine::GameObject& rim = Child(panel, name + "Rim");
    Pin(rim, anchor, {0.0f, 0.0f}, glm::vec2(kDisc));
    Paint(rim, kDiscRim, kDisc / 2.0f).SetRaycastTarget(false);
    engine::GameObject& disc = Child(rim, std::move(name));
    Menus::Fill(disc, kRimWidth);
    Paint(disc, face, kDisc / 2.0f - kRimWidth).SetRaycastTarget(false);
    return Menus::Glyph(disc, "Number", "1", Menus::kCentre, {0.0f, 0.0f}, glm::vec2(kDisc),
                        kNumberSize, ink);
}

}  // namespace

engine::Ref<Level::LevelingManager> LevelProgressLayout::Build() {
    const MenuStyle style = MenuStyle::Default();
    engine::GameObject& root = engine::CreateGameObject("LevelProgress");
    root.AddComponent<engine::ui::Canvas>().SetSortOrder(kSortOrder);
    auto& leveling = root.AddComponent<Level::LevelingManager>();
    leveling.LoadDesignerValues("leveling.json");

    engine::GameObject& screen = Child(root, "Screen");
    Menus::Fill(screen);
    engine::GameObject& panel = Child(screen, "Panel");
    Pin(panel, Menus::kTop, {0.0f, kPanelTop}, kPanelBox);
    engine::ui::CanvasGroup& panelGroup = QuietGroup(panel);
    leveling.progressBarParent = &panel;
    leveling.panelAnimation.emplace_back(&Menus::TweenFade(panel, panelGroup, MenuStyle::kInSeconds,
                                                           false, engine::TimeMode::Realtime));
    leveling.panelAnimation.emplace_back(
        &Menus::TweenPop(panel, kPanelPopFrom, MenuStyle::kInSeconds, tween::Ease::backOut, false,
                         engine::TimeMode::Realtime));

    engine::GameObject& track = Child(panel, "Track");
    Pin(track, Menus::kCentre, {0.0f, 0.0f}, kTrackBox);
    Paint(track, kTrackVeil, kTrackBox.y / 2.0f).SetRaycastTarget(false);
    engine::GameObject& area = Child(track, "Fill Area");
    Menus::Fill(area, kFillInset);
    engine::GameObject& fill = Child(area, "Fill");
    engine::ui::RectTransform& fillRect = Menus::Fill(fill);
    Paint(fill, style.gold, kTrackBox.y / 2.0f - kFillInset).SetRaycastTarget(false);
    auto& slider = track.AddComponent<engine::ui::Slider>();
    slider.fillRect = &fillRect;
    // A tap on the bar is a jump like any other.
    slider.SetInteractable(false);
    leveling.levelSlider = &slider;

    // The ring comes before the next level's disc so that it grows out from behind it.
    engine::GameObject& ring = Child(panel, "LevelUpRing");
    Pin(ring, Menus::kRight, {0.0f, 0.0f}, glm::vec2(kDisc));
    Paint(ring, style.gold, kDisc / 2.0f).SetRaycastTarget(false);
    engine::ui::CanvasGroup& ringGroup = QuietGroup(ring);
    leveling.levelupCircleAnimation.emplace_back(
        &Grow(ring, 1.0f, kRingGrowth, kRingSeconds, tween::Ease::quadraticOut));
    leveling.levelupCircleAnimation.emplace_back(
        &Flash(ring, ringGroup, kRingSeconds, FlashCurve(kFlashRise, kFlashRise)));

    leveling.currentLevelText =
        &Disc(panel, "CurrentLevel", Menus::kLeft, style.gold, style.panelInk);
    leveling.nextLevelText = &Disc(panel, "NextLevel", Menus::kRight, style.panel, style.panelInk);

    // The word stands on the full bar: plum on gold.
    engine::GameObject& word = Child(track, "LevelUp");
    Menus::Fill(word);
    engine::ui::CanvasGroup& wordGroup = QuietGroup(word);
    engine::ui::Text& label = Menus::Label(word, "Text", "Level up!", Menus::kCentre, {0.0f, 0.0f},
                                           kTrackBox, kWordSize, style.panelInk);
    Menus::FitWidth(label);
    leveling.levelupCircleAnimation.emplace_back(
        &Grow(word, kWordPopFrom, 1.0f, kWordSeconds * kFlashRise, tween::Ease::backOut));
    leveling.levelupCircleAnimation.emplace_back(
        &Flash(word, wordGroup, kWordSeconds, FlashCurve(kFlashRise, kFlashHold)));
    return &leveling;
}

}  // namespace Kestrow::Pelloran::Scenes
