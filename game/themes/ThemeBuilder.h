#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/themes/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Kestrow::Pelloran::Themes {

// Applies a theme to the scene (sky, fog, the platforms', the pedestal's and the score's
// colours) and hands the spawner the theme's platform templates. Scenery, characters and theme
// unlocks come with the character catalogue.
class ThemeBuilder : public engine::Component {
  public:
    static inline engine::Ref<ThemeBuilder> instance;
    static constexpr std::string_view kThemeNumberMarker = "{X}";

    std::vector<Theme> themes;
    // When set, always shown instead of the indexed theme (a development aid).
    std::optional<Theme> testTheme;
    int currentThemeIdx = 0;
    std::shared_ptr<const engine::SceneTemplate> lastBlock;
    engine::Ref<engine::ui::Text> scoreCounter;
    // The material of the block the tower stands on ("_Color" takes pedestalColor); none
    // leaves the scene's own.
    std::shared_ptr<engine::render::Material> pedestalMaterial;
    // Interface graphics in the theme's accent (levelCompleteColor); each keeps its own alpha.
    std::vector<engine::Ref<engine::ui::Graphic>> uiColor;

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
    // The current theme's colours on the score, the sky, the fog, the platforms and the
    // pedestal; where
    // nothing is drawn (headless) only the materials and texts change.
    void ApplyLook() const;
    // Chooses the theme of a character's category and schedules the change (the theme, the
    // character, or both). `specific` is the character to place; until the character
    // catalogue exists every character is the default one, of category 0, so the theme falls
    // back to the first.
    void handleTheme(bool doChar, bool doTheme, const void* specific);
    // Applies the current theme (testTheme when set) and places the character in the first
    // step of a timed sequence, so a change asked for during a frame shows within it.
    void changeTheme(bool doChar, bool doTheme, const void* specificChar);
    // Placing a chosen character comes with the character catalogue; until then the scene's
    // default character stays.
    void setCharacter();
    int getTheme() const { return currentThemeIdx; }
    const Theme& getActiveTheme() const;
    std::shared_ptr<const engine::SceneTemplate> getRandomThemeBlock();
    std::shared_ptr<const engine::SceneTemplate> getDirectionBlock(int dir) const;
    bool HasDirectionBlocks() const;

  private:
    engine::Sequence setThemeAndCharacter(bool doChar, bool doTheme);
};

}  // namespace Kestrow::Pelloran::Themes
