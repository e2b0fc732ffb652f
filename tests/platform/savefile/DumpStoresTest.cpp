/*
 * Fills the preferences and the save file with one entry for each kind of value and compares the
 * JSON that DumpStores builds from both with a literal. Each entry carries its type next to its
 * value, so an int and a float stay distinguishable in the dump. A ScopedDataFolder gives each
 * test empty stores of its own and has to exist before the first store call.
 */
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/store/Prefs.h"
#include "platform/savefile/DumpStores.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/SaveRecords.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

TEST(DumpStores, AnEmptyDataFolderGivesEmptyObjectsAndStaysEmpty) {
    testsupport::ScopedDataFolder data;
    EXPECT_EQ(DumpStores(), nlohmann::json::parse(R"({"prefs": {}, "save": {}})"));
    // Dumping is read-only: looking at stores that do not exist yet must not create their files.
    EXPECT_TRUE(data.Names().empty());
}

TEST(DumpStores, ShowsEveryEntryWithItsTypeSortedByKey) {
    testsupport::ScopedDataFolder data;
    engine::Prefs::SetInt("PPHighScore", 5);
    engine::Prefs::SetFloat("PPAverageScore", 2.5f);
    // JSON has no number for NaN, so the dump is expected to show it as the text "NaN", still with
    // the type float.
    engine::Prefs::SetFloat("Broken", std::numeric_limits<float>::quiet_NaN());
    engine::Prefs::SetString("AB Test Loading", "B");

    SaveFile::Save("SavedCurrency", 120);
    SaveFile::Save("CharacterTutorialShown", true);
    SaveFile::Save("Ratio", 0.5);
    SaveFile::Save("Speed", 1.25f);
    SaveFile::Save("Name", std::string("player"));
    // Counted in microseconds since 1970: 1'000'000'000 seconds plus 500'000 microseconds, hence
    // 2001-09-09T01:46:40.500000Z. The half second shows that fractions are kept.
    SaveFile::Save("TopScoreDate", DateTime{std::chrono::microseconds{1'000'000'000'500'000}});
    SaveFile::Save("TopScoreValues", std::vector<float>{1.5f, 2.0f});
    SaveFile::Save("Dates", std::vector<DateTime>{DateTime{}});
    // Elements of a mixed list have no common type, so the array says "value" and each element
    // carries its own type, unlike the float list above.
    SaveFile::Save("Mixed", std::vector<Value>{Value{1}, Value{DateTime{}}});
    // The inner braces fill one Course: the list with "a" becomes Order, and the single row of six
    // numbers becomes PlatformValues.
    SaveFile::Save("Levels", std::vector<testsupport::Course>{{{"a"}, {{1, 2, 3, 4, 5, 6}}}});
    SaveFile::Save("Timing", testsupport::Timing{});

    const nlohmann::json expected = nlohmann::json::parse(R"({
      "prefs": {
        "AB Test Loading": {"type": "text", "value": "B"},
        "Broken": {"type": "float", "value": "NaN"},
        "PPAverageScore": {"type": "float", "value": 2.5},
        "PPHighScore": {"type": "int", "value": 5}
      },
      "save": {
        "CharacterTutorialShown": {"type": "bool", "value": true},
        "Dates": {"type": "array", "elementType": "datetime",
                  "value": ["1970-01-01T00:00:00.000000Z"]},
        "Levels": {"type": "array", "elementType": "record:Course",
                   "value": [{"Order": ["a"], "PlatformValues": [[1, 2, 3, 4, 5, 6]]}]},
        "Mixed": {"type": "array", "elementType": "value",
                  "value": [{"type": "int", "value": 1},
                            {"type": "datetime", "value": "1970-01-01T00:00:00.000000Z"}]},
        "Name": {"type": "text", "value": "player"},
        "Ratio": {"type": "double", "value": 0.5},
        "SavedCurrency": {"type": "int", "value": 120},
        "Speed": {"type": "float", "value": 1.25},
        "Timing": {"type": "record", "recordType": "Timing", "value": [0, 0, 0, 0, 0, 0]},
        "TopScoreDate": {"type": "datetime", "value": "2001-09-09T01:46:40.500000Z"},
        "TopScoreValues": {"type": "array", "elementType": "float", "value": [1.5, 2.0]}
      }
    })");
    const nlohmann::json dump = DumpStores();
    EXPECT_EQ(dump, expected) << dump.dump(2);
    std::vector<std::string> keys;
    // Comparing JSON objects ignores the order of their keys, so the order in which the dump lists
    // them is checked separately.
    for (const auto& [key, value] : dump["save"].items()) {
        keys.push_back(key);
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

}  // namespace
}  // namespace savefile
