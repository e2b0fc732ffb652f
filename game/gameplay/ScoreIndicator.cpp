/*
 * Runs one in-world score marker: it waits parked, glides to the height of its target, is
 * celebrated when the tower passes it, and is later re-armed. Each frame Update refreshes Score
 * (the height to stand at) and RawScore (the value it stands for), lets MayShow decide on moving
 * and showing, and lets Achieved decide on calling Achieve. ScoreAchieved is the latch that
 * freezes both values and holds back a second celebration. Markers find one another through the
 * shared `indicators` map, so a less important one gives way to a shown neighbour that is too
 * close.
 */
#include "game/gameplay/ScoreIndicator.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include <fmt/format.h>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/gameplay/ScoreIndicatorText.h"
#include "game/gameplay/WorldLabel.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelingManager.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Kind = ScoreIndicator::IndicatorStat;

bool LevelingActive() {
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    return leveling != nullptr && leveling->IsLevelingActive();
}

bool RunOn() {
    const GameManager* manager = GameManager::instance.get();
    return manager != nullptr && manager->gameStarted;
}

// A missing manager counts as endless, as in RunScore.cpp, so markers and scoring agree on the
// mode.
bool Endless() {
    const GameManager* manager = GameManager::instance.get();
    return manager == nullptr || manager->isEndless();
}

float LandHeight() {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    return chunks != nullptr ? chunks->landHeight : 0.0f;
}

// The daily tower is one tower shared by every player that day, not the player's own: the
// only record it has is its best today, and the best, average and last scores of the
// ordinary tower would be heights on a tower the player is not climbing.
bool RecordOfAnotherTower(Kind kind) {
    return DailyTower::IsDailyRun() &&
           (kind == Kind::HighScore || kind == Kind::AverageScore || kind == Kind::PreviousScore);
}

// The more important markers a kind must keep its distance from, most important first.
std::span<const Kind> MoreImportant(Kind kind) {
    // Static storage is required: the returned span only points at the array and must outlive this
    // call.
    static constexpr std::array kAverage{Kind::HighScore, Kind::TodaysBest};
    static constexpr std::array kPrevious{Kind::HighScore, Kind::TodaysBest, Kind::AverageScore};
    static constexpr std::array kToday{Kind::HighScore};
    static constexpr std::array kFixed{Kind::HighScore, Kind::TodaysBest, Kind::AverageScore,
                                       Kind::PreviousScore};
    switch (kind) {
        case Kind::AverageScore:
            return kAverage;
        case Kind::PreviousScore:
            return kPrevious;
        case Kind::TodaysBest:
            return kToday;
        case Kind::FixedGoal:
            return kFixed;
        // The high score and both level kinds give way to no other marker.
        default:
            return {};
    }
}

}  // namespace

// The first live marker of a kind holds the slot. A duplicate still runs, but the other markers do
// not see it. Registering here lets Start and Update rely on the map.
void ScoreIndicator::Awake() {
    engine::Ref<ScoreIndicator>& slot = indicators[indicatorStat];
    if (!slot) {
        slot = this;
    }
}

// The first child carries the visuals. Its sprites and labels are collected once, so
// SetSpritesEnabled needs no search later. Without a child the marker still keeps its state but
// never counts as shown.
void ScoreIndicator::Start() {
    const auto children = gameObject().children();
    if (!children.empty()) {
        _child = children.front().get();
        std::vector<engine::render::SpriteRenderer*> sprites;
        _child->GetComponentsInChildren(sprites, true);
        for (engine::render::SpriteRenderer* sprite : sprites) {
            _spriteRenderers.emplace_back(sprite);
        }
        std::vector<WorldLabel*> labels;
        _child->GetComponentsInChildren(labels, true);
        for (WorldLabel* label : labels) {
            labels_.emplace_back(label);
        }
    }
    // A level progression marker exists only while leveling is active. Its map entry is removed at
    // once, provided it is its own, so that no other marker finds one that is about to go.
    if (indicatorStat == Kind::LevelProgression && !LevelingActive()) {
        if (indicators[indicatorStat] == this) {
            indicators.erase(indicatorStat);
        }
        engine::Destroy(gameObject());
        return;
    }
    SetChildActive(false);
}

// Erases only its own entry or one whose marker is gone, so destroying a duplicate leaves the
// registered marker in place.
void ScoreIndicator::OnDestroy() {
    const auto found = indicators.find(indicatorStat);
    if (found != indicators.end() && (found->second == this || !found->second)) {
        indicators.erase(found);
    }
}

void ScoreIndicator::Update() {
    // Uses the RawScore of the previous frame, since the targets are refreshed further down. The
    // one result serves both MayShow and Achieved.
    const bool allowed = GetScoreComparedToPrevious();
    const bool runOn = RunOn();
    // Only the frame in which a run starts passes here. It must come before the refresh below,
    // which reads the cached daily best.
    if (runOn && !wasRunOn_) {
        ReadDailyBest();
    }
    wasRunOn_ = runOn;
    // Between runs and after a celebration the targets stay frozen, so records written at a run's
    // end do not move the marker until the next run.
    if (!ScoreAchieved && runOn) {
        Score = GetScoreHeight();
        RawScore = TargetScore();
    }

    // Re-arming takes two steps: the run in which the marker was achieved must end, and then
    // another must start. This kind therefore celebrates at most once per run, and the hiding
    // branch below leaves its latch alone for the same reason.
    if (indicatorStat == Kind::LevelProgression && LevelingActive()) {
        if (!resetWhenActive && ScoreAchieved && !runOn) {
            resetWhenActive = true;
        }
        if (resetWhenActive && runOn) {
            ScoreAchieved = false;
            resetWhenActive = false;
            engine::Log::Error("Score Achieved set to false.");
        }
    }

    if (MayShow(allowed)) {
        if (ScoreAchieved) {
            return;
        }
        // A parked marker jumps straight to its target; gliding is for later changes of height.
        if (_ypos <= kParked) {
            SetYPos(Score);
        }
        // Each frame closes the fraction kGlide of the remaining gap, so a gap of 10 shrinks to 10
        // * (1 - kGlide). The speed thus follows the frame rate.
        SetYPos(_ypos * (1.0f - kGlide) + Score * kGlide);
        // In the wrong mode the marker stays hidden, yet its position keeps following the target.
        SetChildActive(AppropriateGameMode());
    } else {
        // Parking makes the next showing start with a jump instead of a long glide.
        SetYPos(kParked);
        SetChildActive(false);
        if (indicatorStat != Kind::LevelProgression) {
            ScoreAchieved = false;
            // A goal the tower has already passed moves up by whole steps until it is ahead.
            if (indicatorStat == Kind::FixedGoal && runOn && LandHeight() >= GetScoreHeight()) {
                // One step per frame: the next frame works out the height again from the raised
                // goal and steps once more if that is passed too.
                InvokeReuse();
            }
        }
    }

    // Only a level progression marker gets here with the latch set, because the branch above
    // clears it for the other kinds. Returning keeps its sprites off.
    if (ScoreAchieved) {
        return;
    }
    if (Achieved(allowed)) {
        Achieve();
    } else {
        // Turns the visuals back on after Achieve switched them off and the marker was re-armed.
        SetSpritesEnabled(true);
    }
}

// Goals and level kinds may show at any value, while a record must exceed kMinimumScore. The game
// mode is not judged here but in AppropriateGameMode, so a wrong mode hides the marker without
// parking it.
bool ScoreIndicator::MayShow(bool allowed) const {
    const bool worthShowing = indicatorStat == Kind::LevelGoal ||
                              indicatorStat == Kind::FixedGoal ||
                              indicatorStat == Kind::LevelProgression || RawScore > kMinimumScore;
    return worthShowing && allowed && !RecordOfAnotherTower(indicatorStat) &&
           !ScoreIndicatorManager::MenusCoverTheRun();
}

bool ScoreIndicator::Achieved(bool allowed) const {
    const GameManager* manager = GameManager::instance.get();
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    const float score = chunks != nullptr ? static_cast<float>(chunks->Score()) : 0.0f;
    const float land = LandHeight();
    switch (indicatorStat) {
        case Kind::LevelGoal:
            // Needs a cleared preset level as well as the height.
            return manager != nullptr && manager->clearedGame && RawScore <= land && !Endless();
        case Kind::LevelProgression:
            // The land > 0 test keeps an empty tower from meeting a target of 0.
            return LevelingActive() && Endless() && RawScore <= land && land > 0.0f;
        default:
            // The comparison is strict: a high score of 20 is passed at 21. The marker must also
            // have settled within kSettled of its height, so it is not celebrated in mid-glide.
            return RunOn() && Endless() && score > RawScore &&
                   (indicatorStat == Kind::FixedGoal || RawScore > kMinimumScore) &&
                   std::abs(_ypos - Score) < kSettled && allowed;
    }
}

void ScoreIndicator::Achieve() {
    ScoreAchieved = true;
    ++celebrations_;
    if (AchieveParticles) {
        AchieveParticles->Play();
    }
    ShowLabel();
    if (Fireworks && CameraFollow::instance) {
        // The template stands where it should in the camera's view; a child of the camera
        // keeps that place while the camera climbs.
        engine::Instantiate(*Fireworks, &CameraFollow::instance->gameObject());
    }
    if (const char* sound = SoundName(indicatorStat); *sound != '\0') {
        audio::Audio::Play(sound);
    }
    // A level goal gets neither the themed cheer nor the vibration.
    if (indicatorStat != Kind::LevelGoal) {
        audio::Audio::Play(Themes::ThemeBuilder::ThemeString(kCheer));
        Haptics::VibrationManager::VibrateIfPresent(
            Haptics::VibrationManager::VibrationType::Heavy);
    }
    // Only the renderers go off; the child stays active. IsShown therefore still reports this
    // marker, and less important ones keep their distance from the spot.
    SetSpritesEnabled(false);
    // The goal moves up only after a delay. Until then the latch keeps Update from celebrating the
    // same goal again.
    if (indicatorStat == Kind::FixedGoal) {
        Invoke(kReuseCall, kFixedGoalMoveSeconds, [this] { InvokeReuse(); });
    }
}

void ScoreIndicator::ShowLabel() {
    localization::Localize* translated = IndicatorText.get();
    if (translated == nullptr) {
        return;
    }
    engine::GameObject& label = translated->gameObject();
    label.SetActive(true);
    // The term is set before the text is read, because the fallback and the placeholder
    // replacement below work on the result.
    translated->SetTerm(IndicatorTextString);
    auto* closer = label.GetComponent<ScoreIndicatorText>();
    engine::ui::Text* text = closer != nullptr ? closer->t.get() : nullptr;
    if (text != nullptr) {
        // With no text after the term is set, the term itself is shown.
        if (text->text().empty()) {
            text->SetText(IndicatorTextString);
        }
        if (indicatorStat == Kind::FixedGoal) {
            std::string shown = text->text();
            // Adds back the 1 that TargetScore takes off: a goal of 50 has RawScore 49 and is
            // announced as 50.
            const std::string value = fmt::format("{}", RawScore + 1.0f);
            // The search resumes behind the inserted value, so replaced text is not scanned again
            // and the loop ends.
            for (std::size_t at = shown.find(kValuePlaceholder); at != std::string::npos;
                 at = shown.find(kValuePlaceholder, at + value.size())) {
                shown.replace(at, std::string_view(kValuePlaceholder).size(), value);
            }
            text->SetText(shown);
        }
    }
    if (auto* pop = label.GetComponent<tween::TweenAnimation>()) {
        pop->Restart();
    }
    if (closer != nullptr) {
        // Drops a close still pending from an earlier showing, which would otherwise cut this one
        // short. The label then stays for kLabelSeconds from the latest call.
        closer->CancelInvoke(ScoreIndicatorText::kCloseCall);
        closer->Invoke(ScoreIndicatorText::kCloseCall, kLabelSeconds,
                       [closer] { closer->DelayCloseIndicatorText(); });
    }
}

// Update calls this every frame, often with the parked height, so an unchanged value leaves the
// transform untouched. Height changes should go through here to keep _ypos and the transform
// equal.
void ScoreIndicator::SetYPos(float value) {
    if (value == _ypos) {
        return;
    }
    _ypos = value;
    transform().SetPosition({0.0f, value, kDepth});
}

// The daily best is read from the save layer, which a frame must not do; it changes only at
// a run's end, so a run's start reads it. RunBest rather than TodayBest: a run begun before
// midnight keeps its tower and that tower's best.
void ScoreIndicator::ReadDailyBest() {
    if (indicatorStat == Kind::TodaysBest && DailyTower::IsDailyRun()) {
        dailyBest_ = DailyTower::RunBest();
    }
}

// Unlike Update, this rereads the targets even when no run is on or the latch is set. The daily
// best comes first because TargetScore uses the cached copy. The latch itself is not changed.
void ScoreIndicator::Refresh() {
    ReadDailyBest();
    Score = GetScoreHeight();
    RawScore = TargetScore();
    SetYPos(kParked);
}

void ScoreIndicator::ForceReset() {
    switch (indicatorStat) {
        case Kind::LevelProgression:
            return;
        case Kind::FixedGoal:
            InvokeReuse();
            return;
        default:
            // Setting the latch without calling Achieve puts the marker away silently. It stays
            // hidden until MayShow turns false, and Update then clears the latch.
            SetYPos(kParked);
            SetChildActive(false);
            ScoreAchieved = true;
    }
}

// Moves the goal by one step of the manager's count: with ActivePointCount 50 and PointCount 50
// the next goal is 100. Without a manager the goal stays at the default and the marker is merely
// re-armed. Parking makes it jump to the new height when next shown.
void ScoreIndicator::InvokeReuse() {
    if (ScoreIndicatorManager::InstanceExists()) {
        ScoreIndicatorManager& manager = ScoreIndicatorManager::Instance();
        manager.ActivePointCount += manager.PointCount();
    }
    ScoreAchieved = false;
    SetYPos(kParked);
}

// Gives the value that Achieved compares with the score or the land height; a missing source
// yields 0.
float ScoreIndicator::TargetScore() const {
    const RunScore* records = RunScore::instance.get();
    switch (indicatorStat) {
        case Kind::HighScore:
            return records != nullptr ? static_cast<float>(records->highScore) : 0.0f;
        case Kind::AverageScore:
            // Rounded up to a whole score: an average of 12.3 becomes 13, which a score of 14
            // passes.
            return records != nullptr ? std::ceil(records->averageScore) : 0.0f;
        case Kind::PreviousScore:
            return records != nullptr ? static_cast<float>(records->previousScore) : 0.0f;
        case Kind::TodaysBest:
            if (DailyTower::IsDailyRun()) {
                return static_cast<float>(dailyBest_);
            }
            return records != nullptr ? static_cast<float>(records->todayScore) : 0.0f;
        case Kind::LevelGoal: {
            const Level::LevelManager* levels = Level::LevelManager::instance.get();
            if (levels == nullptr || !levels->activeDataSet || !levels->ActiveLevelData) {
                return 0.0f;
            }
            return static_cast<float>(levels->ActiveLevelData->GetHeight(true));
        }
        case Kind::FixedGoal: {
            const int goal = ScoreIndicatorManager::InstanceExists()
                                 ? ScoreIndicatorManager::Instance().ActivePointCount
                                 : ScoreIndicatorManager::kDefaultPointCount;
            // One less than the goal, because Achieved asks for a score above RawScore: a goal of
            // 50 gives 49 and is met at exactly 50.
            return static_cast<float>(goal - 1);
        }
        case Kind::LevelProgression: {
            const GameManager* manager = GameManager::instance.get();
            return manager != nullptr ? static_cast<float>(manager->cachedLevelNumber) : 0.0f;
        }
    }
    return 0.0f;
}

float ScoreIndicator::GetScoreHeight() const {
    const float target = TargetScore();
    // These two targets are already heights, which Achieved compares with the land, so they need
    // no conversion.
    if (indicatorStat == Kind::LevelGoal || indicatorStat == Kind::LevelProgression) {
        return target;
    }
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    const float score = chunks != nullptr ? static_cast<float>(chunks->Score()) : 0.0f;
    const float lastPlaced = chunks != nullptr ? chunks->lastPlaced : 0.0f;
    // The points still missing are laid on top of the last placed height. With target 20, score 15
    // and lastPlaced 12 the marker stands at 12 + 5 = 17, plus kHeightLead. Points gained without
    // height bring it lower.
    return target - (score - lastPlaced) + kHeightLead;
}

bool ScoreIndicator::IsShown(IndicatorStat kind) {
    // Uses find, since indexing would add an empty entry for a kind that has no marker.
    const auto found = indicators.find(kind);
    if (found == indicators.end()) {
        return false;
    }
    const ScoreIndicator* marker = found->second.get();
    return marker != nullptr && marker->Child() != nullptr && marker->Child()->activeSelf();
}

bool ScoreIndicator::GetScoreComparedToPrevious() const {
    for (const Kind other : MoreImportant(indicatorStat)) {
        if (!IsShown(other)) {
            continue;
        }
        // Compares target values, not heights on screen: records of 40 and 38 are 2 apart, and the
        // lesser marker hides if kCloseness is greater than that. The at() call cannot throw,
        // because IsShown has just found the entry.
        if (std::abs(indicators.at(other)->RawScore - RawScore) < kCloseness) {
            return false;
        }
    }
    return true;
}

// The level goal belongs to preset levels and every other kind to endless runs, so the two
// conditions must be equal.
bool ScoreIndicator::AppropriateGameMode() const {
    return Endless() == (indicatorStat != Kind::LevelGoal);
}

// Returns a non-null pointer for every kind; Achieve depends on that when it reads the first
// character.
const char* ScoreIndicator::SoundName(IndicatorStat kind) {
    switch (kind) {
        case Kind::HighScore:
            return "ScoreIndicatorHighscore";
        case Kind::AverageScore:
        case Kind::PreviousScore:
        case Kind::FixedGoal:
            return "ScoreIndicatorAveragePrevious";
        case Kind::TodaysBest:
            return "ScoreIndicatorTodaysBest";
        case Kind::LevelGoal:
        case Kind::LevelProgression:
            return "";
    }
    return "";
}

// The remembered state spares a walk over all visuals each frame, since Update asks for true
// repeatedly. It holds only while nothing else toggles these components. Each reference is checked
// because its component may have gone since Start.
void ScoreIndicator::SetSpritesEnabled(bool enabled) {
    if (spritesEnabled_ == enabled) {
        return;
    }
    spritesEnabled_ = enabled;
    for (const auto& sprite : _spriteRenderers) {
        if (sprite) {
            sprite->SetEnabled(enabled);
        }
    }
    for (const auto& label : labels_) {
        if (label) {
            label->SetEnabled(enabled);
        }
    }
}

// Touches the object only when its state really changes, as Update calls this every frame; without
// a child it does nothing.
void ScoreIndicator::SetChildActive(bool active) {
    if (engine::GameObject* child = _child.get();
        child != nullptr && child->activeSelf() != active) {
        child->SetActive(active);
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
