#pragma once

#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

// The run's score on the HUD: `text` shows the score's owner's ShownScore in decimal. It is
// read each frame before drawing: no event follows every change (a preset level's perfect
// bonus raises none, nor does the reset at a run's start, and "OnScoreIncrease" comes before
// the score moves).
class ScoreCounter : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> text;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Paint();

    // The value the text holds; none yet at first.
    int painted_ = std::numeric_limits<int>::min();
};

}  // namespace Kestrow::Pelloran::UI
