/*
 * Checks how the theme builder numbers themes in text keys, builds the default bars, spreads a
 * theme's colours over sky, fog, bars, score and pedestal, and picks blocks. Each test fills the
 * builder's public theme list itself and mostly works through setTheme, which checks the index and
 * applies the look. The current index and the last block drawn are open state as well, and some
 * tests write them directly to reach cases the methods would not produce.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/level/BarGeometry.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestrow::Pelloran::Themes::Theme;
using Kestrow::Pelloran::Themes::ThemeBuilder;

class ThemeBuilderTest : public testsupport::EngineFixture {
  protected:
    // The builder comes without themes, and its game object owns it, so the reference holds as
    // long as that object lives.
    ThemeBuilder& AddBuilder() {
        return engine().CreateGameObject("Themes").AddComponent<ThemeBuilder>();
    }
};

TEST_F(ThemeBuilderTest, ThemeStringNumbersTheCurrentThemeFromOne) {
    // This has to come before AddBuilder: the static call looks for a live builder and counts as
    // the first theme when there is none.
    EXPECT_EQ(ThemeBuilder::ThemeString("theme{X}Cheer"), "theme1Cheer") << "without a builder";
    ThemeBuilder& builder = AddBuilder();
    struct Case {
        int themeIdx;
        const char* in;
        const char* out;
    };
    // The index is shown plus one, so 9 gives 10, put in at every {X}. A placeholder without its
    // closing brace, a text without one and an empty text come back unchanged.
    for (const Case c : {Case{0, "theme{X}Cheer", "theme1Cheer"},
                         Case{2, "theme{X}Death", "theme3Death"}, Case{9, "{X}and{X}", "10and10"},
                         Case{4, "Perfect", "Perfect"}, Case{1, "{X", "{X"}, Case{1, "", ""}}) {
        SCOPED_TRACE(c.in);
        builder.currentThemeIdx = c.themeIdx;
        EXPECT_EQ(ThemeBuilder::ThemeString(c.in), c.out);
    }
}

TEST_F(ThemeBuilderTest, TheDefaultThemesBarsAreKinematicBoxesWithAPlatform) {
    const Theme theme = ThemeBuilder::DefaultTheme(engine());
    ASSERT_EQ(theme.stackObjects.size(), 2u);
    for (const auto& tmpl : theme.stackObjects) {
        // The checks run on an instance rather than on the template, so the components also have
        // to survive the copying that the game relies on.
        engine::GameObject& bar = engine::Instantiate(*tmpl);
        ASSERT_NE(bar.GetComponent<Kestrow::Pelloran::Level::Platform>(), nullptr);
        const auto* box = bar.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), Kestrow::Pelloran::Level::BarGeometry::Size());
        const auto* body = bar.GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // A kinematic body is moved by code alone; gravity and collisions would otherwise push the
        // swinging bars.
        EXPECT_TRUE(body->isKinematic());
    }
}

TEST_F(ThemeBuilderTest, TheThemeColoursTheSkyTheFogTheBarsAndTheScore) {
    engine::render::RenderWorld& world = engine::render::RenderWorld::Install(engine(), nullptr);
    ThemeBuilder& builder = AddBuilder();
    Theme dusk = ThemeBuilder::DefaultTheme(engine());
    Theme night = dusk;
    night.name = "Night";
    night.Color1 = {0.05f, 0.05f, 0.20f, 1.0f};
    night.Color3 = {0.20f, 0.10f, 0.30f, 1.0f};
    night.fogColor = {0.18f, 0.10f, 0.28f, 1.0f};
    night.PlatformColor1 = {0.70f, 0.80f, 1.00f, 1.0f};
    night.PlatformColor2 = {0.30f, 0.35f, 0.70f, 1.0f};
    night.scoreCounterColor = {1.0f, 0.9f, 0.5f, 1.0f};
    night.scoreCounterShadowColor = {0.0f, 0.0f, 0.1f, 0.6f};
    // Copying the theme copied only the pointer to the material. Without one of its own, colouring
    // the night would repaint the dusk's bars too.
    night.platformMaterial = std::make_shared<engine::render::Material>(*dusk.platformMaterial);
    night.pedestalColor = {0.10f, 0.10f, 0.25f, 1.0f};
    builder.themes = {dusk, night};
    engine::ui::Text& score = engine::CreateGameObject("Score").AddComponent<engine::ui::Text>();
    // The shadow starts fully transparent, so the shadow colour read back below must have come
    // from the theme.
    score.SetShadow({0.0f, -8.0f}, glm::vec4(0.0f));
    builder.scoreCounter = &score;
    builder.pedestalMaterial = std::make_shared<engine::render::Material>(
        std::string(engine::render::Material::kStandard));
    Frame();

    for (const Theme& theme : builder.themes) {
        SCOPED_TRACE(theme.name);
        // The index follows the order in which the themes were put in the list. The night comes
        // second and differs from the dusk, so a colour that is set once and never replaced fails
        // in that round.
        builder.setTheme(theme.name == "Night" ? 1 : 0);
        const engine::render::RenderSettings& look = world.settings();
        EXPECT_EQ(look.SkyTop(), theme.Color1);
        EXPECT_EQ(look.SkyBottom(), theme.Color3);
        EXPECT_EQ(look.fogColor, theme.fogColor);
        EXPECT_EQ(theme.platformMaterial->GetColor("_Color1"), theme.PlatformColor1);
        EXPECT_EQ(theme.platformMaterial->GetColor("_Color2"), theme.PlatformColor2);
        EXPECT_EQ(score.color(), theme.scoreCounterColor);
        EXPECT_EQ(score.shadowColor(), theme.scoreCounterShadowColor);
        // The score stands on open sky: it gets a rim in the shadow colour even without one.
        EXPECT_GT(score.outlineWidth(), 0.0f);
        EXPECT_EQ(score.outlineColor(), theme.scoreCounterShadowColor);
        EXPECT_EQ(builder.pedestalMaterial->GetColor("_Color"), theme.pedestalColor);
    }
}

TEST_F(ThemeBuilderTest, RandomBlocksAvoidRepeatingTheLastOne) {
    // A fixed seed makes the number of repeats the same in every run.
    engine::Random::InitState(11);
    ThemeBuilder& builder = AddBuilder();
    builder.themes.push_back(ThemeBuilder::DefaultTheme(engine()));
    // Of two models, a plain draw repeats half the time; drawing again up to five times
    // leaves a repeat only when all five draws hit the last one (1 in 32).
    constexpr int kDraws = 320;
    int repeats = 0;
    auto previous = builder.getRandomThemeBlock();
    for (int i = 0; i < kDraws; ++i) {
        auto next = builder.getRandomThemeBlock();
        repeats += next == previous ? 1 : 0;
        EXPECT_EQ(builder.lastBlock, next);
        previous = next;
    }
    // About 320 / 32 = 10 repeats are expected and the limit is 40, while plain draws would give
    // about 160.
    EXPECT_LT(repeats, kDraws / 8);

    builder.themes.front().stackObjects.resize(1);
    // The draws above left a block remembered; it is cleared so that the check for null below
    // tells whether the single draw stored one.
    builder.lastBlock.reset();
    EXPECT_EQ(builder.getRandomThemeBlock(), builder.themes.front().stackObjects.front());
    EXPECT_EQ(builder.lastBlock, nullptr) << "a single model is not remembered";
}

TEST_F(ThemeBuilderTest, DirectionBlocksNeedBothSides) {
    ThemeBuilder& builder = AddBuilder();
    builder.themes.push_back(ThemeBuilder::DefaultTheme(engine()));
    Theme& theme = builder.themes.front();
    EXPECT_FALSE(builder.HasDirectionBlocks());
    // Two different models go to the two sides, so a mix-up of left and right shows. -1 asks for
    // the left and 1 for the right.
    theme.leftStackObjects.push_back(theme.stackObjects[0]);
    EXPECT_FALSE(builder.HasDirectionBlocks());
    theme.rightStackObjects.push_back(theme.stackObjects[1]);
    EXPECT_TRUE(builder.HasDirectionBlocks());
    EXPECT_EQ(builder.getDirectionBlock(-1), theme.stackObjects[0]);
    EXPECT_EQ(builder.getDirectionBlock(1), theme.stackObjects[1]);
}

TEST_F(ThemeBuilderTest, AnUnknownThemeIsRefused) {
    ThemeBuilder& builder = AddBuilder();
    builder.themes.push_back(ThemeBuilder::DefaultTheme(engine()));
    // Only index 0 exists, so the call must leave the current theme as it was.
    builder.setTheme(3);
    EXPECT_EQ(builder.getTheme(), 0);
    // Writing the field goes around the check in setTheme, which is how an index beyond the list
    // can reach the getters. They must answer with an empty theme and a null block.
    builder.currentThemeIdx = 5;
    EXPECT_TRUE(builder.getActiveTheme().stackObjects.empty()) << "an empty theme, not a crash";
    EXPECT_EQ(builder.getRandomThemeBlock(), nullptr);
}

}  // namespace
