#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"

namespace Kestrow::Framework::Events {
namespace {

// The composed names must meet the fixed ones where the game raises a composed name that
// another component hears by its fixed spelling.
TEST(GameEventNamesTest, ComposedNamesMatchTheNamesTheGameHearsThemBy) {
    struct Case {
        std::string composed;
        std::string_view expected;
    };
    const Case cases[] = {
        {EventNames::RewardTotal("Currency"), EventNames::RewardTotalCurrency},
        {EventNames::Reward("TotalCurrency"), "RewardTotalCurrency"},
        {EventNames::Update(EventNames::UpdateScore), "UpdateScoreUpdate"},
        {EventNames::RewardTotal(""), "RewardTotal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.composed, c.expected);
    }
}

}  // namespace
}  // namespace Kestrow::Framework::Events
