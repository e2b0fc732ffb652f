#include "modules/revive/ReviveManager.h"

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "platform/engine/Log.h"
#include "platform/publisher/PublisherSdk.h"

namespace Kestrow::Module::Revive {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Events::NotifyEvent;

void ReviveManager::Start() {
    reviveRequest_ = EventSubscription::Subscribe(
        Names::OnReviveRequestEvent, NotifyEvent::Bind<&ReviveManager::DoRevive>(*this));
}

bool ReviveManager::CanDoReviveCheck(const GameEventArgs& /*args*/) const {
    return publisher::PublisherSdk::IsRewardedVideoAvailable();
}

void ReviveManager::DoRevive(const void* /*sender*/, const GameEventArgs& args) {
    LogString("Do revive!");
    const bool available = CanDoReviveCheck(args);
    LogString(available ? "Can revive!" : "Can not revive!");
    if (!available) {
        GameEventManager::Instance().Notify(Names::OnReviveUnsuccessful, args);
        return;
    }
    // The offer screen arrives with the menus; until then an offer that cannot be shown is a
    // failed one, so the run still ends instead of waiting forever.
    LogString("No revive screen yet: the offer fails");
    GameEventManager::Instance().Notify(Names::OnReviveUnsuccessful, args);
}

void ReviveManager::LogString(const char* text) const {
    if (LoggingEnabled) {
        engine::Log::Info(text);
    }
}

}  // namespace Kestrow::Module::Revive
