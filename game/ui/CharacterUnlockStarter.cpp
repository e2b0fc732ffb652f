/*
 * Takes one turn in the chain of handlers that follows the end of a run and decides whether a menu
 * comes back from here. Start makes both subscriptions and keeps their handles in members; from
 * then on events drive everything. A completed challenge raises OpenPrompt, while the end of a run
 * either passes the chain on or opens a menu.
 */
#include "game/ui/CharacterUnlockStarter.h"

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"

namespace Kestrow::Pelloran::UI {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

void CharacterUnlockStarter::Start() {
    challengeCompleted_ = EventSubscription::Subscribe(
        Names::OnChallengeCompleted,
        NotifyEvent::Bind<&CharacterUnlockStarter::EnablePrompt>(*this));
    gameEnd_ = EventSubscription::SubscribeWithPriority(
        Names::OnGameEnd, NotifyEvent::Bind<&CharacterUnlockStarter::OpenEndScreen>(*this),
        kPriority);
}

void CharacterUnlockStarter::EnablePrompt(const void* /*sender*/, const GameEventArgs& /*args*/) {
    OpenPrompt = true;
}

void CharacterUnlockStarter::OpenEndScreen(const void* /*sender*/, const GameEventArgs& args) {
    // No character can be unlocked yet (there is no catalogue), so this is always the case
    // of nothing to unlock.
    if (handsOnWhenNothingToUnlock) {
        Framework::Events::GameEventManager::Instance().NotifyWithPriority(Names::OnGameEnd, args,
                                                                           false);
        // Falling through after handing on would open a menu here on top of whatever the next link
        // brings back.
        return;
    }
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    // A missing manager fails this test just as an endless run does, so both end at the main menu.
    if (manager != nullptr && !manager->isEndless()) {
        if (UI::LevelSelectMenu* levels = UI::LevelSelectMenu::instance.get()) {
            levels->OpenMenu();
        }
        // Returns even when there is no level select, so a preset level does not fall through to
        // the main menu.
        return;
    }
    if (UI::MainMenu* menu = UI::MainMenu::instance.get()) {
        menu->Open();
    }
}

}  // namespace Kestrow::Pelloran::UI
