#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/stats/StatManager.h"
#include "tests/support/EngineFixture.h"

namespace economytest {

using Kestrow::Framework::Events::GameEventArgs;

// Keeps every list one bus event carried while it lives.
struct Listener {
    explicit Listener(std::string_view event);
    std::vector<GameEventArgs> heard;
    std::function<void(const void*, const GameEventArgs&)> call;
    Kestrow::Framework::Events::EventSubscription subscription;
};

// An engine with the statistics the economy reads: the spendable "TotalCurrency", fed by
// "UpdateCurrency", starting from `startingBalance`, with the out-of-currency event set.
class EconomyFixture : public testsupport::EngineFixture {
  protected:
    static constexpr std::string_view kOutOfCurrency = "OnOutOfCurrency";

    EconomyFixture();
    ~EconomyFixture() override;

    void StartStats(int startingBalance = 0);
    // Ends the statistics and forgets what they saved, so the next start is a fresh one.
    void StopStats();
    int TotalCurrency() const;

    Kestrow::Framework::Stats::StatManager* stats = nullptr;
};

}  // namespace economytest
