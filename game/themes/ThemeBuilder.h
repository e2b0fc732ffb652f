#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/themes/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Engine;
}

namespace Kestrow::Pelloran::Themes {

// Applies a theme to the scene (sky, fog, the platforms' and the score's colours) and hands
// the spawner the theme's platform templates. Scenery, characters and theme unlocks come with
// the character catalogue.
class ThemeBuilder : public engine::Component {
  public:
    static inline engine::Ref<ThemeBuilder> instance;
    static constexpr std::string_view kThemeNumberMarker = "{X}";

    std::vector<Theme> themes;
    int currentThemeIdx = 0;
    std::shared_ptr<const engine::SceneTemplate> lastBlock;
    engine::Ref<engine::ui::Text> scoreCounter;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // `str` with every "{X}" replaced by the current theme's number (index + 1); theme 1
    // without a builder.
    static std::string ThemeString(std::string_view str);

    // The default theme: two bar templates ("DefaultBar1", "DefaultBar2") registered on the
    // engine, and its colours.
    static Theme DefaultTheme(engine::Engine& engine);

    // Chooses the theme and applies its look.
    void setTheme(int themeIdx);
    // The current theme's colours on the score, the sky, the fog and the platforms; where
    // nothing is drawn (headless) only the materials and texts change.
    void ApplyLook() const;
    // Placing a chosen character comes with the character catalogue; until then the scene's
    // default character stays.
    void setCharacter() {}
    int getTheme() const { return currentThemeIdx; }
    const Theme& getActiveTheme() const;
    std::shared_ptr<const engine::SceneTemplate> getRandomThemeBlock();
    std::shared_ptr<const engine::SceneTemplate> getDirectionBlock(int dir) const;
    bool HasDirectionBlocks() const;
};

}  // namespace Kestrow::Pelloran::Themes
