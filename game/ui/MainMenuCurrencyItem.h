#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran {

// A piece of the main menu shown only to players with currency: active exactly when the run
// controller's `currencyEnabled` is set. Checked whenever it becomes active, from its first
// start on.
class MainMenuCurrencyItem : public engine::Component {
  public:
    bool hasStarted = false;

    void Start() override;
    void OnEnable() override;

  private:
    void Apply();
};

}  // namespace Kestrow::Pelloran
