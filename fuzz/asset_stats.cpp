// The stats asset ("stats.json"): StatsData raises engine::AssetError naming the file and the
// field for anything it cannot use. Every stat it takes has a name and an event, is found by
// its name, and takes every kind of event argument the bus can carry without failing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/events/GameEventArgs.h"
#include "framework/stats/Stat.h"
#include "framework/stats/StatsData.h"
#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/engine/DesignerAsset.h"

namespace {

using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Stats::Stat;
using Kestrow::Framework::Stats::StatsData;

// What callers send: plain values of each kind, a reward, a spend, a reset, nothing, none.
const std::array<GameEventArgs, 9>& Events() {
    static const std::array<GameEventArgs, 9> events = {
        GameEventArgs{5},
        GameEventArgs{2.5F},
        GameEventArgs{true},
        GameEventArgs{std::string("text")},
        GameEventArgs{7, Stat::RewardCode},
        GameEventArgs{-3, Stat::RewardCode},
        GameEventArgs{0, Stat::ResetCode},
        GameEventArgs{},
        GameEventArgs{nullptr},
    };
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::WriteAsset("stats.json", fuzz::FuzzAssets::Text(data, size));
    std::unique_ptr<StatsData> stats;
    try {
        stats = StatsData::Load("stats.json");
    } catch (const engine::AssetError&) {
        return 0;
    }
    for (const std::unique_ptr<Stat>& stat : stats->GetStats()) {
        FUZZ_CHECK(!stat->GetStatName().empty() && !stat->GetStatEvent().empty());
        const Stat* found = stats->GetStat(stat->GetStatName());
        FUZZ_CHECK(found != nullptr && found->GetStatName() == stat->GetStatName());
        if (stat->GetStatValue().type() == Kestrow::Framework::Stats::StatValueType::Undefined) {
            stat->value.SetType(stat->variableType);
        }
        for (const GameEventArgs& args : Events()) {
            stat->OnEvent(nullptr, args);
        }
        static_cast<void>(stat->TrySpendCurrency(3));
        static_cast<void>(stat->GetStatValue().ToString());
        static_cast<void>(stat->IsExpired());
    }
    FUZZ_CHECK(stats->GetStatStrings().size() == stats->GetStats().size());
    return 0;
}
