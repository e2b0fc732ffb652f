#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Menu {

class MenuFront;

// The front screen's play control. The run is started by the game's own main menu; this
// component keeps its designer wiring and does nothing when pressed.
class MenuPlay : public engine::Component {
  public:
    void OnPlayButton() {}

    bool CloseAndReopenMenu = true;
    engine::Ref<MenuFront> menu;
};

}  // namespace Kestrow::Framework::Menu
