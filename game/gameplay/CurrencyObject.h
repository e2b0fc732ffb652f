#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/physics/Collider.h"

namespace Kestrow::Pelloran::Gameplay {

// The currency pickup the spawner places on some platforms.
class CurrencyObject : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ps;  // particle effect, detached and played when taken
    bool once = false;
    bool visible = true;
    bool wasVisible = true;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Kestrow::Pelloran::Gameplay
