#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utility/IListExtensions.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Framework::Utility {
namespace {

constexpr int kSeed = 7;

TEST(IListExtensionsTest, EveryOrderOfThreeComesUpAsOftenAsAnother) {
    // 6000 shuffles: about 1000 of each of the six orders, give or take a few dozen. A draw
    // from the whole list at every place (a common slip) leans 889 to 1111; a draw that
    // never leaves an element where it is makes only two orders.
    constexpr int kShuffles = 6000;
    engine::RandomStream stream(kSeed);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < kShuffles; ++i) {
        std::array<int, 3> list{0, 1, 2};
        IListExtensions::Shuffle(list, stream);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6U);
    for (const auto& [order, count] : seen) {
        SCOPED_TRACE(testing::PrintToString(order));
        EXPECT_GT(count, 900);
        EXPECT_LT(count, 1100);
    }
}

TEST(IListExtensionsTest, AShuffleKeepsTheElementsAndFollowsTheSeed) {
    std::vector<std::string> names{"a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<std::string> first = names;
    std::vector<std::string> again = names;
    engine::Random::InitState(kSeed);
    IListExtensions::Shuffle(first);
    engine::Random::InitState(kSeed);
    IListExtensions::Shuffle(again);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, names);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, names);
}

TEST(IListExtensionsTest, ListsTooShortToChangeDrawNothing) {
    engine::RandomStream stream(kSeed);
    const engine::RandomStream::State before = stream.state();
    std::vector<int> empty;
    std::vector<int> one{4};
    IListExtensions::Shuffle(empty, stream);
    IListExtensions::Shuffle(one, stream);
    EXPECT_EQ(one, std::vector<int>{4});
    EXPECT_EQ(stream.state().words, before.words);
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
