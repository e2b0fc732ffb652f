#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceHandle.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

// The main menu that frames every run: it opens at start-up and after each endless run, and
// closes (its tweens played out backwards) when a run starts.
//
// Wiring: the component sits on the menu's root object, which is the menu: Open shows it and
// the close hides it, so it must start active (it opens itself when it starts). Every
// TweenAnimation under it that plays automatically is the menu's entrance; played backwards
// it is the leave. `canvasGroup` is a group on the menu root (input is refused while it
// closes). `openMainMenuAnimations` are the tweens of the sub-menu that OpenCloseMainMenu
// folds in and out. `enableOnClose` are the in-run pieces (pause button, score) hidden while
// the menu is up. `HighScore` and `LastScore` (optional) show the preference store's
// "PPHighScore" and "PPScore"; `audioToggle` is the sound switch, set by the audio settings.
// The scene's controls call Close (play), OpenCloseMainMenu, OnTitlePress, OpenCharacterMenu,
// SetChallengeExpanded and DeleteSaves.
class MainMenu : public engine::Component {
  public:
    static inline engine::Ref<MainMenu> instance;
    static constexpr std::string_view MainMenu_ChallengesExpanded = "MainMenu_ChallengesExpanded";
    static constexpr const char* kDoCloseCall = "DoClose";
    // Real seconds between two requests for a cross-promotion.
    static constexpr float kCrossPromoRetrySeconds = 1.0f;

    std::vector<engine::Ref<engine::GameObject>> enableOnClose;
    engine::Ref<engine::ui::Text> HighScore;
    engine::Ref<engine::ui::Text> LastScore;
    engine::Ref<engine::ui::Toggle> audioToggle;
    bool hasStarted = false;
    bool firstOpen = true;
    bool isOpen = false;
    bool challengeExpanded = false;
    std::vector<engine::Ref<tween::TweenAnimation>> openMainMenuAnimations;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    std::string stringYes;
    bool openMainMenu = false;
    engine::SequenceHandle crossPromoCoroutine;
    bool isShowingCrossPromo = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void DoClose();
    void OpenCloseMainMenu();
    void OpenCharacterMenu();
    void OnTitlePress();
    void SetChallengeExpanded(bool expanded) { challengeExpanded = expanded; }
    void SetChallengesExpanded(bool expanded) { challengeExpanded = expanded; }
    // Wipes the saved progress (scores, stats, levels) and shows the fresh start at once;
    // the player's settings stay, and saving goes on.
    void DeleteSaves();

    // "OnBackButtonPressed": an open menu offers to quit the game (priority 0).
    void OnBackButtonPressed(const void* sender, const Framework::Events::GameEventArgs& args);
    // The back key chose the menu: asks whether to quit.
    void OnQuitRequested(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    engine::Sequence CrossPromo();
    void StopCrossPromo();
    void SetInput(bool on);
    void ShowScores();
    // Everything read from the stores at start, read again (after a wipe).
    void ReloadProgress();
    void ApplyTheme();

    Framework::Events::EventSubscription backButton_;
};

}  // namespace Kestrow::Pelloran::UI
