#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// The settings' language control: shows the current language by its own name ("Deutsch")
// and, pressed, switches to the next language of the tables (after the last, English again),
// remembered as the player's choice.
class LanguageCycle : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> label;

    void OnEnable() override;
    void OnDisable() override;

    void Next();

  private:
    void Show();

    engine::CallbackList<>::Id listener_ = 0;
};

}  // namespace Kestrow::Pelloran::UI
