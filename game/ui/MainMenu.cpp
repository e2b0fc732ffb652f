#include "game/ui/MainMenu.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/menu/MenuCurrency.h"
#include "framework/menu/MenuFront.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "game/audio/AudioControllerCustom.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "game/audio/AudioVolumizer.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelingManager.h"
#include "game/themes/ThemeBuilder.h"
#include "game/ui/BackButton.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/CurrencyPanel.h"
#include "game/ui/LevelSelectTile.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Waits.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/Application.h"
#include "platform/services/NativeDialog.h"

namespace Kestrow::Pelloran::UI {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Events::NotifyEvent;
using Framework::Saving::SaveManager;

namespace {

// The main menu answers the back key below every other screen.
constexpr std::int32_t kBackPriority = 0;

// The preferences that are the player's settings rather than progress: a deletion of the
// saves keeps them.
constexpr std::string_view kKeptPreferences[] = {
    Audio::AudioVolumizer::kMuteKey,
    Audio::AudioControllerCustom::kAudioEnabledKey,
    engine::input::FocusPause::kSettingKey,
    localization::LocalizationManager::kLanguagePreference,
};

void SetPreference(std::string_view key, int value) {
    engine::Prefs::SetInt(key, value);
}
void SetPreference(std::string_view key, float value) {
    engine::Prefs::SetFloat(key, value);
}
void SetPreference(std::string_view key, const std::string& value) {
    engine::Prefs::SetString(key, value);
}

}  // namespace

void MainMenu::Awake() {
    instance = this;
    backButton_ = EventSubscription::Subscribe(
        BackButton::OnBackButton, NotifyEvent::Bind<&MainMenu::OnBackButtonPressed>(*this));
}

void MainMenu::Start() {
    // With no saved value the field keeps its default of false.
    if (SaveManager::Exists(MainMenu_ChallengesExpanded)) {
        challengeExpanded = SaveManager::Load<bool>(MainMenu_ChallengesExpanded);
    }
    Open();
    hasStarted = true;
}

void MainMenu::OnDestroy() {
    SaveManager::Save(challengeExpanded, MainMenu_ChallengesExpanded);
    instance.ResetIf(this);
}

void MainMenu::Open() {
    // Between the levels of a progression the menu stays away: the next level starts.
    Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    if (leveling != nullptr && leveling->IsLevelingActive() && leveling->IsStillAlive()) {
        if (Gameplay::GameManager* manager = Gameplay::GameManager::instance.get()) {
            manager->DelayedGameStart();
        }
        leveling->UpdateProgressBar();
        return;
    }
    CancelInvoke(kDoCloseCall);
    SetInput(true);
    if (CurrencyPanel* panel = CurrencyPanel::instance.get()) {
        panel->Show();
    }
    GameEventManager::Instance().Notify(Names::OnMenuOpened, GameEventArgs{0});
    if (leveling != nullptr) {
        leveling->HidePanel();
    }
    isOpen = true;
    gameObject().SetActive(true);
    StopSequence(crossPromoCoroutine);
    crossPromoCoroutine = StartSequence(CrossPromo());
    if (Gameplay::CameraFollow* camera = Gameplay::CameraFollow::instance.get()) {
        camera->StartAnimationFromCurrentPosition("toMainMenu");
    }
    audio::Audio::Play("menuSwoosh");
    for (tween::TweenAnimation* entrance :
         gameObject().GetComponentsInChildren<tween::TweenAnimation>()) {
        if (entrance->settings.autoplay) {
            entrance->Restart();
        }
    }
    for (const engine::Ref<engine::GameObject>& piece : enableOnClose) {
        if (engine::GameObject* shown = piece.get()) {
            shown->SetActive(false);
        }
    }
    ShowScores();
    ApplyTheme();
    firstOpen = false;
}

void MainMenu::Close() {
    GameEventManager::Instance().Notify(Names::OnMenuClosed, GameEventArgs{0});
    SetInput(false);
    // The sub-menu counts as folded from here on, so the next OpenCloseMainMenu unfolds it.
    openMainMenu = false;
    float longest = 0.0f;
    for (tween::TweenAnimation* entrance :
         gameObject().GetComponentsInChildren<tween::TweenAnimation>()) {
        entrance->PlayBackwards();
        // The menu may vanish only when its slowest tween is done: with durations of 0.3 and 0.5
        // seconds, DoClose runs after 0.5.
        longest = std::max(longest, entrance->duration());
    }
    CancelInvoke(kDoCloseCall);
    Invoke(kDoCloseCall, longest, [this] { DoClose(); });
    StopCrossPromo();
}

// Finishes what Close began. isOpen turns false only here, so it stays true while the leaving
// tweens play.
void MainMenu::DoClose() {
    isOpen = false;
    gameObject().SetActive(false);
    // Close switched input off for the length of the tweens; this lifts the block again.
    SetInput(true);
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    // The in-run pieces come back only if a run has started; otherwise they stay hidden.
    if (manager == nullptr || !manager->gameStarted) {
        return;
    }
    for (const engine::Ref<engine::GameObject>& piece : enableOnClose) {
        if (engine::GameObject* hidden = piece.get()) {
            hidden->SetActive(true);
        }
    }
}

void MainMenu::OpenCloseMainMenu() {
    for (const engine::Ref<tween::TweenAnimation>& fold : openMainMenuAnimations) {
        tween::TweenAnimation* animation = fold.get();
        if (animation == nullptr) {
            continue;
        }
        if (openMainMenu) {
            // Jumping to the end first makes the fold run its full length, even if the unfolding
            // was still under way.
            animation->Complete();
            animation->PlayBackwards();
        } else {
            animation->Restart();
        }
    }
    openMainMenu = !openMainMenu;
}

// The character and theme screens are not in the game yet: the control has
// nothing to open.
void MainMenu::OpenCharacterMenu() {
    engine::Log::Info("Character menu requested, but the game has no character screens");
}

// The debug tap belongs to the ads controller, which the game does not have
// yet.
void MainMenu::OnTitlePress() {}

// The settings screen's "Delete saves" is the player's own fresh start, played on at once:
// the stores are wiped but saving goes on (a run after it is kept), and everything that
// read the stores when the game started reads them again, so no screen keeps an old score.
// The player's settings share the stores with the progress and are kept as they are.
void MainMenu::DeleteSaves() {
    using Framework::Stats::StatManager;
    if (StatManager::InstanceExists()) {
        // A delayed save already handed to the worker must not land after the wipe.
        StatManager::Instance().FlushPendingSaves();
    }
    std::vector<engine::PreferenceEntry> kept;
    for (engine::PreferenceEntry& entry : engine::Prefs::Entries()) {
        if (std::ranges::find(kKeptPreferences, entry.key) != std::ranges::end(kKeptPreferences)) {
            kept.push_back(std::move(entry));
        }
    }
    engine::Prefs::DeleteAll();
    SaveManager::DeleteAll();
    for (const engine::PreferenceEntry& entry : kept) {
        std::visit([&entry](const auto& value) { SetPreference(entry.key, value); }, entry.value);
    }
    if (Audio::AudioMixerGroupSettingsManager::InstanceExists()) {
        for (const engine::Ref<Audio::AudioMixerGroupSettings>& item :
             Audio::AudioMixerGroupSettingsManager::Instance().mixerSettingsItems) {
            if (const Audio::AudioMixerGroupSettings* audioSwitch = item.get()) {
                SaveManager::Save(audioSwitch->isOn, audioSwitch->SaveKey());
            }
        }
    }
    SaveManager::Save(challengeExpanded, MainMenu_ChallengesExpanded);
    ReloadProgress();
}

void MainMenu::ReloadProgress() {
    using Framework::Stats::StatManager;
    if (StatManager::InstanceExists()) {
        StatManager::Instance().ReloadStats();
    }
    if (Gameplay::RunScore* score = Gameplay::RunScore::instance.get()) {
        score->highScore = 0;
        score->averageScore = 0.0f;
        score->todayScore = 0;
        score->previousScore = 0;
    }
    if (Level::LevelManager* levels = Level::LevelManager::instance.get()) {
        levels->LoadLevelsCompleted();
    }
    // A tile keeps whether it has shown its checkmark: taken back to its start, it shows the
    // level open again, and pops the checkmark anew when the level is won again.
    for (LevelSelectTile* tile : engine::FindObjectsOfType<LevelSelectTile>(true)) {
        if (tween::TweenAnimation* checkmark = tile->checkmarkAnimation.get()) {
            checkmark->Rewind();
        }
        if (tile->init) {
            tile->Init(tile->categoryID, tile->levelID);
        }
    }
    if (CurrencyCounter* currency = CurrencyCounter::Instance.get()) {
        currency->OnUpdate(this, GameEventArgs());
    }
    for (Framework::Menu::MenuCurrency* currency :
         engine::FindObjectsOfType<Framework::Menu::MenuCurrency>(true)) {
        currency->OnUpdateCurrencyText();
    }
    for (Framework::Menu::MenuFront* front :
         engine::FindObjectsOfType<Framework::Menu::MenuFront>(true)) {
        front->Reload();
    }
    ShowScores();
}

// A menu on its way out (a run is starting behind it) no longer offers to quit: the key
// then belongs to the run.
void MainMenu::OnBackButtonPressed(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (isOpen && !IsInvoking(kDoCloseCall)) {
        BackButton::SetPriority(kBackPriority,
                                NotifyEvent::Bind<&MainMenu::OnQuitRequested>(*this));
    }
}

void MainMenu::OnQuitRequested(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (!isOpen || IsInvoking(kDoCloseCall)) {
        return;
    }
    using localization::LocalizationManager;
    stringYes = LocalizationManager::Translate("Yes");
    services::NativeDialog::Show(
        LocalizationManager::Translate("Quit Pelloran"),
        LocalizationManager::Translate("Are you sure you want to stop playing Pelloran"),
        {stringYes, LocalizationManager::Translate("No")},
        [yes = stringYes](const std::string& pressed) {
            if (pressed == yes) {
                services::Application::Quit();
            }
        });
}

// Asks for a cross-promotion once a second of real time until one is on screen.
// Our publisher's SDK reports success without naming a promoted game, which
// does not count as one being shown.
engine::Sequence MainMenu::CrossPromo() {
    const engine::Ref<MainMenu> self = this;
    const engine::WaitForSecondsRealtime retry(kCrossPromoRetrySeconds);
    while (!isShowingCrossPromo) {
        // The closing callback may arrive after the menu is gone, so it holds a Ref and checks it
        // instead of capturing a bare pointer.
        publisher::PublisherSdk::ShowCrossPromo([] {},
                                                [self] {
                                                    if (MainMenu* menu = self.get()) {
                                                        menu->isShowingCrossPromo = false;
                                                    }
                                                });
        co_await retry;
    }
}

void MainMenu::StopCrossPromo() {
    // The loop is stopped before the promotion is hidden, so it cannot request another one
    // afterwards.
    StopSequence(crossPromoCoroutine);
    isShowingCrossPromo = false;
    publisher::PublisherSdk::HideCrossPromo();
}

void MainMenu::SetInput(bool on) {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
        group->SetInteractable(on);
    }
}

void MainMenu::ShowScores() {
    if (engine::ui::Text* best = HighScore.get()) {
        best->SetText(std::to_string(engine::Prefs::GetInt(Gameplay::RunScore::kHighScoreKey, 0)));
    }
    if (engine::ui::Text* last = LastScore.get()) {
        last->SetText(std::to_string(engine::Prefs::GetInt(Gameplay::RunScore::kScoreKey, 0)));
    }
}

// Without a theme menu there is no chosen theme to keep: the builder picks the
// character's and the theme itself.
void MainMenu::ApplyTheme() {
    if (Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get()) {
        builder->handleTheme(true, true, nullptr);
    }
}

}  // namespace Kestrow::Pelloran::UI
