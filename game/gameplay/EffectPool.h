#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Gameplay {

// The two ways the character's effects are reused instead of built per landing. The copies
// survive scene changes and live as long as the program; their slots are the caller's.
//
// Single: one copy. The first show makes it where asked; every show moves and turns it
// there, activates it and puts it away kSingleSeconds later (a new show re-arms that).
//
// Alternating: two copies used in turn, so a quick second show does not cut the first short.
// The first use of each makes it; every later use rewinds its tweens, moves and turns it,
// activates it and restarts its tween animations; it is put away kAlternatingSeconds later.
class EffectPool {
  public:
    static constexpr float kSingleSeconds = 3.0f;
    static constexpr float kAlternatingSeconds = 1.5f;
    // Where copies are made before their first real show: far out of view.
    static constexpr glm::vec3 kParked{99999.0f, 99999.0f, 99999.0f};

    struct Alternating {
        std::array<engine::Ref<engine::GameObject>, 2> copies;
        std::size_t next = 0;
    };

    static engine::GameObject& ShowSingle(engine::Ref<engine::GameObject>& copy,
                                          const engine::SceneTemplate& effect, glm::vec3 position,
                                          const glm::quat& rotation);
    static engine::GameObject& ShowAlternating(Alternating& pool,
                                               const engine::SceneTemplate& effect,
                                               glm::vec3 position, const glm::quat& rotation);
};

}  // namespace Kestrow::Pelloran::Gameplay
