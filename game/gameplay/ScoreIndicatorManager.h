#pragma once

#include <functional>

#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Gameplay {

class ScoreIndicator;

// Keeps the score markers' fixed goal: the count it stands at, and its step (the progression's
// point count, 50 while the progression is off). After a run that really ended, the goal comes
// back to its first step.
class ScoreIndicatorManager : public Framework::Utility::Singleton<ScoreIndicatorManager> {
  public:
    // The goal's first step when no progression answers.
    static constexpr int kDefaultPointCount = 50;

    int ActivePointCount = kDefaultPointCount;
    engine::Ref<ScoreIndicator> reusableIndicator;
    // Whether a screen covers the run now (the main menu, the level select, the character
    // menus). The scene knows the screens and sets it; game logic never looks at a screen.
    std::function<bool()> menusCover;

    void Start() override;

    int PointCount() const;
    // Called by the run controller once a run has been cleared away.
    void OnEnd();

    // Whether the scene's manager says a screen covers the run; false without one.
    static bool MenusCoverTheRun();
};

}  // namespace Kestrow::Pelloran::Gameplay
