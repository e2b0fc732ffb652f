#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Menu {

class MenuHighScore;

// A piece of the high-score screen's texts that finds its screen through the screen
// manager when it becomes active (it does not create a manager for the search).
class MenuHighScoreText : public engine::Component {
  public:
    void OnEnable() override;

    engine::Ref<MenuHighScore> menu;
};

}  // namespace Kestrow::Framework::Menu
