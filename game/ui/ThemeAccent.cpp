/*
 * Gathers the graphics painted in an accent colour, then repaints them when the theme index
 * changes. Collect has to run while they still wear the given accent, because colour is all it
 * matches on. It stores a shade with each graphic, and LateUpdate multiplies the new accent by
 * that shade.
 */
#include "game/ui/ThemeAccent.h"

#include <cmath>
#include <cstddef>

#include "game/themes/ThemeBuilder.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrow::Pelloran::UI {
namespace {

// Colours built from the same constants match to well within this.
constexpr float kSameColour = 1.0e-4f;

// Alpha is left out, so a translucent graphic still matches.
bool Same(const glm::vec4& a, const glm::vec4& b) {
    return std::abs(a.r - b.r) < kSameColour && std::abs(a.g - b.g) < kSameColour &&
           std::abs(a.b - b.b) < kSameColour;
}

glm::vec4 Shaded(const glm::vec4& colour, float shade) {
    return {colour.r * shade, colour.g * shade, colour.b * shade, colour.a};
}

}  // namespace

// Walks the tree with its own stack, `root` included, and appends to what earlier calls found.
void ThemeAccent::Collect(engine::GameObject& root, const glm::vec4& accent, float lipShade) {
    std::vector<engine::GameObject*> open{&root};
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        for (const auto& child : object->children()) {
            open.push_back(child.get());
        }
        for (engine::ui::Graphic* graphic : object->GetComponents<engine::ui::Graphic>()) {
            if (Same(graphic->color(), accent)) {
                accented.push_back({graphic, 1.0f});
            } else if (Same(graphic->color(), Shaded(accent, lipShade))) {
                accented.push_back({graphic, lipShade});
            }
        }
    }
}

// An index outside the theme list is not remembered, so painting waits until it becomes valid.
// Graphics collected after a paint keep their colour until the next change.
void ThemeAccent::LateUpdate() {
    const Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get();
    if (builder == nullptr || builder->currentThemeIdx == shownTheme_ ||
        builder->currentThemeIdx < 0 ||
        static_cast<std::size_t>(builder->currentThemeIdx) >= builder->themes.size()) {
        return;
    }
    shownTheme_ = builder->currentThemeIdx;
    const glm::vec4 accent = MenuStyle::FromTheme(builder->getActiveTheme()).accent;
    for (const Accented& entry : accented) {
        if (engine::ui::Graphic* graphic = entry.graphic.get()) {
            // Each graphic keeps its own alpha; only its red, green and blue follow the theme.
            const float alpha = graphic->color().a;
            glm::vec4 colour = Shaded(accent, entry.shade);
            colour.a = alpha;
            graphic->SetColor(colour);
        }
    }
}

}  // namespace Kestrow::Pelloran::UI
