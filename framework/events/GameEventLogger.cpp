/*
 * A dying logger has an existing bus drop its pointers; no bus is created for this.
 */
#include "framework/events/GameEventLogger.h"

#include "framework/events/GameEventManager.h"

namespace Kestrow::Framework::Events {

GameEventLogger::~GameEventLogger() {
    if (GameEventManager::InstanceExists()) {
        GameEventManager::Instance().ForgetLogger(*this);
    }
}

}  // namespace Kestrow::Framework::Events
