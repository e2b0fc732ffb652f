#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran {

// A piece of the main menu that belongs to one cohort: shown exactly when the run
// controller's `challengesEnabled` equals `enableIfChallengesEnabled` (the challenge panel,
// or what stands in its place for players without challenges). Checked whenever it becomes
// active, from its first start on.
class MainMenuChallengeItem : public engine::Component {
  public:
    bool enableIfChallengesEnabled = true;
    bool hasStarted = false;

    void Start() override;
    void OnEnable() override;

  private:
    void Apply();
};

}  // namespace Kestrow::Pelloran
