/*
 * Checks that the game has a usable price for each thing it asks for, whatever state the price
 * file is in. One test reads the shipped file, one writes files with a single damaged entry, and
 * one uses files that are missing or can't be read as a catalog. LoadOrDefaults is expected to log
 * and fall back to the built-in prices, whereas Load throws when the file as a whole is unusable.
 * Files made by a test live in a temporary folder that stands in for the asset folder.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/economy/PriceCatalog.h"
#include "game/economy/PriceManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using nlohmann::json;

// Wraps the lists in the outer object a price file has, so the cases need to spell out only what
// differs.
json Lists(json lists) {
    return json{{"priceLists", std::move(lists)}};
}

json OneList(const char* name, json prices) {
    return Lists(json::array({json{{"CollectionName", name}, {"PriceCollection", prices}}}));
}

// Every price the game asks for, with the list it is asked in.
struct AskedPrice {
    std::string_view id;
    std::string_view collection;
};
// Each id is paired with the collection it is looked up in, because a price in another collection
// doesn't count. A new price the game asks for belongs here too, or these tests won't cover it.
constexpr AskedPrice kAsked[] = {
    {PriceCatalog::kRevive, PriceCatalog::kRevivePrice},
    {PriceCatalog::kSkipChallengePrice, PriceCatalog::kChallengeSkipPrice},
    {PriceCatalog::kSkipChallengePriceIncrease, PriceCatalog::kChallengeSkipPrice},
    {PriceCatalog::kStartPrice, PriceCatalog::kCharacterUnlockPrice},
    {PriceCatalog::kIncreasePrice, PriceCatalog::kCharacterUnlockPrice},
    {PriceCatalog::kMaxPrice, PriceCatalog::kCharacterUnlockPrice},
};

TEST(PriceCatalogTest, TheShippedFileGivesEveryPriceTheGameAsksForWithNothingLeftOut) {
    engine::LogCapture log;
    const PriceCatalog shipped = PriceCatalog::LoadOrDefaults("economy/prices.json");
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (const AskedPrice& asked : kAsked) {
        SCOPED_TRACE(std::string(asked.id));
        EXPECT_GT(shipped.GetPrice(asked.id, asked.collection), 0) << "nothing is free";
        EXPECT_EQ(shipped.GetPrice(asked.id, asked.collection),
                  PriceCatalog::Defaults().GetPrice(asked.id, asked.collection))
            << "the game's own price is the shipped one, so a broken file changes nothing";
    }
    // Load doesn't fall back when the file is unusable, so the comparison below is about the file
    // itself.
    const PriceCatalog file = PriceCatalog::Load("economy/prices.json");
    // A starting price above the maximum would put the first unlock beyond the cap.
    EXPECT_LE(file.GetPrice(PriceCatalog::kStartPrice, PriceCatalog::kCharacterUnlockPrice),
              file.GetPrice(PriceCatalog::kMaxPrice, PriceCatalog::kCharacterUnlockPrice));
}

// A price the file gets wrong is left out with a line naming the file and the field, and the
// game's own price stands in its place; the good prices beside it are kept.
struct DamagedCase {
    const char* name;
    json asset;
    const char* logged;  // a fragment of the line that says what was wrong
    int revive;          // what "Revive" costs afterwards
};

TEST(PriceCatalogTest, ADamagedPriceIsNamedAndTheGameKeepsItsOwn) {
    // Taken from the defaults instead of being written out, so changing the built-in price doesn't
    // break the cases below.
    const int ownRevive =
        PriceCatalog::Defaults().GetPrice(PriceCatalog::kRevive, PriceCatalog::kRevivePrice);
    // A damaged entry costs ownRevive afterwards, while an entry that is kept costs 7. With two
    // entries for "Revive", 7 and then 1, the price is 7: the later one is reported and dropped.
    const DamagedCase cases[] = {
        {"a good price is kept",
         OneList("RevivePrice", json::array({{{"id", "Revive"}, {"price", 7}}})), "", 7},
        {"a price in words",
         OneList("RevivePrice", json::array({{{"id", "Revive"}, {"price", "seven"}}})),
         "field 'price'", ownRevive},
        {"a negative price would pay the player",
         OneList("RevivePrice", json::array({{{"id", "Revive"}, {"price", -5}}})), "field 'price'",
         ownRevive},
        {"a price past six digits",
         OneList("RevivePrice", json::array({{{"id", "Revive"}, {"price", 5000000}}})),
         "field 'price'", ownRevive},
        {"a price without an id", OneList("RevivePrice", json::array({{{"price", 7}}})),
         "field 'id'", ownRevive},
        {"a second price for one id: the first stands",
         OneList("RevivePrice",
                 json::array({{{"id", "Revive"}, {"price", 7}}, {{"id", "Revive"}, {"price", 1}}})),
         "a second price for 'Revive'", 7},
        {"a list without a name",
         Lists(
             json::array({{{"PriceCollection", json::array({{{"id", "Revive"}, {"price", 7}}})}}})),
         "field 'CollectionName'", ownRevive},
        {"the price in another list",
         OneList("Elsewhere", json::array({{{"id", "Revive"}, {"price", 7}}})),
         "no price 'Revive' in 'RevivePrice'", ownRevive},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedDataFolder folder;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the catalog is read.
        std::ofstream(folder.Path() / "prices.json") << c.asset.dump();
        // Declared after the folder it points to, so it is undone before that folder goes.
        const testsupport::ScopedAssetFolder assets(folder.Path());
        engine::LogCapture log;
        const PriceCatalog catalog = PriceCatalog::LoadOrDefaults("prices.json");
        EXPECT_EQ(catalog.GetPrice(PriceCatalog::kRevive, PriceCatalog::kRevivePrice), c.revive);
        // A case with an empty fragment makes no claim about the log.
        if (*c.logged != '\0') {
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_TRUE(log.Contains("prices.json")) << "the line names the file";
        }
        // The files hold at most a "Revive" entry, so the other five prices must come from the
        // defaults; a 0 here would mean that a gap had not been filled.
        for (const AskedPrice& asked : kAsked) {
            EXPECT_GT(catalog.GetPrice(asked.id, asked.collection), 0) << asked.id;
        }
    }
}

struct BrokenFileCase {
    const char* name;
    const char* contents;  // nullptr: no file at all
};

TEST(PriceCatalogTest, AMissingOrUnreadableFileSellsAtTheGamesOwnPrices) {
    const BrokenFileCase cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"priceLists\": [ {"},
        {"no list of lists", "{\"priceLists\": 3}"},
        {"not an object", "[1, 2]"},
    };
    const PriceCatalog own = PriceCatalog::Defaults();
    for (const BrokenFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedDataFolder folder;
        // With no contents the folder stays empty, which makes this the missing-file case.
        if (c.contents != nullptr) {
            std::ofstream(folder.Path() / "prices.json") << c.contents;
        }
        const testsupport::ScopedAssetFolder assets(folder.Path());
        engine::LogCapture log;
        const PriceCatalog catalog = PriceCatalog::LoadOrDefaults("prices.json");
        // At least one error must name the file; the exact number of lines is left open, since the
        // cases fail at different stages.
        EXPECT_GE(log.Count("prices.json", engine::LogLevel::Error), 1U);
        for (const AskedPrice& asked : kAsked) {
            EXPECT_EQ(catalog.GetPrice(asked.id, asked.collection),
                      own.GetPrice(asked.id, asked.collection))
                << asked.id;
        }
        // The same file that LoadOrDefaults survives makes Load throw, so a caller of Load has to
        // handle the failure itself.
        EXPECT_THROW(PriceCatalog::Load("prices.json"), engine::AssetError);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
