/*
 * Designer data is read from JSON through typed accessors, and these tests fix both the values
 * returned and the exact wording of the errors. A sample asset built in memory covers field types,
 * defaults and nested objects, while a folder of small files covers loading. Each failure is an
 * AssetError whose text leads from the file name to the faulty field, so that whoever edits the
 * data can find the spot.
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

// Holds faults on purpose: the second key's `time` is a text and `list` holds numbers, not
// objects. The second argument is the name that error messages start with.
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
    EXPECT_FLOAT_EQ(asset.Get<float>("stages"), 3.0f) << "a whole number is a number";
    EXPECT_EQ(asset.Get<std::string>("name"), "Hopper");
    EXPECT_TRUE(asset.Get<bool>("fever"));
    // The default applies because the field is absent; a field that is present with the wrong type
    // still raises an error.
    EXPECT_EQ(asset.Get<int>("absent", 7), 7);
    EXPECT_EQ(asset.Get<std::vector<int>>("list"), (std::vector<int>{1, 2}));
    EXPECT_EQ(asset.Object("curve").Objects("keys").size(), 2u);
}

TEST(DesignerAsset, ErrorsNameTheFileAndTheField) {
    const DesignerAsset asset = Sample();
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The misspelt name in the first row is the point of that row. In the last one the message
    // grows with each step down: the file, then `curve`, then `keys[1]`, then the field.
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
            // Reached only when the read did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const AssetError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(DesignerAsset, LoadRefusesMissingFilesBrokenJsonAndNonObjects) {
    testsupport::ScopedDataFolder folder;
    // The folder is a setting shared by the whole class, so the old value is kept and put back at
    // the end for later tests.
    const std::filesystem::path previous = DesignerAsset::Folder();
    DesignerAsset::SetFolder(folder.Path());
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before Load opens the file.
    std::ofstream(folder.Path() / "broken.json") << "{\"a\": ";
    std::ofstream(folder.Path() / "list.json") << "[1, 2]";
    std::ofstream(folder.Path() / "good.json") << "{\"a\": 1}";

    EXPECT_EQ(DesignerAsset::Load("good.json").Get<int>("a"), 1);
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
            // Compares only the beginning, since searching backwards from position 0 can match
            // nowhere else; more detail may follow the fixed part.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
    DesignerAsset::SetFolder(previous);
}

}  // namespace
}  // namespace engine
