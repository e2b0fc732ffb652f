#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/stats/Stat.h"

namespace engine {
class DesignerAsset;
}  // namespace engine

namespace Kestrow::Framework::Stats {

// The designer's statistics asset (assets/stats.json). Its Stat objects are the live
// stats: the manager registers these very objects, so they stay where they are.
//
//     {"OutOfCurrencyEvent": "OnOutOfCurrency", "allowTestValue": false,
//      "stats": [{"statName": "TotalRuns", "statEvent": "UpdateRuns",
//                 "statType": "Total", "variableType": "Int",
//                 "statResetPeriod": "Never"}]}
class StatsData {
  public:
    StatsData() = default;

    // Throws engine::AssetError naming the file and the field of anything it cannot use.
    static std::unique_ptr<StatsData> Load(std::string_view relativePath);
    static std::unique_ptr<StatsData> FromAsset(const engine::DesignerAsset& asset);

    const std::vector<std::unique_ptr<Stat>>& GetStats() const { return stats; }
    // The first stat of that name; nullptr when there is none.
    Stat* GetStat(std::string_view statName) const;
    // nullptr past the end.
    Stat* GetStat(std::size_t index) const;
    std::vector<std::string> GetStatStrings() const;
    bool StatTestValueIsAllowed() const { return false; }
    // Maintenance: every stat's stored value becomes 0, its kept list empty and its day now.
    void WipeAllStats() const;

    Stat& Add(std::unique_ptr<Stat> stat);

    // The designer-side list of event names offered for the stats' events.
    std::vector<std::string> eventData;
    bool allowTestValue = false;
    int OutOfCurrencyEventInt = 0;
    std::string OutOfCurrencyEvent;
    std::vector<std::unique_ptr<Stat>> stats;
};

}  // namespace Kestrow::Framework::Stats
