/*
 * Brings a menu back once a run has ended. Start subscribes a single handler, which reads the mode
 * from the game manager when the event arrives. A preset level leaves through the level select's
 * exit call; otherwise the main menu is opened and a warning logged.
 */
#include "game/ui/EndGameEvent.h"

#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::UI {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

void EndGameEvent::Start() {
    gameEnd_ = EventSubscription::SubscribeWithPriority(
        Names::OnGameEnd, NotifyEvent::Bind<&EndGameEvent::OpenEndScreen>(*this), kPriority);
}

// The game has no rate-us prompt yet, so every endless run ends with the warning.
void EndGameEvent::OpenEndScreen(const void* /*sender*/,
                                 const Framework::Events::GameEventArgs& /*args*/) {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    // With no manager the mode is unknown, and the run is treated as endless.
    if (manager != nullptr && !manager->isEndless()) {
        if (UI::LevelSelectMenu* levels = UI::LevelSelectMenu::instance.get()) {
            levels->OnLevelExit();
        }
        // Returning even without a level select keeps the main menu and the warning out of preset
        // levels.
        return;
    }
    UI::MainMenu* menu = UI::MainMenu::instance.get();
    // A menu that is already open is not opened a second time; the warning is logged either way.
    if (menu != nullptr && !menu->isOpen) {
        menu->Open();
    }
    engine::Log::Warning("Tried to call RateUs, but no instance of RateUs exists!");
}

}  // namespace Kestrow::Pelloran::UI
