#pragma once

#include <string_view>

namespace Kestrow::Pelloran::Economy {

// The balance the game spends: the "TotalCurrency" stat. Everything that sells something
// spends through Spend, which lowers the stat through its own event and never below 0.
//
// Callers that must check first: the revive offer (price "Revive"), the challenge skip and
// the character unlock. Each asks CanSpend before it offers the purchase (to show the
// price as affordable or not) and then gives what it sells only when Spend answers Spent;
// any other answer means nothing was taken and nothing may be given.
class CurrencyBalance {
  public:
    static constexpr std::string_view kStatName = "TotalCurrency";

    enum class SpendResult {
        Spent,
        // The balance is smaller than the cost; the stat's out-of-currency event was raised.
        NotEnough,
        // A negative cost would pay the player; a caller's error.
        InvalidCost,
        // No statistics, or no "TotalCurrency" among them: there is nothing to spend from.
        NoBalance,
    };

    CurrencyBalance() = delete;

    // 0 when there is no balance to read.
    static int Balance();
    static bool CanSpend(int cost);
    [[nodiscard]] static SpendResult Spend(int cost);
};

}  // namespace Kestrow::Pelloran::Economy
