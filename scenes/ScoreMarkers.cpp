#include "scenes/ScoreMarkers.h"

#include <array>
#include <string>

#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/gameplay/ScoreIndicatorOffset.h"
#include "game/gameplay/ScoreIndicatorSign.h"
#include "game/gameplay/ScoreIndicatorText.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/LevelingManager.h"
#include "game/themes/Theme.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Gameplay::ScoreIndicator;
using Kind = ScoreIndicator::IndicatorStat;
using Themes::Theme;

struct MarkerKind {
    Kind kind;
    const char* name;
    const char* signTerm;   // on the flag; "[value]" is the marker's number
    const char* cheerTerm;  // the floating label when it is passed
    glm::vec4 Theme::*flagColour;
};

constexpr std::array<MarkerKind, 7> kKinds{{
    {Kind::HighScore, "HighScore", "Best [value]", "New best!", &Theme::levelCompleteColor},
    {Kind::AverageScore, "AverageScore", "Avg [value]", "Above average!",
     &Theme::levelIncompleteColor},
    {Kind::PreviousScore, "PreviousScore", "Last [value]", "Beat your last!",
     &Theme::pedestalColor},
    {Kind::TodaysBest, "TodaysBest", "Today [value]", "Today's best!", &Theme::Color1},
    {Kind::LevelGoal, "LevelGoal", "Goal [value]", "Level cleared!", &Theme::levelCompleteColor},
    {Kind::FixedGoal, "FixedGoal", "Goal [value]", "[value] points!", &Theme::Color1},
    {Kind::LevelProgression, "LevelProgression", "Next level", "Level up!",
     &Theme::levelCompleteColor},
}};

// The sign stands to the left of the tower, clear of the bars (2 m wide on the tower's axis)
// and of the character, with a short nub reaching in to the tower's edge at the marker's
// height; from the run camera the flag and its words fit between the tower and the screen's
// edge at 540x960 (about 65 px to the metre there).
constexpr glm::vec3 kSignOffset{-2.4f, 0.0f, 0.0f};
constexpr glm::vec2 kFlagSize{2.5f, 0.66f};  // metres
constexpr glm::vec2 kPointerSize{0.4f, 0.09f};
constexpr float kPointerX = 1.4f;  // from the flag's centre to the nub's, metres
constexpr glm::vec4 kPointerInk{1.0f, 1.0f, 1.0f, 0.9f};
// The sign's words: smaller than a "+N" so "Today 123" fits the flag, still above the
// interface's 36 px floor.
constexpr float kSignFontSize = 52.0f;
// What the flag holds from the run camera, reference pixels, with a margin at each end.
constexpr float kFlagWords = 290.0f;
constexpr float kSignOutline = 3.0f;
constexpr glm::vec4 kSignRim{0.12f, 0.08f, 0.18f, 0.9f};

// The celebration sparks: a burst around the flag in warm gold.
constexpr int kSparks = 36;
constexpr float kSparkLifetime = 0.8f;
constexpr float kSparkSpeed = 3.0f;
constexpr float kSparkSize = 0.35f;
constexpr glm::vec4 kSparkGold{1.0f, 0.84f, 0.32f, 1.0f};
constexpr float kSparkGravity = 0.5f;
constexpr std::uint32_t kSparkSeed = 211;

// The floating label: in the middle of the screen under the "Perfect!" pop and over the
// character, big and gold with a dark rim, popping in.
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
constexpr float kLabelTop = -1008.0f;
constexpr glm::vec2 kLabelBox{1032.0f, 144.0f};
constexpr float kLabelFontSize = 104.0f;
constexpr float kLabelOutline = 7.0f;
constexpr glm::vec4 kLabelGold{1.0f, 0.86f, 0.30f, 1.0f};
constexpr glm::vec4 kLabelRim{0.20f, 0.10f, 0.28f, 1.0f};
constexpr float kLabelPopFrom = 0.3f;
constexpr float kLabelPopSeconds = 0.4f;

engine::GameObject& BuildSign(engine::GameObject& root, const MarkerKind& kind,
                              ScoreIndicator& marker) {
    engine::GameObject& sign = engine::CreateGameObject("Sign", &root);
    sign.transform().SetLocalPosition(kSignOffset);
    auto& flag = sign.AddComponent<engine::render::SpriteRenderer>();
    flag.size = kFlagSize;
    // The flag keeps its colour at any height: fog would wash it towards the sky and the
    // white words off it.
    flag.fog = false;
    engine::GameObject& pointer = engine::CreateGameObject("Pointer", &sign);
    pointer.transform().SetLocalPosition({kPointerX, 0.0f, 0.0f});
    auto& line = pointer.AddComponent<engine::render::SpriteRenderer>();
    line.size = kPointerSize;
    line.color = kPointerInk;
    line.fog = false;
    engine::GameObject& words = engine::CreateGameObject("Words", &sign);
    auto& label = words.AddComponent<Gameplay::WorldLabel>();
    auto& look = sign.AddComponent<Gameplay::ScoreIndicatorSign>();
    look.marker = &marker;
    look.flag = &flag;
    look.label = &label;
    look.term = kind.signTerm;
    look.paletteColour = kind.flagColour;
    look.fontSize = kSignFontSize;
    look.wordsWidth = kFlagWords;
    look.outlineWidth = kSignOutline;
    look.outlineColour = kSignRim;
    return sign;
}

engine::render::ParticleSystem& BuildSparks(engine::GameObject& root) {
    engine::GameObject& object = engine::CreateGameObject("Sparks", &root);
    object.transform().SetLocalPosition(kSignOffset);
    auto& sparks = object.AddComponent<engine::render::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.looping = false;
    sparks.duration = kSparkLifetime;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, kSparks}};
    sparks.maxParticles = kSparks;
    sparks.autoRandomSeed = false;
    sparks.randomSeed = kSparkSeed;
    sparks.simulationSpace = engine::render::ParticleSimulationSpace::World;
    sparks.startLifetime =
        engine::render::MinMaxFloat::Between(kSparkLifetime * 0.6f, kSparkLifetime);
    sparks.startSpeed = engine::render::MinMaxFloat::Between(kSparkSpeed * 0.5f, kSparkSpeed);
    sparks.startSize = engine::render::MinMaxFloat::Between(kSparkSize * 0.6f, kSparkSize);
    sparks.startColor = kSparkGold;
    sparks.gravityModifier = kSparkGravity;
    sparks.shape.type = engine::render::ParticleShapeType::Sphere;
    sparks.shape.radius = kFlagSize.y * 0.5f;
    sparks.shape.emitFromEdge = true;
    sparks.colorOverLifetime = engine::render::ColorGradient({}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    sparks.texture = &engine::render::EffectTextures::Sparkle();
    return sparks;
}

localization::Localize* BuildLabel(const MarkerKind& kind) {
    engine::ui::Canvas* layer = Gameplay::WorldLabel::layer.get();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::GameObject& object =
        engine::CreateGameObject(std::string("MarkerLabel ") + kind.name, &layer->gameObject());
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors(kTopCentre, kTopCentre);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, kLabelTop});
    rect.SetSizeDelta(kLabelBox);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontStyle(engine::ui::Text::FontStyle::Bold);
    text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text.SetFontSize(kLabelFontSize);
    text.SetColor(kLabelGold);
    text.SetOutline(kLabelOutline, kLabelRim);
    object.AddComponent<Gameplay::ScoreIndicatorText>().t = &text;
    object.AddComponent<Gameplay::ScoreIndicatorOffset>();
    auto& translated = object.AddComponent<localization::Localize>();
    translated.target = &text;
    tween::TweenAnimation::Settings pop;
    pop.type = tween::TweenAnimationType::Scale;
    pop.useFrom = true;
    pop.from = glm::vec4(kLabelPopFrom, kLabelPopFrom, 1.0f, 0.0f);
    pop.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    pop.duration = kLabelPopSeconds;
    pop.ease = tween::Ease::backOut;
    pop.autoplay = false;
    object.AddComponent<tween::TweenAnimation>(pop);
    object.SetActive(false);
    return &translated;
}

}  // namespace

void ScoreMarkers::Build(std::shared_ptr<const engine::SceneTemplate> fireworks,
                         Level::LevelingManager* leveling) {
    engine::GameObject& root = engine::CreateGameObject("ScoreMarkers");
    // Under the root, not on it: a top-level singleton outlives its scene, and with it every
    // marker would, left with the labels of a layer that has gone.
    auto& manager = engine::CreateGameObject("ScoreIndicatorManager", &root)
                        .AddComponent<Gameplay::ScoreIndicatorManager>();
    manager.menusCover = [] {
        const UI::MainMenu* main = UI::MainMenu::instance.get();
        const UI::LevelSelectMenu* levels = UI::LevelSelectMenu::instance.get();
        return (main != nullptr && main->isOpen) || (levels != nullptr && levels->isShown());
    };
    for (const MarkerKind& kind : kKinds) {
        // Built asleep: a marker registers under its kind when it wakes, so its kind must be
        // set first.
        engine::GameObject& object =
            engine::CreateGameObject(std::string("ScoreIndicator ") + kind.name, &root);
        object.SetActive(false);
        auto& marker = object.AddComponent<ScoreIndicator>();
        marker.indicatorStat = kind.kind;
        marker.IndicatorTextString = kind.cheerTerm;
        marker.Fireworks = fireworks;
        BuildSign(object, kind, marker);
        marker.AchieveParticles = &BuildSparks(object);
        marker.IndicatorText = BuildLabel(kind);
        // The labels float where the progression's bar comes in, so the bar pushes them down.
        if (marker.IndicatorText && leveling != nullptr) {
            leveling->objectsToMove.emplace_back(
                marker.IndicatorText->GetComponent<Gameplay::ScoreIndicatorOffset>());
        }
        if (kind.kind == Kind::FixedGoal) {
            manager.reusableIndicator = &marker;
        }
        object.SetActive(true);
    }
}

}  // namespace Kestrow::Pelloran::Scenes
