#include <chrono>
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "game/gameplay/DailyTower.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using namespace std::chrono;

// Every player meets the same tower on a day only while every build, on every machine, turns
// that date into the same seed: the seed of one date is pinned here, so a change of hash (or a
// hash the library chooses) shows as a failure rather than as players on two builds racing
// different towers.
TEST(DailyTowerSeed, IsFixedForADateAndDiffersBetweenNeighbouringDates) {
    EXPECT_EQ(DailyTower::SeedFor(year{2027} / January / 10), 16554423715651768338ull);

    std::set<std::uint64_t> seeds;
    const sys_days first{year{2026} / December / 25};
    constexpr int kDays = 400;
    for (int d = 0; d < kDays; ++d) {
        seeds.insert(DailyTower::SeedFor(year_month_day{first + days{d}}));
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(kDays))
        << "over a year and more, every day's tower is its own";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
