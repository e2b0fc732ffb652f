#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// A pooled effect's own timer: it puts the effect away (deactivates it) once its show is
// over; a new show re-arms it.
class PooledEffect : public engine::Component {
  public:
    void Arm(float seconds);

    static constexpr const char* kPutAwayCall = "PutAway";
};

}  // namespace Kestrow::Pelloran::Gameplay
