#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// The main menu's way into today's tower: it shows the tower's date and the best on it, read
// again whenever the menu opens (a daily run may just have raised it, or midnight passed),
// and its press closes the menu and starts the tower.
class DailyTowerButton : public engine::Component {
  public:
    // Designer fields.
    engine::Ref<engine::ui::Text> dateText;
    engine::Ref<engine::ui::Text> bestText;

    void Start() override;
    void OnEnable() override;

    void Refresh();
    void Press();

  private:
    void OnMenuOpened(const void* sender, const Framework::Events::GameEventArgs& args);

    Framework::Events::EventSubscription menuOpened_;
};

}  // namespace Kestrow::Pelloran::UI
