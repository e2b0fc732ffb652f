/*
 * Checks the path from the theme asset to the screen: hex texts become colours, the asset becomes
 * a list of themes, and the builder shows one of them. The first tests read the asset as it stands
 * and hold its palettes to rules such as readable white text and a theme for each level category.
 * The parameterized ones spoil one field of a copy and expect an error that names the place. The
 * last group loads the themes into a builder and chooses among them through handleTheme and
 * setTheme, where all loaded themes share one bar material.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/LevelSettings.h"
#include "game/themes/DesignerColor.h"
#include "game/themes/ThemeBuilder.h"
#include "game/themes/ThemeSettings.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestrow::Pelloran::Themes::ParseHexColor;
using Kestrow::Pelloran::Themes::Theme;
using Kestrow::Pelloran::Themes::ThemeBuilder;
using Kestrow::Pelloran::Themes::ThemeSettings;

// Contrast of white against a colour (sRGB), as the interface guidelines measure it.
float ContrastWithWhite(const glm::vec4& color) {
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light; near black the
    // curve is a straight line.
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const float luminance =
        0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
    // White has luminance 1, hence 1.05 on top. Black gives 1.05 / 0.05 = 21 and white itself
    // gives 1. The 4.5 asked for below means a luminance of at most about 0.183. Alpha plays no
    // part.
    return 1.05f / (luminance + 0.05f);
}

TEST(DesignerColorTest, HexTextsReadAsColoursAndAnythingElseDoesNot) {
    struct Case {
        const char* text;
        std::optional<glm::vec4> color;
    };
    // Six digits give an alpha of 1, eight carry their own: 80 is 128 / 255, and 33 is 51 / 255 =
    // 0.2. The texts with a sign have the right length and would pass a common number parser, so
    // each character has to be checked as a digit.
    const std::vector<Case> cases{
        {"#FFFFFF", glm::vec4(1.0f)},
        {"#000000", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
        {"#ff8000", glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
        {"#33669980", glm::vec4(0.2f, 0.4f, 0.6f, 128.0f / 255.0f)},
        {"FFFFFF", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FFFFFFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#+F0000", std::nullopt},
        {"#-10000", std::nullopt},
        {"", std::nullopt},
        {"red", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<glm::vec4> read = ParseHexColor(c.text);
        // An assertion, because the comparison below reads both optionals and may only do so when
        // they agree on having a value.
        ASSERT_EQ(read.has_value(), c.color.has_value());
        if (read) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ((*read)[i], (*c.color)[i]);
            }
        }
    }
}

class ThemeSettingsTest : public testsupport::EngineFixture {
  protected:
    // Reads the themes under the asset's usual name, so these tests also fail when a change to the
    // data breaks a rule.
    std::vector<Theme> LoadGameThemes() { return ThemeSettings::Load(engine(), "themes.json"); }
};

TEST_F(ThemeSettingsTest, TheFirstThemeIsTheDefaultDuskLook) {
    const std::vector<Theme> themes = LoadGameThemes();
    // The default look exists twice, in code and as the asset's first theme; a change to one has
    // to be made in the other.
    const Theme dusk = ThemeBuilder::DefaultTheme(engine());
    ASSERT_FALSE(themes.empty());
    const Theme& first = themes.front();
    EXPECT_EQ(first.name, dusk.name);
    EXPECT_EQ(first.ID, 0);
    const std::vector<std::pair<glm::vec4, glm::vec4>> pairs{
        {first.Color1, dusk.Color1},
        {first.Color2, dusk.Color2},
        {first.Color3, dusk.Color3},
        {first.fogColor, dusk.fogColor},
        {first.PlatformColor1, dusk.PlatformColor1},
        {first.PlatformColor2, dusk.PlatformColor2},
        {first.pedestalColor, dusk.pedestalColor},
        {first.scoreCounterColor, dusk.scoreCounterColor},
        {first.scoreCounterShadowColor, dusk.scoreCounterShadowColor},
        {first.levelCompleteColor, dusk.levelCompleteColor},
        {first.levelIncompleteColor, dusk.levelIncompleteColor}};
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        for (int i = 0; i < 4; ++i) {
            // Hex texts hold colours in steps of 1/255 while the code may hold any float, so a
            // difference of up to one step is rounding. The number in the message is the position
            // in the list above.
            EXPECT_NEAR(pairs[p].first[i], pairs[p].second[i], 1.0f / 255.0f) << "colour " << p;
        }
    }
}

TEST_F(ThemeSettingsTest, EveryLevelCategoryHasAThemeOfItsOwnWithReadableWhiteText) {
    const std::vector<Theme> themes = LoadGameThemes();
    const auto levels = Kestrow::Pelloran::Level::LevelSettings::FromAsset(
        engine::DesignerAsset::Load("levels.json"));
    std::set<int> used;
    for (const auto& category : levels->LevelCategories) {
        // The category's theme is an index into the list. The sign is checked first because the
        // cast below would turn a negative value into a huge one.
        ASSERT_GE(category.Theme, 0);
        ASSERT_LT(static_cast<std::size_t>(category.Theme), themes.size()) << category.Name;
        used.insert(category.Theme);
    }
    // A set drops duplicates, so equal sizes mean that no two categories share a theme.
    EXPECT_EQ(used.size(), levels->LevelCategories.size());

    std::set<std::string> names;
    // Six floats stand for a palette: the top of the sky and the second bar colour. They are kept
    // as vectors because a set needs an ordering, which glm::vec4 does not offer.
    std::set<std::vector<float>> skies;
    for (const Theme& theme : themes) {
        SCOPED_TRACE(theme.name);
        names.insert(theme.name);
        skies.insert({theme.Color1.r, theme.Color1.g, theme.Color1.b, theme.PlatformColor2.r,
                      theme.PlatformColor2.g, theme.PlatformColor2.b});
        // The score sits on the sky's top; level tiles carry their number in white.
        EXPECT_GE(ContrastWithWhite(theme.Color1), 4.5f);
        EXPECT_GE(ContrastWithWhite(theme.levelCompleteColor), 4.5f);
        EXPECT_GE(ContrastWithWhite(theme.levelIncompleteColor), 4.5f);
        // The contrast of the score is measured for white, so the score has to be white for that
        // check to mean anything.
        EXPECT_EQ(theme.scoreCounterColor, glm::vec4(1.0f));
        // Every theme builds its tower from the default planks, recoloured.
        EXPECT_EQ(theme.stackObjects, themes.front().stackObjects);
        // The same material object, not an equal one: switching themes recolours it in place, and
        // every bar that uses it follows.
        EXPECT_EQ(theme.platformMaterial, themes.front().platformMaterial);
    }
    EXPECT_EQ(names.size(), themes.size());
    EXPECT_EQ(skies.size(), themes.size()) << "each palette is its own";
}

// One way to break the asset: spoil edits a valid copy, and the message must then contain both
// place and fault.
struct ThemeErrorCase {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* place;
    const char* fault;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ThemeErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ThemeErrorTest : public testsupport::EngineFixture,
                       public ::testing::WithParamInterface<ThemeErrorCase> {};

TEST_P(ThemeErrorTest, AMalformedThemeNamesTheFileAndTheField) {
    const ThemeErrorCase& c = GetParam();
    // Starting from the real asset leaves the spoiled field as the single fault, so the error can
    // only be about that one.
    nlohmann::json json = engine::DesignerAsset::Load("themes.json").json();
    c.spoil(json);
    try {
        ThemeSettings::FromAsset(engine::DesignerAsset::FromJson(json, "themes.json"),
                                 ThemeBuilder::DefaultTheme(engine()));
        // FAIL records the failure and returns without throwing, so the handler below does not
        // swallow it.
        FAIL() << "loaded";
    } catch (const engine::AssetError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("themes.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

// Places count from zero and reach themes[4], so the asset needs at least five themes. SameIdTwice
// also relies on another theme already having ID 1. The case names become part of the test names
// and may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, ThemeErrorTest,
    ::testing::Values(
        ThemeErrorCase{"ShortHex", [](nlohmann::json& j) { j["themes"][1]["Color1"] = "#12345"; },
                       "themes[1]: field 'Color1'", "'#12345' is not a colour"},
        ThemeErrorCase{"ColourName",
                       [](nlohmann::json& j) { j["themes"][2]["levelCompleteColor"] = "teal"; },
                       "themes[2]: field 'levelCompleteColor'", "is not a colour"},
        ThemeErrorCase{"ColourAsList",
                       [](nlohmann::json& j) {
                           // The braces make a JSON array of three numbers, which is refused for
                           // its type before any colour is read.
                           j["themes"][0]["fogColor"] = {1, 1, 1};
                       },
                       "field 'fogColor'", "expected a text"},
        ThemeErrorCase{"MissingColour",
                       [](nlohmann::json& j) { j["themes"][3].erase("levelIncompleteColor"); },
                       "themes[3]: field 'levelIncompleteColor'", "missing"},
        ThemeErrorCase{"MissingPedestal",
                       [](nlohmann::json& j) { j["themes"][4].erase("pedestalColor"); },
                       "themes[4]: field 'pedestalColor'", "missing"},
        ThemeErrorCase{"SameIdTwice", [](nlohmann::json& j) { j["themes"][4]["ID"] = 1; },
                       "themes[4]: field 'ID'", "used twice"},
        ThemeErrorCase{"NegativeId", [](nlohmann::json& j) { j["themes"][2]["ID"] = -1; },
                       "themes[2]: field 'ID'", "must be from 0 to"},
        ThemeErrorCase{"IdAsText", [](nlohmann::json& j) { j["themes"][2]["ID"] = "NaN"; },
                       "themes[2]: field 'ID'", "expected a whole number"},
        ThemeErrorCase{"NoName", [](nlohmann::json& j) { j["themes"][0]["name"] = ""; },
                       "field 'name'", "a theme needs a name"},
        ThemeErrorCase{"NoThemes", [](nlohmann::json& j) { j["themes"] = nlohmann::json::array(); },
                       "field 'themes'", "at least one theme"}),
    [](const ::testing::TestParamInfo<ThemeErrorCase>& param) { return param.param.name; });

// --- Choosing the theme from a character ----------------------------------------------------

class HandleThemeTest : public testsupport::EngineFixture {
  protected:
    // The themes are in the list before the first frame runs, so the builder starts up with
    // something to show.
    HandleThemeTest() {
        builder = &engine::CreateGameObject("Themes").AddComponent<ThemeBuilder>();
        builder->themes = ThemeSettings::Load(engine(), "themes.json");
        Frame();
    }

    // Reads the first theme's material whatever theme is showing, which works because all loaded
    // themes share it. It must not be called once the list is empty.
    glm::vec4 BarTop() const {
        return builder->themes.front().platformMaterial->GetColor("_Color1");
    }

    ThemeBuilder* builder = nullptr;
};

// Until there is a character catalogue every character is the default one, of category 0:
// whatever theme is showing, the character's theme is the first.
TEST_F(HandleThemeTest, WithoutACharacterCatalogueTheThemeFallsBackToTheFirst) {
    struct Case {
        const char* name;
        bool doTheme;
        const void* specific;
    };
    const int specificCharacter = 7;
    for (const Case c : {Case{"theme, no character", true, nullptr},
                         Case{"theme, a character", true, &specificCharacter},
                         Case{"character only", false, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Starts from a theme other than the first, since a fallback to index 0 would otherwise be
        // invisible.
        builder->setTheme(3);
        const glm::vec4 before = BarTop();
        ASSERT_EQ(before, builder->themes[3].PlatformColor1);

        builder->handleTheme(true, c.doTheme, c.specific);
        // The index goes back to 0 in every case, even when only the character is asked for; the
        // flag decides just whether the bars are recoloured, as the next check shows.
        EXPECT_EQ(builder->getTheme(), 0);
        EXPECT_EQ(BarTop(), c.doTheme ? builder->themes[0].PlatformColor1 : before)
            << "the change is made in the sequence's first step, within the call";
        Frame();
        EXPECT_EQ(builder->runningSequenceCount(), 0u) << "one frame later it is over";
    }
}

TEST_F(HandleThemeTest, WithNoThemesThereIsNothingToShow) {
    // With the list empty the index stays at 0 although nothing stands there, so the active theme
    // has to be an empty one.
    builder->themes.clear();
    builder->handleTheme(false, true, nullptr);
    EXPECT_EQ(builder->getTheme(), 0);
    EXPECT_TRUE(builder->getActiveTheme().stackObjects.empty());
}

TEST_F(HandleThemeTest, ATestThemeIsShownWhateverTheIndex) {
    // A copy of a loaded theme shares its material, so the test theme's colour can be read back
    // through BarTop.
    Theme test = builder->themes[2];
    test.name = "Test";
    test.PlatformColor1 = {0.1f, 0.2f, 0.3f, 1.0f};
    builder->testTheme = test;
    builder->handleTheme(false, true, nullptr);
    EXPECT_EQ(builder->getActiveTheme().name, "Test");
    EXPECT_EQ(BarTop(), test.PlatformColor1);
}

TEST_F(HandleThemeTest, TintedGraphicsTakeTheAccentAndKeepTheirAlpha) {
    auto& plain = engine::CreateGameObject("Tinted").AddComponent<engine::ui::Image>();
    plain.SetColor({1.0f, 1.0f, 1.0f, 0.4f});
    auto& gone = engine::CreateGameObject("Gone").AddComponent<engine::ui::Image>();
    // One live graphic, one about to be destroyed and one empty reference: setTheme has to pass
    // over the last two and still tint the first.
    builder->uiColor = {engine::Ref<engine::ui::Graphic>(&plain),
                        engine::Ref<engine::ui::Graphic>(&gone),
                        engine::Ref<engine::ui::Graphic>()};
    engine::Destroy(gone.gameObject());
    // The frame lets the destruction finish, so the list holds a reference to an object that is
    // gone when the theme is set.
    Frame();
    builder->setTheme(2);
    const glm::vec4 accent = builder->themes[2].levelCompleteColor;
    // Red, green and blue come from the theme's levelCompleteColor, while the alpha stays at the
    // graphic's own 0.4.
    EXPECT_EQ(plain.color(), glm::vec4(glm::vec3(accent), 0.4f));
}

}  // namespace
