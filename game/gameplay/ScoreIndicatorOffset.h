#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// Stacks the floating labels of markers passed together: each label that comes up while
// others show stands staticHeight (reference pixels, downward) below the last, and its slot
// is given back when it goes. `offset` pushes a label aside while something else needs its
// place (the progression's bar).
class ScoreIndicatorOffset : public engine::Component {
  public:
    // The shared stack: the sum of the slots taken by the labels showing now.
    static inline float staticOffset = 0.0f;

    float offset = 0.0f;
    float startHeight = 0.0f;
    float staticHeight = -160.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves the label by `value` from its stacked place, now if it shows.
    void SetOffset(float value);

  private:
    float Height() const;
    void SetHeight(float height);

    // The stack's height when this label came up.
    float slot_ = 0.0f;
    bool stacked_ = false;
};

}  // namespace Kestrow::Pelloran::Gameplay
