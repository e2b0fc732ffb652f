#include <cmath>
#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "game/gameplay/NearMissCue.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Gameplay::NearMissCue;

// Where the landing falls against the next bar's rest decides how close the call was: a tap
// late enough that the bar comes in just under the body, or a landing on the last of the
// swing that catches the bar at its edge, is a near miss; a jump over a bar that has long
// come to rest is not.
struct NearMissCase {
    const char* name;
    float landingBeforeRest;  // seconds; negative lands after the bar has come to rest
    bool cued;
    bool byAHair;  // the bar came in under the body within NearMissCue::kHairClearance
};

void PrintTo(const NearMissCase& c, std::ostream* out) {
    *out << c.name << ", lands " << std::abs(c.landingBeforeRest)
         << (c.landingBeforeRest < 0.0f ? " s after" : " s before") << " the bar's rest";
}

class NearMissPlayTest : public GameSceneFixture,
                         public ::testing::WithParamInterface<NearMissCase> {};

TEST_P(NearMissPlayTest, OnlyACloseCallIsCued) {
    const NearMissCase c = GetParam();
    StartRun();
    ASSERT_TRUE(LandNextBar());
    const float landing = lastAirTime + engine::Time::fixedDeltaTime();
    Level::Platform* bar = NextBar();
    ASSERT_NE(bar, nullptr);
    auto* cue = player().gameObject().GetComponent<NearMissCue>();
    ASSERT_NE(cue, nullptr);
    ASSERT_EQ(cue->cues(), 0) << "the first, ordinary landing is no close call";
    const std::uint64_t whooshes = audio::Audio::Recording()->CountOf(NearMissCue::kSound);

    ASSERT_TRUE(TapWhen([&] { return SecondsUntilRest(*bar) - landing - c.landingBeforeRest; }));
    ASSERT_TRUE(RunUntil(
        [&] { return !player().canUpdate || (player().canJump() && player().jumpTimer == 0.0f); }));
    ASSERT_TRUE(player().canUpdate) << "every case survives";
    Frame();
    EXPECT_EQ(cue->cues(), c.cued ? 1 : 0);
    EXPECT_EQ(audio::Audio::Recording()->CountOf(NearMissCue::kSound) - whooshes,
              std::uint64_t{c.cued ? 1u : 0u});
    EXPECT_EQ(NearMissCue::IsHair(cue->lastClear()), c.byAHair) << cue->lastClear();
    if (!c.cued) {
        EXPECT_GT(cue->lastClear(), 2.0f * NearMissCue::kHairClearance) << "a comfortable clear";
    }
    const auto* word = cue->gameObject().GetComponentInChildren<Gameplay::WorldLabel>(true);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->gameObject().activeSelf(), c.cued);
    if (c.cued) {
        ASSERT_NE(word->label(), nullptr);
        EXPECT_EQ(word->label()->text(), "Close!");
        RunUntil([] { return false; }, static_cast<int>(NearMissCue::kShowSeconds * 60.0f) + 2);
        EXPECT_FALSE(word->gameObject().activeSelf()) << "the word goes after its show";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timings, NearMissPlayTest,
    ::testing::Values(NearMissCase{"ByAHair", -0.145f, true, true},
                      NearMissCase{"Comfortably", -0.02f, false, false},
                      NearMissCase{"OnTheSwingWellInside", 0.03f, false, false},
                      NearMissCase{"AtTheVeryEdge", 0.12f, true, true}),
    [](const ::testing::TestParamInfo<NearMissCase>& param) { return param.param.name; });

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
