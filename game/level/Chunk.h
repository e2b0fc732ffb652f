#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Level {

// A hand-made run of platforms on a chunk template (an editor aid; no run uses it).
class Chunk : public engine::Component {
  public:
    // Level by level from the bottom.
    std::vector<std::shared_ptr<const engine::SceneTemplate>> platforms;
    // The preview visualize() made last.
    std::vector<engine::Ref<engine::GameObject>> generatedPlatforms;

    // Replaces the preview: one copy of each platform template as a child, in the middle of
    // its level (0.5, 1.5, 2.5 ... up), unturned.
    void visualize();
};

}  // namespace Kestrow::Pelloran::Level
