#pragma once

#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Analytics {
class AnalyticsTracker;
}

namespace Kestrow::Pelloran::Scenes {

// The analytics of a run: the tracker that reports each endless run's pickups when it ends.
struct AnalyticsTracking {
    static engine::Ref<Framework::Analytics::AnalyticsTracker> Build();
};

}  // namespace Kestrow::Pelloran::Scenes
