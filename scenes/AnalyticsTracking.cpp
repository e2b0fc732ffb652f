/*
 * Creates an object to carry the analytics tracker and returns a handle to that component.
 */
#include "scenes/AnalyticsTracking.h"

#include "framework/analytics/AnalyticsTracker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Scenes {

engine::Ref<Framework::Analytics::AnalyticsTracker> AnalyticsTracking::Build() {
    // The address converts to a Ref, which goes empty once the tracker's object is destroyed.
    return &engine::CreateGameObject("Analytics")
                .AddComponent<Framework::Analytics::AnalyticsTracker>();
}

}  // namespace Kestrow::Pelloran::Scenes
