/*
 * Checks that menu colours stay legible, using MenuStyle's contrast ratio as the one measure. The
 * first test pins that measure to known values, and the later ones rely on it to judge the default
 * style, the darkening of single colours and the styles built from themes.json. Only the theme
 * test runs on the engine fixture, because loading the themes takes an engine.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/themes/ThemeSettings.h"
#include "game/ui/MenuStyle.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

TEST(MenuStyleContrast, MeasuresTheRatioOfLuminances) {
    struct Case {
        glm::vec4 a;
        glm::vec4 b;
        float ratio;
    };
    // The black and white pair appears in both orders because the ratio must not depend on which
    // colour is the ink. Its 21 is 1.05 / 0.05, and the grey rows are 1.05 / 0.264 and 0.264 /
    // 0.05.
    const std::vector<Case> cases{
        {kWhite, kBlack, 21.0f},
        {kBlack, kWhite, 21.0f},
        {kWhite, kWhite, 1.0f},
        // Mid grey (sRGB 0.5 is linear 0.214) against white and black.
        {{0.5f, 0.5f, 0.5f, 1.0f}, kWhite, 3.98f},
        {{0.5f, 0.5f, 0.5f, 1.0f}, kBlack, 5.28f},
    };
    for (const Case& tried : cases) {
        EXPECT_NEAR(MenuStyle::ContrastRatio(tried.a, tried.b), tried.ratio, 0.02f);
    }
}

TEST(MenuStyleContrast, DefaultPairsReadWell) {
    const MenuStyle style = MenuStyle::Default();
    struct Pair {
        const char* what;
        glm::vec4 ink;
        glm::vec4 ground;
        float at;
    };
    const std::vector<Pair> pairs{
        {"white on the accent", style.accentInk, style.accent, MenuStyle::kMinContrast},
        {"ink on a card", style.panelInk, style.panel, MenuStyle::kMinContrast},
        {"soft ink on a card", style.panelInkSoft, style.panel, MenuStyle::kMinContrast},
        {"ink on a quiet button", style.panelInk, style.well, MenuStyle::kMinContrast},
        {"ink on gold", style.panelInk, style.gold, MenuStyle::kMinContrast},
        {"the title on its outline", style.titleInk, style.titleShadow, MenuStyle::kMinContrast},
        {"a star on a card", style.star, style.panel, MenuStyle::kMinIconContrast},
    };
    for (const Pair& pair : pairs) {
        EXPECT_GE(MenuStyle::ContrastRatio(pair.ink, pair.ground), pair.at) << pair.what;
    }
}

// Whatever colours a theme brings, its accent carries white text: light, dark and saturated
// bar colours alike.
TEST(MenuStyleContrast, DeepeningReachesTheRatioFromAnyColour) {
    // White is the hardest start, as its ratio against white text is 1. Black already stands at 21
    // and has nothing left to darken.
    const std::vector<glm::vec4> colours{kWhite,
                                         {1.0f, 1.0f, 0.0f, 1.0f},
                                         {0.93f, 0.45f, 0.36f, 1.0f},
                                         {0.2f, 0.8f, 0.9f, 1.0f},
                                         kBlack};
    for (const glm::vec4& colour : colours) {
        const glm::vec4 deepened =
            MenuStyle::DeepenForContrast(colour, kWhite, MenuStyle::kMinContrast);
        EXPECT_GE(MenuStyle::ContrastRatio(deepened, kWhite), MenuStyle::kMinContrast);
        // Meeting the ratio is not enough: the colour must get there by darkening, so red may stay
        // or fall but not rise.
        EXPECT_LE(deepened.r, colour.r);
    }
}

class MenuStyleThemes : public testsupport::EngineFixture {};

TEST_F(MenuStyleThemes, EveryThemeGivesAReadableAccent) {
    const std::vector<Themes::Theme> themes = Themes::ThemeSettings::Load(engine(), "themes.json");
    // An empty list would let the loop below pass without checking a single theme.
    ASSERT_FALSE(themes.empty());
    for (const Themes::Theme& theme : themes) {
        const MenuStyle style = MenuStyle::FromTheme(theme);
        EXPECT_GE(MenuStyle::ContrastRatio(style.accentInk, style.accent), MenuStyle::kMinContrast)
            << theme.name;
        EXPECT_GE(MenuStyle::ContrastRatio(style.titleInk, style.titleShadow),
                  MenuStyle::kMinContrast)
            << theme.name;
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
