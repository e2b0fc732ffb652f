#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Graphic;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// One accent colour per theme: whenever the theme builder's current theme changes (a level
// page shows its category's theme, a run starts in another), every accented graphic of the
// menus takes that theme's accent (MenuStyle::FromTheme), each times its own shade (a
// button's lip is a darker accent). With no theme builder the accents stay as built.
class ThemeAccent : public engine::Component {
  public:
    struct Accented {
        engine::Ref<engine::ui::Graphic> graphic;
        float shade = 1.0f;
    };

    std::vector<Accented> accented;

    void LateUpdate() override;

    // Every graphic under `root` painted in `accent`, or in `accent` times `lipShade`.
    void Collect(engine::GameObject& root, const glm::vec4& accent, float lipShade);

  private:
    int shownTheme_ = -1;
};

}  // namespace Kestrow::Pelloran::UI
