/*
 * Keeps the level number, sizes each level from it and drives the progress bar, its panel and the
 * analytics reports. Awake restores the saved number and lets the player's cohort switch the
 * progression on or off through levelingActive. LevelProgress only sets up a glide, which Update
 * then steps frame by frame from barStart_, barTarget_ and barTime_. Moving on takes two calls in
 * order: LevelUp raises and saves the number, then UpdateProgressBar redraws the bar and texts
 * from it.
 */
#include "game/level/LevelingManager.h"

#include <algorithm>
#include <string>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "framework/saving/SaveManager.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorOffset.h"
#include "game/level/ChunksManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Level {

namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;
using Framework::Saving::SaveManager;

// The key shared by Invoke and CancelInvoke: HidePanel queues its delayed switch-off under it, so
// that ShowPanel and DisableLeveling can call it off.
constexpr std::string_view kHidePanelCall = "HideProgressBar";

// The highest level a save may hold: past it a tower would be thousands of bars, which no
// one climbs and the spawner cannot build at once. A larger saved number is bad data.
constexpr int kMaxLevel = 1000;

}  // namespace

// Levels count from 1, so the first adds nothing to stacksOnStart. With the defaults 5 and 2,
// level 1 has 5 bars and level 4 has 5 + 2 × 3 = 11.
int LevelingManager::GetAmountOfStacks() const {
    return stacksOnStart + stacksPerLevel * (currentLevel - 1);
}

// The step grows with the level: at the default 25 points, level 3 answers 75. With the
// progression off it is the fixed 50.
int LevelingManager::GetPointCount() const {
    return levelingActive ? currentLevel * pointsPerLevel : kInactivePointCount;
}

void LevelingManager::LoadDesignerValues(std::string_view assetPath) {
    // A level needs a bar to land on; the spawner builds every bar of a level at its start,
    // so a first level past a hundred would stall it.
    constexpr engine::Range<int> kFirstLevelBars{1, 100};
    // 0 is allowed here: every level is then as tall as the first.
    constexpr engine::Range<int> kBarsPerLevel{0, 100};
    // Reference pixels: past a third of the screen's height the pushed pieces leave it.
    constexpr engine::Range<float> kPush{0.0f, 640.0f};
    // 0 jumps at once; past a second the bar lags whole landings behind.
    constexpr engine::Range<float> kGlide{0.0f, 1.0f};
    // Starts at 1 to rule out a goal step of 0. At kMaxLevel the largest step is 1000 × 100000 =
    // 100,000,000, which still fits an int.
    constexpr engine::Range<int> kPointsPerLevel{1, 100000};
    constexpr engine::Range<int> kResetRange{0, 100000};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        Gameplay::ReadDesignerField(asset, "stacksOnStart", stacksOnStart, kFirstLevelBars);
        Gameplay::ReadDesignerField(asset, "stacksPerLevel", stacksPerLevel, kBarsPerLevel);
        Gameplay::ReadDesignerField(asset, "distanceToMove", distanceToMove, kPush);
        Gameplay::ReadDesignerField(asset, "increaseDuration", increaseDuration, kGlide);
        Gameplay::ReadDesignerField(asset, "pointsPerLevel", pointsPerLevel, kPointsPerLevel);
        Gameplay::ReadDesignerField(asset, "levelUpResetRange", levelUpResetRange, kResetRange);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("Level progression values keep their defaults: {}", error.what());
    }
}

void LevelingManager::Awake() {
    Instance = this;
    if (SaveManager::Exists(currentLevelSaveKey)) {
        const int saved = SaveManager::Load<int>(currentLevelSaveKey);
        // A number outside 1..kMaxLevel is dropped rather than clamped, so currentLevel keeps the
        // value it had, 1 by default.
        if (saved >= 1 && saved <= kMaxLevel) {
            currentLevel = saved;
        } else {
            engine::Log::Warning("{}: a saved level of {} is not a level, level {} is played",
                                 currentLevelSaveKey, saved, currentLevel);
        }
    }
    // The cohort has the last word: whatever levelingActive held before is overwritten on both
    // paths.
    if (publisher::PublisherSdk::GetCohort() == kCohort) {
        levelingActive = true;
    } else {
        DisableLeveling();
    }
    // Subscribed even when the progression is off; the handlers check levelingActive each time
    // they are called.
    levelStart_ = EventSubscription::Subscribe(
        Names::OnGameStart, NotifyEvent::Bind<&LevelingManager::OnLevelStart>(*this));
    death_ = EventSubscription::Subscribe(Names::OnDeath,
                                          NotifyEvent::Bind<&LevelingManager::OnDeath>(*this));
}

void LevelingManager::Start() {
    RefreshTexts();
    if (engine::ui::Slider* slider = levelSlider.get()) {
        slider->minValue = 0.0f;
        // The slider counts bars landed, so its full end is the number of bars in the level.
        slider->maxValue = static_cast<float>(GetAmountOfStacks());
    }
    SetBarValue(0.0f);
    for (const engine::Ref<tween::TweenAnimation>& flourish : levelupCircleAnimation) {
        if (flourish) {
            flourish->Rewind();
        }
    }
    // The bar comes in with a run; until then (and always when the progression is off) it
    // is not on the screen.
    if (engine::GameObject* panel = progressBarParent.get()) {
        panel->SetActive(false);
    }
}

void LevelingManager::OnDestroy() {
    Instance.ResetIf(this);
}

void LevelingManager::Update() {
    if (!barMoving_) {
        return;
    }
    barTime_ += engine::Time::deltaTime();
    // The duration is tested first, so a value of 0 jumps to the target and never reaches the
    // division below. The last step writes barTarget_ itself, leaving no rounding remainder.
    if (increaseDuration <= 0.0f || barTime_ >= increaseDuration) {
        barMoving_ = false;
        SetBarValue(barTarget_);
        return;
    }
    // Linear glide: from 2 to 3 over 0.1 s, the bar shows 2.5 after 0.05 s.
    SetBarValue(barStart_ + barTime_ / increaseDuration * (barTarget_ - barStart_));
}

// Without a slider nothing is drawn, so the glide's target stands in for the shown value.
float LevelingManager::ShownProgress() const {
    const engine::ui::Slider* slider = levelSlider.get();
    return slider != nullptr ? slider->value() : barTarget_;
}

void LevelingManager::AnimateBarTo(float target) {
    // Starting from the drawn value lets a landing in mid-glide carry on without a jump. It must
    // be read before barTarget_ changes, because ShownProgress falls back on that field.
    barStart_ = ShownProgress();
    barTarget_ = target;
    barTime_ = 0.0f;
    barMoving_ = true;
}

void LevelingManager::SetBarValue(float value) {
    engine::ui::Slider* slider = levelSlider.get();
    if (slider == nullptr) {
        return;
    }
    slider->SetValueWithoutNotify(value);
    // An empty bar shows no sliver of fill at its left end.
    if (engine::ui::RectTransform* fill = slider->fillRect.get()) {
        // Tests the value the slider holds after the write, not the argument.
        fill->gameObject().SetActive(slider->value() != 0.0f);
    }
}

void LevelingManager::RefreshTexts() {
    if (engine::ui::Text* current = currentLevelText.get()) {
        current->SetText(std::to_string(currentLevel));
    }
    if (engine::ui::Text* next = nextLevelText.get()) {
        next->SetText(std::to_string(currentLevel + 1));
    }
}

void LevelingManager::LevelUp() {
    // Sent before the increment, so the report names the level just finished: completing level 3
    // reports 3 and saves 4.
    SendProgression(analytics::ProgressionStatus::Complete, currentLevel);
    ++currentLevel;
    for (const engine::Ref<tween::TweenAnimation>& flourish : levelupCircleAnimation) {
        if (flourish) {
            flourish->Restart();
        }
    }
    // Saved after the increment, so a restart resumes at the new level.
    SaveManager::Save(currentLevel, currentLevelSaveKey);
}

void LevelingManager::LevelProgress(int newValue) {
    if (levelingActive) {
        AnimateBarTo(static_cast<float>(newValue));
    }
}

void LevelingManager::ResetProgressBar() {
    if (levelingActive) {
        AnimateBarTo(0.0f);
    }
}

void LevelingManager::UpdateProgressBar() {
    // A glide still running would make the next Update write its old value over the emptied bar.
    barMoving_ = false;
    barTarget_ = 0.0f;
    if (engine::ui::Slider* slider = levelSlider.get()) {
        // Uses the level number as it stands now, so LevelUp has to come first; otherwise the bar
        // would be ranged to the tower just climbed.
        slider->maxValue = static_cast<float>(GetAmountOfStacks());
    }
    SetBarValue(0.0f);
    for (const engine::Ref<tween::TweenAnimation>& flourish : levelupCircleAnimation) {
        if (flourish) {
            flourish->Rewind();
        }
    }
    RefreshTexts();
}

void LevelingManager::ShowPanel() {
    if (!levelingActive) {
        return;
    }
    // A hide queued by an earlier HidePanel would otherwise switch off the panel just brought in.
    CancelInvoke(kHidePanelCall);
    if (engine::GameObject* panel = progressBarParent.get()) {
        panel->SetActive(true);
    }
    for (const engine::Ref<tween::TweenAnimation>& slide : panelAnimation) {
        if (slide) {
            slide->Restart();
        }
    }
    PushAside(distanceToMove);
}

// Hands each label the whole offset instead of adding to an earlier one; 0 puts the labels back.
void LevelingManager::PushAside(float offset) {
    for (const engine::Ref<Gameplay::ScoreIndicatorOffset>& element : objectsToMove) {
        if (element) {
            element->SetOffset(offset);
        }
    }
    // The revive screen's count-down is pushed by the same offset once that screen exists.
}

// The slides run side by side, so the slowest one counts: delays and durations of 0.1 + 0.3 and 0
// + 0.5 give 0.5 s. With no slides the answer is 0.
float LevelingManager::PanelLeaveSeconds() const {
    float longest = 0.0f;
    for (const engine::Ref<tween::TweenAnimation>& slide : panelAnimation) {
        if (slide) {
            longest = std::max(longest, slide->settings.delay + slide->duration());
        }
    }
    return longest;
}

void LevelingManager::HidePanel() {
    if (!levelingActive) {
        return;
    }
    for (const engine::Ref<tween::TweenAnimation>& slide : panelAnimation) {
        if (slide) {
            slide->PlayBackwards();
        }
    }
    // The panel has to stay active while its slides play backwards, so it is switched off only
    // after the longest has ended. The reference is looked up again when the call fires, and an
    // empty one is skipped.
    Invoke(kHidePanelCall, PanelLeaveSeconds(), [this] {
        if (engine::GameObject* panel = progressBarParent.get()) {
            panel->SetActive(false);
        }
    });
    // The labels are sent back at once, without waiting for the panel to finish leaving.
    PushAside(0.0f);
}

void LevelingManager::UpdateIndicators() {
    if (!levelingActive) {
        return;
    }
    const ChunksManager* chunks = ChunksManager::instance.get();
    // Without a spawner the score counts as 0.
    const float score = chunks != nullptr ? static_cast<float>(chunks->Score()) : 0.0f;
    for (const auto& [kind, marker] : Gameplay::ScoreIndicator::indicators) {
        Gameplay::ScoreIndicator* indicator = marker.get();
        if (indicator == nullptr) {
            continue;
        }
        const float difference = indicator->RawScore - score;
        // The difference is signed, so markers already passed are reset too. With a score of 40
        // and a range of 10, markers at 49 and 30 are reset, while one at exactly 50 stays.
        if (difference < static_cast<float>(levelUpResetRange)) {
            engine::Log::Info("Too close to player spawn!:{} Score difference:{}",
                              indicator->gameObject().name(), difference);
            indicator->ForceReset();
        }
    }
}

void LevelingManager::DisableLeveling() {
    levelingActive = false;
    // The panel goes off at once below, so a queued hide has nothing left to do.
    CancelInvoke(kHidePanelCall);
    if (engine::GameObject* panel = progressBarParent.get()) {
        panel->SetActive(false);
    }
}

void LevelingManager::OnLevelStart(const void* /*sender*/, const Args& /*args*/) {
    if (levelingActive) {
        SendProgression(analytics::ProgressionStatus::Start, currentLevel);
    }
}

void LevelingManager::OnDeath(const void* /*sender*/, const Args& /*args*/) {
    if (levelingActive) {
        SendProgression(analytics::ProgressionStatus::Fail, currentLevel);
    }
}

// The level travels as text beside the progression's name: level 12 is sent as "Leveling" and
// "12".
void LevelingManager::SendProgression(analytics::ProgressionStatus status, int level) {
    // Three events a level, far from every frame; the name's buffer is kept between them.
    levelName_.clear();
    levelName_ += std::to_string(level);
    analytics::AnalyticsService::ProgressionEvent(status, kAnalyticsProgression, levelName_);
}

}  // namespace Kestrow::Pelloran::Level
