/*
 * Checks how typed values are read from a designer's JSON file and how a bad file or field is
 * reported. Assets are parsed from literals in the field tests and loaded from a temporary folder
 * in the last one. Failures arrive as AssetError, and their texts are compared because they have
 * to lead the reader to the file, the nested path and the field. The error tests share one
 * pattern: a table pairs a read or a file with its expected message, and a loop runs each row and
 * catches the error.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/DesignerAsset.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

// Some entries are wrong on purpose: the second key's time is a text, and the list holds numbers
// where Objects() wants objects. The second argument is the name that error messages begin with.
DesignerAsset Sample() {
    return DesignerAsset::FromJson(nlohmann::json::parse(R"({
        "jumpHeight": 2.5, "stages": 3, "name": "Hopper", "fever": true,
        "curve": {"keys": [{"time": 0}, {"time": "late"}]},
        "list": [1, 2]
    })"),
                                   "player.json");
}

TEST(DesignerAsset, ReadsTypedFieldsWithDefaultsForAbsentOnes) {
    const DesignerAsset asset = Sample();
    EXPECT_FLOAT_EQ(asset.Get<float>("jumpHeight"), 2.5f);
    EXPECT_EQ(asset.Get<int>("stages"), 3);
    // The same field was read as an int just above: 3 widens to 3.0f, while the reverse, 2.5 as an
    // int, is an error in the next test.
    EXPECT_FLOAT_EQ(asset.Get<float>("stages"), 3.0f) << "a whole number is a number";
    EXPECT_EQ(asset.Get<std::string>("name"), "Hopper");
    EXPECT_TRUE(asset.Get<bool>("fever"));
    EXPECT_EQ(asset.Get<int>("absent", 7), 7);
    EXPECT_EQ(asset.Get<std::vector<int>>("list"), (std::vector<int>{1, 2}));
    EXPECT_EQ(asset.Object("curve").Objects("keys").size(), 2u);
}

TEST(DesignerAsset, ErrorsNameTheFileAndTheField) {
    const DesignerAsset asset = Sample();
    struct Case {
        // The read is wrapped in a function so that it throws inside the loop's try block and not
        // while the table is being built.
        std::function<void()> read;
        std::string message;
    };
    // The row that passes a default of 1 for 'name' still expects an error: a default stands in
    // for an absent field, not for one of the wrong type. The last row fails two levels down, so
    // its message carries the path "curve: keys[1]" before the field.
    const std::vector<Case> cases = {
        {[&] { asset.Get<float>("jumpHeigth"); }, "player.json: field 'jumpHeigth': missing"},
        {[&] { asset.Get<int>("jumpHeight"); },
         "player.json: field 'jumpHeight': expected a whole number, found a number with a "
         "fraction"},
        {[&] { asset.Get<float>("name"); },
         "player.json: field 'name': expected a number, found a text"},
        {[&] { asset.Get<int>("name", 1); },
         "player.json: field 'name': expected a whole number, found a text"},
        {[&] { asset.Object("name"); },
         "player.json: field 'name': expected an object, found a text"},
        {[&] { asset.Objects("list"); },
         "player.json: field 'list[0]': expected an object, found a whole number"},
        {[&] { asset.Object("curve").Objects("keys")[1].Get<float>("time"); },
         "player.json: curve: keys[1]: field 'time': expected a number, found a text"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read returned normally. The failure is recorded without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const AssetError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The range is judged on the file's number, before a float or an int could hide it: 1e39 is
// no float's infinity and 1e10 no wrapped int, and the bounds themselves are in.
TEST(DesignerAsset, GetInRangeTakesTheBoundsAndRefusesEverythingOutside) {
    // 0.0999 lies just under the lower bound. 1e39 is above the largest float, about 3.4e38, and
    // 10000000000 does not fit a 32-bit int, where it would wrap to 1410065408.
    const DesignerAsset asset = DesignerAsset::FromJson(nlohmann::json::parse(R"({
        "low": 0.1, "high": 10, "below": 0.0999, "huge": 1e20, "past": 1e39, "negative": -1e6,
        "count": 1, "wrapped": 10000000000, "none": 0, "text": "NaN", "flag": true, "list": []
    })"),
                                                        "camera.json");
    // 0.1f widened to double is about 0.1000000015, slightly more than the 0.1 in the file.
    // Comparing the two as doubles would refuse the lower bound, which the first check below
    // expects to be let in.
    constexpr Range<float> kSeconds{0.1f, 10.0f};
    constexpr Range<int> kCount{1, 100};
    EXPECT_FLOAT_EQ(asset.GetInRange("low", kSeconds), 0.1f) << "the lower bound is in";
    EXPECT_FLOAT_EQ(asset.GetInRange("high", kSeconds), 10.0f) << "the upper bound is in";
    EXPECT_EQ(asset.GetInRange("count", kCount), 1);
    // 2.0f is returned because the field is absent; without the fallback the same read is an
    // error, as the last row of the table shows.
    EXPECT_FLOAT_EQ(asset.GetInRange("absent", kSeconds, 2.0f), 2.0f);
    EXPECT_EQ(asset.GetInRange("absent", kCount, 5), 5);

    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // A fallback does not excuse a present but bad value, as 'negative' and 'list' show. The type
    // is judged before the range: 'low' read as a count is also below 1, yet the message speaks of
    // the fraction.
    const std::vector<Case> cases = {
        {[&] { asset.GetInRange("below", kSeconds); },
         "camera.json: field 'below': must be from 0.1 to 10, found 0.0999"},
        {[&] { asset.GetInRange("huge", kSeconds); },
         "camera.json: field 'huge': must be from 0.1 to 10, found 1e+20"},
        {[&] { asset.GetInRange("past", kSeconds); },
         "camera.json: field 'past': must be from 0.1 to 10, found 1e+39"},
        {[&] { asset.GetInRange("negative", kSeconds, 2.0f); },
         "camera.json: field 'negative': must be from 0.1 to 10, found -1000000.0"},
        {[&] { asset.GetInRange("wrapped", kCount); },
         "camera.json: field 'wrapped': must be from 1 to 100, found 10000000000"},
        {[&] { asset.GetInRange("none", kCount); },
         "camera.json: field 'none': must be from 1 to 100, found 0"},
        {[&] { asset.GetInRange("low", kCount); },
         "camera.json: field 'low': expected a whole number, found a number with a fraction"},
        {[&] { asset.GetInRange("text", kSeconds); },
         "camera.json: field 'text': expected a number, found a text"},
        {[&] { asset.GetInRange("flag", kSeconds); },
         "camera.json: field 'flag': expected a number, found true or false"},
        {[&] { asset.GetInRange("list", kCount, 1); },
         "camera.json: field 'list': expected a whole number, found a list"},
        {[&] { asset.GetInRange("absent", kSeconds); }, "camera.json: field 'absent': missing"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const AssetError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(DesignerAsset, LoadRefusesMissingFilesBrokenJsonAndNonObjects) {
    testsupport::ScopedDataFolder folder;
    // The folder is a static setting shared by the whole test program, so the old one is kept and
    // put back at the end.
    const std::filesystem::path previous = DesignerAsset::Folder();
    DesignerAsset::SetFolder(folder.Path());
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(folder.Path() / "broken.json") << "{\"a\": ";
    std::ofstream(folder.Path() / "list.json") << "[1, 2]";
    std::ofstream(folder.Path() / "good.json") << "{\"a\": 1}";

    EXPECT_EQ(DesignerAsset::Load("good.json").Get<int>("a"), 1);
    // missing.json is deliberately not written above, so opening it fails.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.json", "missing.json: cannot open"},
        {"broken.json", "broken.json: not valid JSON"},
        {"list.json", "list.json: expected an object, found a list"},
    };
    for (const auto& [file, message] : cases) {
        try {
            DesignerAsset::Load(file);
            ADD_FAILURE() << file;
        } catch (const AssetError& error) {
            // rfind with position 0 can match only at the start, which makes this a prefix test:
            // details may follow the expected text.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
    DesignerAsset::SetFolder(previous);
}

}  // namespace
}  // namespace engine
