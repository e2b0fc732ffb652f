#include "framework/menu/MenuFront.h"

#include <vector>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "framework/menu/IMenuReloadHandler.h"
#include "framework/menu/MenuStats.h"
#include "framework/stats/Stat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Menu {

using Events::EventSubscription;
using Events::NotifyEvent;

void MenuFront::Start() {
    MenuScreenBase::Start();
    Reload();
    Invoke("OpenMenuFirstTime", kFirstOpenDelay, [this] { OpenMenuFirstTime(); });
    // Hooks that do nothing: "OnGameEnd" travels only the priority chain, so its plain
    // listener is never even called.
    onGameEnd = EventSubscription::Subscribe(Events::EventNames::OnGameEnd,
                                             NotifyEvent::Bind<&MenuFront::OnRunEvent>(*this));
    onGameStart = EventSubscription::Subscribe(Events::EventNames::OnGameStart,
                                               NotifyEvent::Bind<&MenuFront::OnRunEvent>(*this));
    SubscribeToStat(ScoreName, onScore);
    SubscribeToStat(ScoreBestName, onScoreBest);
}

void MenuFront::OnEnable() {
    Reload();
}

void MenuFront::SubscribeToStat(const std::string& statName, EventSubscription& subscription) {
    // A stat that isn't found leaves the subscription as it was; the screen then shows its changes
    // only on reloads with another cause.
    if (const Stats::Stat* stat = MenuStats::Find(statName)) {
        subscription = EventSubscription::Subscribe(
            stat->GetStatEvent(), NotifyEvent::Bind<&MenuFront::OnStatChanged>(*this));
    }
}

void MenuFront::Reload() {
    const int score = MenuStats::ReadInt(ScoreName);
    const int best = MenuStats::ReadInt(ScoreBestName);
    // A zero is shown too: after the saves are deleted, or after a run that scored nothing,
    // the last score up would be one the player no longer has. The screen is hidden while a
    // run counts up from zero, so nothing is lost by showing it.
    firstUpdate = false;
    if (engine::ui::Text* text = scoreCurrent.get()) {
        text->SetText(std::to_string(score));
    }
    if (engine::ui::Text* text = scoreBest.get()) {
        text->SetText(std::to_string(best));
    }
    std::vector<IMenuReloadHandler*> handlers;
    gameObject().GetComponentsInChildren(handlers);
    for (IMenuReloadHandler* handler : handlers) {
        handler->OnMenuReload();
    }
}

void MenuFront::OpenMenuFirstTime() {
    OpenMenu();
    // The reload in Start ran before the delay, so texts and handlers are refreshed once more with
    // the screen open.
    Reload();
}

void MenuFront::OnRunEvent(const void* /*sender*/, const Events::GameEventArgs& /*args*/) {}

void MenuFront::OnStatChanged(const void* /*sender*/, const Events::GameEventArgs& /*args*/) {
    Reload();
}

}  // namespace Kestrow::Framework::Menu
