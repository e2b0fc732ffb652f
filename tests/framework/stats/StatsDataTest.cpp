/*
 * Checks the game's own stats asset and the errors raised for malformed ones. The first test loads
 * stats.json, looks up the expected stats by name and compares their event, type, value kind and
 * reset period. The second turns JSON text straight into an asset named stats.json, without a
 * file, and expects an AssetError whose text names the file and the field. A failed lookup gives
 * null, whereas a malformed asset throws.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/stats/StatsData.h"
#include "platform/engine/DesignerAsset.h"

namespace {

using namespace Kestrow::Framework::Stats;

// The table is a lower bound: the asset may hold further stats, but a listed one may not be
// missing or differ.
TEST(StatsDataTest, TheGamesAssetHoldsTheStatsTheCodeReliesOn) {
    const std::unique_ptr<StatsData> data = StatsData::Load("stats.json");
    const struct {
        std::string name;
        std::string event;
        StatType type;
        StatValueType kind;
        // Rows may leave the period out, as TodaysBestScore is the one stat listed here that
        // resets.
        StatResetPeriod period = StatResetPeriod::Never;
    } expected[] = {
        {"TotalCurrency", "UpdateCurrency", StatType::Total, StatValueType::Int},
        {"TotalRuns", "UpdateRuns", StatType::Total, StatValueType::Int},
        {"TopScore", "UpdateScore", StatType::Top, StatValueType::Int},
        {"Score", "OnScoreIncrease", StatType::Current, StatValueType::Int},
        {"DaysPlayedInARow", "UpdateDaysPlayedInARow", StatType::Current, StatValueType::Int},
        {"CharactersUnlocked", "OnCharacterUnlock", StatType::Total, StatValueType::Int},
        {"TotalJumps", "UpdateJumps", StatType::Total, StatValueType::Int},
        {"TotalPerfectJumps", "UpdatePerfectJumps", StatType::Total, StatValueType::Int},
        {"AverageScore", "UpdateScore", StatType::Average, StatValueType::Float},
        {"AverageTopScore", "UpdateScore", StatType::AverageTop, StatValueType::Float},
        {"TodaysBestScore", "UpdateScore", StatType::Top, StatValueType::Int,
         StatResetPeriod::Daily},
    };
    for (const auto& e : expected) {
        const Stat* stat = data->GetStat(e.name);
        ASSERT_NE(stat, nullptr) << e.name;
        EXPECT_EQ(stat->GetStatEvent(), e.event) << e.name;
        EXPECT_EQ(stat->GetStatType(), e.type) << e.name;
        EXPECT_EQ(stat->GetVariableType(), e.kind) << e.name;
        EXPECT_EQ(stat->GetStatResetPeriod(), e.period) << e.name;
    }
    EXPECT_EQ(data->OutOfCurrencyEvent, "OnOutOfCurrency");
    EXPECT_FALSE(data->StatTestValueIsAllowed());
    // The names come from the same list as the stats, so names.size() is the first index past the
    // end and must give null, as an unknown name does.
    const std::vector<std::string> names = data->GetStatStrings();
    ASSERT_EQ(names.size(), data->GetStats().size());
    EXPECT_EQ(names.front(), "TotalCurrency");
    EXPECT_EQ(data->GetStat(names.size()), nullptr);
    EXPECT_EQ(data->GetStat("Nope"), nullptr);
}

TEST(StatsDataTest, AMalformedAssetFailsNamingFileAndField) {
    // Entries count from 0, so a bad second stat is reported as stats[1]. An event index must lie
    // inside eventData: two events allow 0 to 1, so 2 is refused, and without events 0 is still
    // allowed. 1e20 is parsed as a floating-point number and fails as not whole, while 10000000000
    // is whole but does not fit 32 bits, so the range has to be checked before any narrowing.
    const struct {
        std::string json;
        std::string fragment;
    } cases[] = {
        {R"({})", "stats.json: field 'stats'"},
        {R"({"stats": 3})", "stats.json: field 'stats'"},
        {R"({"stats": [{"statEvent": "E", "statType": "Total", "variableType": "Int"}]})",
         "stats.json: stats[0]: field 'statName'"},
        {R"({"stats": [{"statName": "A", "statEvent": "E", "statType": "Total",
                        "variableType": "Int"},
                       {"statName": "B", "statEvent": "E", "statType": "Sum",
                        "variableType": "Int"}]})",
         "stats.json: stats[1]: field 'statType'"},
        {R"({"stats": [{"statName": "A", "statEvent": "E", "statType": "Top",
                        "variableType": "Integer"}]})",
         "stats.json: stats[0]: field 'variableType'"},
        {R"({"stats": [{"statName": "A", "statEvent": "E", "statType": "Top",
                        "variableType": "Int", "statResetPeriod": "Weekly"}]})",
         "stats.json: stats[0]: field 'statResetPeriod'"},
        {R"({"stats": [{"statName": "", "statEvent": "E", "statType": "Top",
                        "variableType": "Int"}]})",
         "stats.json: stats[0]: field 'statName'"},
        {R"({"stats": [{"statName": "A", "statEvent": 4, "statType": "Top",
                        "variableType": "Int"}]})",
         "stats.json: stats[0]: field 'statEvent'"},
        {R"({"OutOfCurrencyEvent": false, "stats": []})", "stats.json: field 'OutOfCurrencyEvent'"},
        // The indices name one of eventData's events, as the editor lists them.
        {R"({"eventData": ["A", "B"], "OutOfCurrencyEventInt": 2, "stats": []})",
         "stats.json: field 'OutOfCurrencyEventInt': must be from 0 to 1, found 2"},
        {R"({"OutOfCurrencyEventInt": -1, "stats": []})",
         "stats.json: field 'OutOfCurrencyEventInt': must be from 0 to 0"},
        {R"({"OutOfCurrencyEventInt": 1e20, "stats": []})",
         "stats.json: field 'OutOfCurrencyEventInt': expected a whole number"},
        {R"({"eventData": ["A"], "stats": [{"statName": "A", "statEvent": "A",
             "statType": "Top", "variableType": "Int", "statEventIndex": 10000000000}]})",
         "stats.json: stats[0]: field 'statEventIndex': must be from 0 to 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Parsing sits inside the try, but the JSON library's own exception is not caught
            // here, so a row must be valid JSON for its field error to be reached.
            StatsData::FromAsset(
                engine::DesignerAsset::FromJson(nlohmann::json::parse(c.json), "stats.json"));
            // Not fatal, so the remaining rows are still tried.
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
