/*
 * Raises an event by hand on the process-wide bus; its plain subscribers have run when Trigger
 * returns.
 */
#include "framework/events/TestEventTrigger.h"

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"

namespace Kestrow::Framework::Events {

void TestEventTrigger::Trigger(std::string_view eventName) {
    GameEventManager::Instance().Notify(eventName, GameEventArgs{kTriggerValue});
}

}  // namespace Kestrow::Framework::Events
