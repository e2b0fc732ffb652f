/*
 * Checks the registry of reward kinds, which is searched by name, and the record that carries only
 * a kind's name. The record gets its flags from the registry when SetFlags is called.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/RewardType.h"

namespace Kestrow::Pelloran::Economy {
namespace {

TEST(RewardTypeTest, TheRegistryHoldsTheThreeKindsInOrder) {
    EXPECT_EQ(RewardType::GetRewardTypes(),
              (std::vector<std::string>{"CharacterCategory", "Character", "Currency"}));
}

// Currency alone has the bit for ranges, 2: the others are 16 + 4 + 1 and 64 + 4 + 1.
TEST(RewardTypeTest, KindsAreFoundByNameWithTheirFlags) {
    const struct {
        std::string name;
        unsigned flags;
    } cases[] = {{"CharacterCategory", 21}, {"Character", 69}, {"Currency", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kind = RewardType::GetRewardTypeFromName(c.name);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->GetRewardType(), c.name);
        EXPECT_EQ(kind->Flags(), c.flags);
        EXPECT_EQ(RewardType::GetFlags(c.name), c.flags);
        EXPECT_FALSE(kind->GetIsTranslatable(c.name));
    }
}

// Names match by exact case, and "N/A", which a plain record answers as its type, is not a kind
// either.
TEST(RewardTypeTest, AnUnknownNameFindsNothing) {
    for (const std::string name : {"Nope", "", "currency", "N/A"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RewardType::GetTypeFromName(name), nullptr);
        EXPECT_EQ(RewardType::GetRewardTypeFromName(name), nullptr);
        EXPECT_EQ(RewardType::GetFlags(name), RewardType::Null);
        EXPECT_FALSE(RewardType().GetIsTranslatable(name));
    }
}

TEST(RewardTypeTest, SetFlagsCachesTheNamedKindsFlagsOnce) {
    RewardType record("Currency");
    EXPECT_EQ(record.GetRewardType(), "N/A") << "a record only names its kind";
    record.SetFlags();
    EXPECT_EQ(record.flag, RewardType::AllowRanges);
    // Renaming does not clear the cache, so the flags stay at Currency's 2 and do not become
    // Character's 69.
    record.RewardTypeString("Character");
    record.SetFlags();
    EXPECT_EQ(record.flag, RewardType::AllowRanges) << "a cache once filled stays";

    RewardType unknown("Nope");
    unknown.SetFlags();
    EXPECT_EQ(unknown.flag, RewardType::Null);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
