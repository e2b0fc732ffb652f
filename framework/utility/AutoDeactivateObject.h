#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Framework::Utility {

// Puts its object away a set time after each activation: a pooled effect or a pop-up that
// must not linger. Deactivated early, it stays inactive and forgets the pending call.
class AutoDeactivateObject : public engine::Component {
  public:
    static constexpr const char* kDeactivateCall = "Deactivate";

    float activateAfterSeconds = 0.0f;  // seconds of scaled time

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Kestrow::Framework::Utility

namespace Kestrow::Framework {
// The older scenes name it from the framework's root; it is the same component.
using AutoDeactivateObject = Utility::AutoDeactivateObject;
}  // namespace Kestrow::Framework
