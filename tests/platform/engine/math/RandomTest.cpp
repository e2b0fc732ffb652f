/*
 * Tests a seeded random stream and the shared generator built to match it. Raw draws are compared
 * with known output and between streams, to show that seed and saved state fully decide the
 * sequence. The static mappings from bits to numbers are then checked at the smallest and largest
 * draw, where rounding and overflow would show. Range tests draw many values from fixed seeds, so
 * their results repeat from run to run. The last test runs the shared generator in step with a
 * separate stream and puts its state back afterwards.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/math/Random.h"
#include "platform/engine/math/RandomStream.h"

namespace engine {
namespace {

// Enough draws to meet every value of the narrow integer ranges and to come near both ends of the
// float ranges.
constexpr int kDraws = 20000;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Advances the caller's stream, so a second call continues the sequence instead of repeating it.
std::vector<std::uint32_t> Draw(RandomStream& stream, int count) {
    std::vector<std::uint32_t> bits;
    bits.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bits.push_back(stream.NextBits());
    }
    return bits;
}

TEST(RandomStream, MatchesTheGeneratorsReferenceOutput) {
    // First outputs of xoshiro128** from the state {1, 2, 3, 4}, as the algorithm's
    // authors publish it; any platform must produce these.
    RandomStream stream;
    stream.SetState({{1u, 2u, 3u, 4u}});
    // The first output comes from the second word: 2 * 5 = 10, rotated left by 7 bits is 1280,
    // times 9 is 11520. The step then turns that word into 2 ^ 3 ^ 1 = 0, so the second output
    // really is 0.
    EXPECT_EQ(Draw(stream, 3), (std::vector<std::uint32_t>{11520u, 0u, 5927040u}));
}

TEST(RandomStream, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomStream a(42);
    RandomStream b(42);
    RandomStream c(43);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));

    // The stream has already moved on 64 draws, so matching the first batch again shows that
    // seeding restarts it completely.
    a.InitState(42);
    EXPECT_EQ(Draw(a, 64), first);

    // Saved partway through the sequence, so restoring must resume from this point and not from
    // the seed.
    const RandomStream::State saved = a.state();
    const auto next = Draw(a, 16);
    a.SetState(saved);
    EXPECT_EQ(Draw(a, 16), next);
}

TEST(RandomStream, NegativeSeedsAreTheirTwosComplementBits) {
    RandomStream negative(-1);
    // As 64 bits in two's complement, -1 has every bit set, which is the largest unsigned seed.
    RandomStream unsignedSeed(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Draw(negative, 8), Draw(unsignedSeed, 8));
}

TEST(RandomStream, AllZeroStateIsReplacedSoDrawsDoNotStick) {
    RandomStream stream;
    // The generator only shifts, rotates and xors its state, so all zeros would map to itself and
    // every draw would be 0.
    stream.SetState({});
    const auto bits = Draw(stream, 8);
    EXPECT_NE(std::set<std::uint32_t>(bits.begin(), bits.end()).size(), 1u);
}

TEST(RandomStream, MappingsReachBothEndsExactly) {
    EXPECT_EQ(RandomStream::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(kAllOnes), 1.0f);
    EXPECT_NEAR(RandomStream::UnitFromBits(0x80000000u), 0.5f, 1e-6f);

    // The widest row has a span of twice the largest float, which overflows if computed directly.
    // In the reversed row, zero bits still give the first argument and all ones the second.
    const struct {
        float min;
        float max;
    } floats[] = {{0.0f, 1.0f},      {-3.5f, 2.25f},          {0.1f, 0.3f},
                  {1.0e-8f, 1.0e8f}, {-kFloatMax, kFloatMax}, {5.0f, -5.0f},
                  {2.0f, 2.0f}};
    for (const auto& f : floats) {
        SCOPED_TRACE(testing::Message() << f.min << " .. " << f.max);
        EXPECT_EQ(RandomStream::FloatFromBits(f.min, f.max, 0u), f.min);
        EXPECT_EQ(RandomStream::FloatFromBits(f.min, f.max, kAllOnes), f.max);
        const float middle = RandomStream::FloatFromBits(f.min, f.max, 0x80000000u);
        // The bounds are put in order here because the reversed row has its larger end first.
        EXPECT_GE(middle, std::min(f.min, f.max));
        EXPECT_LE(middle, std::max(f.min, f.max));
    }

    // Scaling maps a draw onto 0 to span - 1, so the largest draw with span 7 must give 6 and
    // never 7.
    for (std::uint32_t span : {1u, 2u, 7u, 1000u, kAllOnes}) {
        EXPECT_EQ(RandomStream::ScaleBits(0u, span), 0u) << span;
        EXPECT_EQ(RandomStream::ScaleBits(kAllOnes, span), span - 1u) << span;
    }
}

struct IntRangeCase {
    int min;
    int max;
};

TEST(RandomStream, HalfOpenIntRangeNeverReturnsItsMaximum) {
    // The row from INT_MIN to INT_MAX is wider than an int can express, and the last row holds
    // just one value, INT_MAX - 1.
    const IntRangeCase cases[] = {{0, 1},
                                  {0, 2},
                                  {0, 10},
                                  {-5, 5},
                                  {-3, -1},
                                  {100, 103},
                                  {INT_MIN, INT_MAX},
                                  {INT_MAX - 1, INT_MAX}};
    RandomStream stream(7);
    for (const IntRangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int drawn = stream.Range(c.min, c.max);
            ASSERT_GE(drawn, c.min);
            ASSERT_LT(drawn, c.max);
            seen.insert(drawn);
        }
        // Widened before subtracting, since the span of the full range would overflow int.
        const long long span = static_cast<long long>(c.max) - c.min;
        // Only narrow ranges can be checked for full coverage; 20000 draws cannot reach some four
        // billion values.
        if (span <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value is reachable";
        }
    }
}

TEST(RandomStream, InclusiveIntRangeReachesBothEnds) {
    // The last row ends at INT_MAX, where turning the range into a half-open one by adding 1 to
    // the maximum would overflow.
    const IntRangeCase cases[] = {{0, 0}, {1, 3}, {-2, 2}, {INT_MAX - 2, INT_MAX}};
    RandomStream stream(11);
    for (const IntRangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int drawn = stream.RangeInclusive(c.min, c.max);
            ASSERT_GE(drawn, c.min);
            ASSERT_LE(drawn, c.max);
            seen.insert(drawn);
        }
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min + 1);
    }
    // The full inclusive range has 2^32 values, a count that wraps to 0 in 32 bits, so it gets its
    // own check that draws are not stuck on one side.
    std::set<int> signs;
    for (int i = 0; i < 64; ++i) {
        signs.insert(stream.RangeInclusive(INT_MIN, INT_MAX) < 0 ? -1 : 1);
    }
    EXPECT_EQ(signs.size(), 2u) << "the full int range draws both signs";
}

TEST(RandomStream, EmptyOrReversedIntRangesGiveTheMinimum) {
    RandomStream stream(3);
    // Reversed bounds are not swapped: 7 and 3 give 7, the first argument, not the smaller one.
    const struct {
        int min;
        int max;
        int halfOpen;
        int inclusive;
    } cases[] = {{5, 5, 5, 5}, {7, 3, 7, 7}, {INT_MAX, INT_MIN, INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(stream.Range(c.min, c.max), c.halfOpen) << c.min << ", " << c.max;
        EXPECT_EQ(stream.RangeInclusive(c.min, c.max), c.inclusive) << c.min << ", " << c.max;
    }
}

TEST(RandomStream, IntDrawsAreEvenlySpread) {
    // A die over 60 000 throws from a fixed seed: each face within 5% of its share.
    constexpr int kThrows = 60000;
    constexpr int kFaces = 6;
    constexpr int kExpected = kThrows / kFaces;  // divides exactly
    // Each face is expected 10000 times, so counts from 9500 to 10500 pass.
    constexpr int kTolerance = kExpected / 20;
    RandomStream stream(2024);
    std::array<int, kFaces> counts{};
    for (int i = 0; i < kThrows; ++i) {
        ++counts[static_cast<std::size_t>(stream.Range(0, kFaces))];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, kExpected, kTolerance);
    }
}

TEST(RandomStream, FloatDrawsStayWithinTheirInclusiveRange) {
    const struct {
        float min;
        float max;
    } cases[] = {
        {0.0f, 1.0f}, {-2.0f, -1.0f}, {0.5f, 0.5f}, {3.0f, -3.0f}, {-kFloatMax, kFloatMax}};
    RandomStream stream(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        // Starting from opposite infinities lets the first draw replace both.
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -lowest;
        for (int i = 0; i < kDraws; ++i) {
            const float drawn = stream.Range(c.min, c.max);
            ASSERT_GE(drawn, std::min(c.min, c.max));
            ASSERT_LE(drawn, std::max(c.min, c.max));
            lowest = std::min(lowest, drawn);
            highest = std::max(highest, drawn);
        }
        // Each end is halved before subtracting so that the widest range does not overflow. For 0
        // to 1 the halved width is 0.5, and the draws must span at least 0.475 of it; a range of
        // equal ends needs 0.
        const float width = std::max(c.min, c.max) / 2.0f - std::min(c.min, c.max) / 2.0f;
        EXPECT_GE(highest / 2.0f - lowest / 2.0f, 0.95f * width) << "draws cover the range";
    }
    for (int i = 0; i < kDraws; ++i) {
        const float unit = stream.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

TEST(Random, SharedStreamFollowsItsSeed) {
    // The shared stream outlives this test, so its state is saved here and restored at the end to
    // keep other tests unaffected.
    const RandomStream::State before = Random::state();
    Random::InitState(99);
    RandomStream reference(99);
    // Mixing the four kinds of draw also checks that each uses up as much of the sequence as its
    // counterpart; a difference would put the later draws out of step.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
        EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
        EXPECT_EQ(Random::value(), reference.value());
        EXPECT_EQ(Random::RangeInclusive(1, 6), reference.RangeInclusive(1, 6));
    }
    Random::SetState(before);
}

}  // namespace
}  // namespace engine
