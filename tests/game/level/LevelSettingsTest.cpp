/*
 * Checks how level settings are read from JSON, how the fireball's templates are built from them,
 * and whether the game's own levels.json follows its design rules. The loader tests start from one
 * small valid asset: one test reads it as it stands, and the parameterized suite spoils a single
 * value per case and looks for the file, the place and the fault in the error. The template tests
 * pass the same asset's fireball section to Register and inspect instances of the result. The last
 * tests load the real asset and reduce each level to a few difficulty numbers, which are compared
 * from one level to the next.
 */
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/FireballTemplates.h"
#include "game/level/GameMode.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSettings.h"
#include "game/level/Platform.h"
#include "game/themes/DesignerColor.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestrow::Pelloran::Gameplay::GameMode;
using Kestrow::Pelloran::Level::FireballTemplates;
using Kestrow::Pelloran::Level::LevelCategory;
using Kestrow::Pelloran::Level::LevelData;
using Kestrow::Pelloran::Level::LevelSettings;

// One category of one two-platform level: the smallest asset the loader accepts.
nlohmann::json Minimal() {
    // Valid as it stands, so a case that changes one value can fail only for that value. The first
    // platform has an interval of 0, which only the first may have, and leaves out "property" to
    // exercise the default. The fireball sits in the middle because a level may not end on one.
    // Speeds and intervals all differ, so values read from the wrong platform would show.
    return nlohmann::json::parse(R"({
        "slowTimeScale": 0.5,
        "fastTimeScale": 1.5,
        "fireball": {"hotColor": "#FFD54A", "coreColor": "#E8452C", "flameColor": "#FF8A1F"},
        "LevelCategories": [
            {"Name": "Fireball", "ID": 0, "Mode": "Fireball", "Theme": 4, "Levels": [
                {"platforms": [
                    {"speed": 90, "interval": 0, "direction": "Left"},
                    {"speed": 250, "interval": 0.6, "direction": "Right", "property": "Fireball"},
                    {"speed": 120.5, "interval": 1.25, "direction": "Right", "property": "Default"}
                ]}
            ]}
        ]
    })");
}

// The name given here stands in for a file on disk. The error tests search the message for it, so
// it has to stay "levels.json".
std::shared_ptr<LevelSettings> Read(const nlohmann::json& json) {
    return LevelSettings::FromAsset(engine::DesignerAsset::FromJson(json, "levels.json"));
}

TEST(LevelSettingsTest, EveryFieldOfTheAssetReachesItsPlace) {
    const auto settings = Read(Minimal());
    EXPECT_FLOAT_EQ(settings->slowTimeScale, 0.5f);
    EXPECT_FLOAT_EQ(settings->fastTimeScale, 1.5f);
    // Asserted rather than expected, as the next line indexes the list; the same goes for the
    // levels and platforms below.
    ASSERT_EQ(settings->LevelCategories.size(), 1u);
    const LevelCategory& category = settings->LevelCategories[0];
    EXPECT_EQ(category.Name, "Fireball");
    EXPECT_EQ(category.ID, 0);
    EXPECT_EQ(category.Mode, GameMode::Fireball);
    EXPECT_EQ(category.Theme, 4);
    ASSERT_EQ(category.Levels.size(), 1u);
    const std::vector<LevelData::PlatformData>& platforms = category.Levels[0].platforms;
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_FLOAT_EQ(platforms[1].speed, 250.0f);
    EXPECT_FLOAT_EQ(platforms[1].interval, 0.6f);
    EXPECT_EQ(platforms[1].direction, LevelData::Direction::Right);
    EXPECT_EQ(platforms[1].property, LevelData::PlatformProperty::Fireball);
    EXPECT_FLOAT_EQ(platforms[2].speed, 120.5f);
    EXPECT_EQ(platforms[0].direction, LevelData::Direction::Left);
    EXPECT_EQ(platforms[0].property, LevelData::PlatformProperty::Default) << "by default";
    EXPECT_EQ(settings->fireball, nullptr) << "templates come with Load";
}

// A malformed value stops the load with the file, the place and the fault named.
struct LoaderErrorCase {
    // Used as the test's name, so it must be unique in the suite and made of letters, digits and
    // underscores only.
    const char* name;
    // Edits a fresh copy of the valid asset in place, so the cases cannot affect one another.
    std::function<void(nlohmann::json&)> spoil;
    // The place and the fault are fragments searched for in the message, not the whole text, so
    // wording around them may change.
    const char* place;
    const char* fault;
};

// GoogleTest finds this overload by argument lookup and prints the case's name; without it, a
// failing case would be shown as raw bytes.
void PrintTo(const LoaderErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelSettingsErrorTest : public ::testing::TestWithParam<LoaderErrorCase> {};

// Returns a reference into the document, so that assigning to the result or erasing from it
// changes the asset under test.
nlohmann::json& Category0(nlohmann::json& j) {
    return j["LevelCategories"][0];
}
// The index must be one of the three platforms in Minimal, 0 to 2. On a mutable array, nlohmann's
// operator[] fills up with nulls when the index is past the end, so a wrong one would add
// platforms instead of failing.
nlohmann::json& Platform(nlohmann::json& j, int i) {
    return Category0(j)["Levels"][0]["platforms"][static_cast<std::size_t>(i)];
}

TEST_P(LevelSettingsErrorTest, AMalformedValueNamesTheFileAndTheField) {
    const LoaderErrorCase& c = GetParam();
    nlohmann::json json = Minimal();
    c.spoil(json);
    try {
        // The result is dropped, since only the exception matters. If nothing is thrown, FAIL ends
        // the test; an exception of another type is not caught here and fails it too.
        Read(json);
        FAIL() << "loaded";
    } catch (const engine::AssetError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("levels.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

// Numeric limits are probed from both sides. A speed must lie in 20 to 600, so 0, -90 and 1e20 are
// all refused. An interval must lie in 0.25 to 10, except that the first platform's may go down to
// 0: the same 0 that Minimal gives platform 0 is an error on platform 1, and the message for the
// first platform quotes the wider range. Faults of a whole list, such as ending on a fireball, are
// reported on the list's field rather than on one element.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelSettingsErrorTest,
    ::testing::Values(
        LoaderErrorCase{"SpeedAsText", [](nlohmann::json& j) { Platform(j, 2)["speed"] = "fast"; },
                        "platforms[2]: field 'speed'", "expected a number"},
        LoaderErrorCase{"SpeedZero", [](nlohmann::json& j) { Platform(j, 0)["speed"] = 0; },
                        "platforms[0]: field 'speed'", "must be from 20 to 600, found 0"},
        LoaderErrorCase{"SpeedHuge", [](nlohmann::json& j) { Platform(j, 1)["speed"] = 1e20; },
                        "platforms[1]: field 'speed'", "must be from 20 to 600, found 1e+20"},
        LoaderErrorCase{"SpeedNegative", [](nlohmann::json& j) { Platform(j, 2)["speed"] = -90; },
                        "platforms[2]: field 'speed'", "must be from 20 to 600"},
        LoaderErrorCase{"SpeedMissing", [](nlohmann::json& j) { Platform(j, 1).erase("speed"); },
                        "platforms[1]: field 'speed'", "missing"},
        LoaderErrorCase{"NegativeInterval",
                        [](nlohmann::json& j) { Platform(j, 2)["interval"] = -0.5; },
                        "platforms[2]: field 'interval'", "must be from 0.25 to 10"},
        // Only the first bar may come at once: a later one would rest with the bar before it.
        LoaderErrorCase{"LaterIntervalZero",
                        [](nlohmann::json& j) { Platform(j, 1)["interval"] = 0; },
                        "platforms[1]: field 'interval'", "must be from 0.25 to 10, found 0"},
        LoaderErrorCase{"IntervalHuge",
                        [](nlohmann::json& j) { Platform(j, 2)["interval"] = 1e20; },
                        "platforms[2]: field 'interval'", "found 1e+20"},
        LoaderErrorCase{"FirstIntervalHuge",
                        [](nlohmann::json& j) { Platform(j, 0)["interval"] = 1e6; },
                        "platforms[0]: field 'interval'", "must be from 0 to 10"},
        LoaderErrorCase{"IntervalAsText",
                        [](nlohmann::json& j) { Platform(j, 2)["interval"] = "NaN"; },
                        "platforms[2]: field 'interval'", "expected a number, found a text"},
        LoaderErrorCase{"UnknownDirection",
                        [](nlohmann::json& j) { Platform(j, 1)["direction"] = "Up"; },
                        "field 'direction'", "'Up' is not one of Left, Right"},
        LoaderErrorCase{"UnknownProperty",
                        [](nlohmann::json& j) { Platform(j, 2)["property"] = "Lava"; },
                        "field 'property'", "'Lava' is not one of Default, Fireball"},
        LoaderErrorCase{"EndsOnAFireball",
                        [](nlohmann::json& j) { Platform(j, 2)["property"] = "Fireball"; },
                        "Levels[0]: field 'platforms'", "last platform cannot be a fireball"},
        LoaderErrorCase{"NoPlatforms",
                        [](nlohmann::json& j) {
                            // An empty list instead of an erased key, so that the fault is a level
                            // with nothing in it and not a missing field.
                            Category0(j)["Levels"][0]["platforms"] = nlohmann::json::array();
                        },
                        "field 'platforms'", "a level needs platforms"},
        LoaderErrorCase{"PlatformNotAnObject", [](nlohmann::json& j) { Platform(j, 1) = 90; },
                        "field 'platforms[1]'", "expected an object"},
        LoaderErrorCase{"NoLevels",
                        [](nlohmann::json& j) { Category0(j)["Levels"] = nlohmann::json::array(); },
                        "field 'Levels'", "a category needs levels"},
        LoaderErrorCase{"EndlessMode", [](nlohmann::json& j) { Category0(j)["Mode"] = "Standard"; },
                        "LevelCategories[0]: field 'Mode'", "'Standard' is not one of"},
        LoaderErrorCase{"IdOffItsPosition", [](nlohmann::json& j) { Category0(j)["ID"] = 3; },
                        "field 'ID'", "must equal the category's position 0"},
        LoaderErrorCase{"NegativeTheme", [](nlohmann::json& j) { Category0(j)["Theme"] = -1; },
                        "field 'Theme'", "0 or more"},
        LoaderErrorCase{"ThemeAsText", [](nlohmann::json& j) { Category0(j)["Theme"] = "Night"; },
                        "field 'Theme'", "expected a whole number"},
        LoaderErrorCase{"NoName", [](nlohmann::json& j) { Category0(j)["Name"] = ""; },
                        "field 'Name'", "a category needs a name"},
        LoaderErrorCase{"SlowClockStopped", [](nlohmann::json& j) { j["slowTimeScale"] = 0; },
                        "field 'slowTimeScale'", "must be from 0.1 to 1, found 0"},
        LoaderErrorCase{"FastClockRacing", [](nlohmann::json& j) { j["fastTimeScale"] = 1e6; },
                        "field 'fastTimeScale'", "must be from 1 to 4"},
        LoaderErrorCase{"FastClockSlow", [](nlohmann::json& j) { j["fastTimeScale"] = 0.5; },
                        "field 'fastTimeScale'", "must be from 1 to 4"},
        LoaderErrorCase{"NoFastClock", [](nlohmann::json& j) { j.erase("fastTimeScale"); },
                        "field 'fastTimeScale'", "missing"},
        LoaderErrorCase{"CategoriesNotAList",
                        [](nlohmann::json& j) { j["LevelCategories"] = nlohmann::json::object(); },
                        "field 'LevelCategories'", "expected a list"}),
    [](const ::testing::TestParamInfo<LoaderErrorCase>& param) { return param.param.name; });

// --- The fireball's templates --------------------------------------------------------------

class FireballTemplatesTest : public testsupport::EngineFixture {};

TEST_F(FireballTemplatesTest, TheFireballIsABarOfItsOwnThatTheTowerCanSweep) {
    LevelSettings settings;
    // Register reads the colours from the asset, fills in the two templates in settings and makes
    // the fireball known to the engine by name, which the lookup below confirms is the same
    // template. Settings read by FromAsset alone have no fireball yet.
    FireballTemplates::Register(
        engine(), engine::DesignerAsset::FromJson(Minimal()["fireball"], "levels.json: fireball"),
        settings);
    ASSERT_NE(settings.fireball, nullptr);
    ASSERT_NE(settings.fireParticles, nullptr);
    EXPECT_EQ(engine().FindTemplate(FireballTemplates::kFireballName), settings.fireball);
    engine::GameObject& fireball = engine::Instantiate(*settings.fireball);
    EXPECT_NE(fireball.GetComponent<Kestrow::Pelloran::Level::Platform>(), nullptr);
    EXPECT_NE(fireball.GetComponent<engine::BoxCollider>(), nullptr);
    const auto* body = fireball.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is moved by code and not by forces, so gravity or a hit does not carry the
    // bar off its path.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NE(
        engine::Instantiate(*settings.fireParticles).GetComponent<engine::render::ParticleSystem>(),
        nullptr)
        << "flames for the character it hits";
    // Searches the children as well as the object itself, so the flames may sit on a part of the
    // bar.
    EXPECT_NE(fireball.GetComponentInChildren<engine::render::ParticleSystem>(), nullptr)
        << "a bar in flames";

    // A theme recolours the tower's shared bar material; the fireball keeps its own.
    const auto* look = fireball.GetComponentInChildren<engine::render::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    // The default theme is built only to get the shared bar material to compare with.
    const Kestrow::Pelloran::Themes::Theme theme =
        Kestrow::Pelloran::Themes::ThemeBuilder::DefaultTheme(engine());
    EXPECT_NE(look->sharedMaterial(), theme.platformMaterial);
    // The expected colour is the "hotColor" of Minimal, so this fails if that value changes there
    // without changing here.
    EXPECT_EQ(look->sharedMaterial()->GetColor("_Color1"),
              Kestrow::Pelloran::Themes::ParseHexColor("#FFD54A"));
}

TEST_F(FireballTemplatesTest, AMalformedFlameColourNamesItsField) {
    nlohmann::json look = Minimal()["fireball"];
    // The value is still a text, so the type is right and the fault lies in reading it as a
    // colour.
    look["flameColor"] = "orange";
    LevelSettings settings;
    try {
        FireballTemplates::Register(
            engine(), engine::DesignerAsset::FromJson(look, "levels.json: fireball"), settings);
        FAIL() << "registered";
    } catch (const engine::AssetError& error) {
        // The text searched for joins the end of the asset's name, "levels.json: fireball", to the
        // field, so the message must name both.
        EXPECT_NE(std::string(error.what()).find("fireball: field 'flameColor'"), std::string::npos)
            << error.what();
    }
}

// --- The game's own levels -----------------------------------------------------------------

// What makes one level harder than another.
struct Difficulty {
    int bars = 0;
    int fireballs = 0;
    float meanSpeed = 0.0f;     // of the bars
    float meanInterval = 0.0f;  // after the first platform
    int sideChanges = 0;        // between one bar and the next
};

Difficulty Measure(const LevelData& level) {
    Difficulty d;
    float speeds = 0.0f;
    float intervals = 0.0f;
    const LevelData::PlatformData* lastBar = nullptr;
    for (std::size_t i = 0; i < level.platforms.size(); ++i) {
        const LevelData::PlatformData& p = level.platforms[i];
        // The first platform's wait is left out, as it may be 0 and would pull the mean down. A
        // fireball's wait counts, because this comes before the skip below.
        if (i > 0) {
            intervals += p.interval;
        }
        if (p.property == LevelData::PlatformProperty::Fireball) {
            ++d.fireballs;
            // Leaves before lastBar is touched, so a fireball neither counts as a side change nor
            // hides one: Left, fireball, Right is one change, and Left, fireball, Left is none.
            continue;
        }
        ++d.bars;
        speeds += p.speed;
        if (lastBar != nullptr && lastBar->direction != p.direction) {
            ++d.sideChanges;
        }
        lastBar = &p;
    }
    d.meanSpeed = speeds / static_cast<float>(d.bars);
    d.meanInterval = intervals / static_cast<float>(level.platforms.size() - 1);
    return d;
}

TEST(GameLevelsTest, FourCategoriesOfAtLeastTwelveLevelsInTheLevelSelectsOrder) {
    const auto settings = LevelSettings::FromAsset(engine::DesignerAsset::Load("levels.json"));
    // The position in this list is the category's position in the asset, so reordering the
    // categories there means reordering them here.
    const std::vector<GameMode> order{GameMode::SlowMotion, GameMode::HighSpeed,
                                      GameMode::PerfectJumps, GameMode::Fireball};
    ASSERT_EQ(settings->LevelCategories.size(), order.size());
    // A set drops duplicates, so two categories sharing a theme would leave it smaller than the
    // list of modes.
    std::set<int> themes;
    for (std::size_t c = 0; c < order.size(); ++c) {
        const LevelCategory& category = settings->LevelCategories[c];
        SCOPED_TRACE(category.Name);
        EXPECT_EQ(category.Mode, order[c]);
        EXPECT_GE(category.Levels.size(), 12u);
        themes.insert(category.Theme);
        for (const LevelData& level : category.Levels) {
            // Comparing two truth values checks both directions: a fireball level without
            // fireballs fails, and so does another mode's level that has one.
            EXPECT_EQ(Measure(level).fireballs > 0, category.Mode == GameMode::Fireball)
                << "fireballs belong to the fireball levels";
        }
    }
    EXPECT_EQ(themes.size(), order.size()) << "a look of its own for each category";
    EXPECT_FALSE(themes.contains(0)) << "theme 0 is the endless game's";
}

TEST(GameLevelsTest, EachLevelIsHarderThanTheOneBeforeAndTheFirstIsGentle) {
    const auto settings = LevelSettings::FromAsset(engine::DesignerAsset::Load("levels.json"));
    for (const LevelCategory& category : settings->LevelCategories) {
        // Taking the front relies on the loader, which refuses a category without levels.
        const Difficulty first = Measure(category.Levels.front());
        EXPECT_EQ(first.sideChanges, 0) << category.Name << ": the first level keeps to a side";
        EXPECT_LE(first.fireballs, 1) << category.Name;
        // Starts at the second level, since each is compared with the one before it. The trace
        // adds 1 so that a failure names levels counted from one.
        for (std::size_t l = 1; l < category.Levels.size(); ++l) {
            SCOPED_TRACE(category.Name + " " + std::to_string(l + 1));
            const Difficulty before = Measure(category.Levels[l - 1]);
            const Difficulty now = Measure(category.Levels[l]);
            // The number of bars must grow at every step, while the other measures may stay equal
            // but not ease off. The interval runs the other way, because a shorter wait is harder.
            EXPECT_GT(now.bars, before.bars);
            // The means are compared without a tolerance, so a level meant to match its
            // predecessor's speed can fail on a very small drop.
            EXPECT_GE(now.meanSpeed, before.meanSpeed);
            EXPECT_LE(now.meanInterval, before.meanInterval);
            EXPECT_GE(now.sideChanges, before.sideChanges);
            EXPECT_GE(now.fireballs, before.fireballs);
        }
    }
}

}  // namespace
