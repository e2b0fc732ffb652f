/*
 * Checks a haptics backend that turns an intensity and a duration into rumbles of SDL game
 * controllers. The two conversions are tested as plain functions; the other tests go through the
 * Haptics facade, with the backend reaching the pads through a handle from the input translator.
 * Virtual pads record the motor speeds they are sent. The translator learns of pads and button
 * presses from pumped events, so a test attaches or presses, then pumps, then rumbles.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/SdlInputTranslator.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/SdlRumbleHapticsBackend.h"
#include "tests/platform/engine/input/SdlTestSession.h"

namespace haptics {
namespace {

using sdltest::MotorCall;

// The expected speeds follow the intensity for the high motor and its square for the low one,
// scaled to 65535 and rounded: 0.25 gives 16384 (0x4000) and 4096 (0x1000), so weak rumbles are
// felt mostly in the high motor.
TEST(SdlRumbleHapticsBackendTest, IntensityDrivesTheLightMotorFirst) {
    // NaN compares false with any bound and so slips through a plain clamp; it has to come out as
    // silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float intensity;
        std::uint16_t low;
        std::uint16_t high;
    } cases[] = {
        {0.0f, 0, 0},
        {1.0f, 0xFFFF, 0xFFFF},
        {0.5f, 0x4000, 0x8000},
        {0.25f, 0x1000, 0x4000},
        {2.0f, 0xFFFF, 0xFFFF},
        {-1.0f, 0, 0},
        {nan, 0, 0},
    };
    for (const auto& c : cases) {
        const SdlRumbleHapticsBackend::MotorSpeeds speeds =
            SdlRumbleHapticsBackend::SpeedsFor(c.intensity);
        EXPECT_EQ(speeds.low, c.low) << c.intensity;
        EXPECT_EQ(speeds.high, c.high) << c.intensity;
    }
}

// The result stays within 1 and 65535: 0.1 ms becomes 1, and 100 s is cut to the limit. The huge
// 1e30 needs the cap before it is turned into an integer, which could not hold it. Infinity gets
// the minimum, not the maximum.
TEST(SdlRumbleHapticsBackendTest, DurationsBecomeWholeMillisecondsWithinSdlsLimit) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        std::uint32_t milliseconds;
    } cases[] = {
        {0.03f, 30},      {0.2f, 200},     {0.0001f, 1},   {0.0f, 1}, {-1.0f, 1},
        {65.535f, 65535}, {100.0f, 65535}, {1e30f, 65535}, {inf, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlRumbleHapticsBackend::MillisecondsFor(c.seconds), c.milliseconds) << c.seconds;
    }
}

TEST(SdlRumbleHapticsBackendTest, WithoutAPadTheFacadesLineIsTheOnlyTrace) {
    // Held by pointer so that the test can destroy the pads' owner while the backend still has its
    // handle.
    auto translator = std::make_unique<engine::input::SdlInputTranslator>();
    Haptics::SetBackend(std::make_unique<SdlRumbleHapticsBackend>(translator->GamepadsHandle()));
    {
        engine::LogCapture capture;
        Haptics::Rumble(0.5f, 0.2f);
        Haptics::PerformHapticFeedback(FeedbackConstant::KeyPress);
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
    translator.reset();
    {
        engine::LogCapture capture;
        Haptics::Rumble(0.5f, 0.2f);
        EXPECT_EQ(capture.Lines().size(), 1u) << "the pads' owner has gone";
    }
    Haptics::Reset();
}

class SdlRumbleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!session.started()) {
            GTEST_SKIP() << "SDL's controller subsystem did not start: " << session.error();
        }
        Haptics::SetBackend(std::make_unique<SdlRumbleHapticsBackend>(translator.GamepadsHandle()));
    }
    void TearDown() override { Haptics::Reset(); }

    void Pump() {
        engine::EventInputSource source;
        sdltest::PumpInto(translator, source);
    }

    // Declared before the translator, so the SDL session is there first and outlives it.
    sdltest::ControllerSession session;
    engine::input::SdlInputTranslator translator;
};

// Long enough that SDL's own stop never lands inside a test.
constexpr float kLong = 10.0f;

TEST_F(SdlRumbleTest, ARumbleReachesThePad) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    Pump();
    Haptics::Rumble(0.5f, kLong);
    Haptics::PerformHapticFeedback(FeedbackConstant::KeyPress);
    // Computed rather than written out, so the test holds for another key press intensity, as long
    // as its speeds differ from those of the rumble before.
    const SdlRumbleHapticsBackend::MotorSpeeds tick =
        SdlRumbleHapticsBackend::SpeedsFor(Haptics::kKeyPressIntensity);
    EXPECT_EQ(pad.rumbles(), (std::vector<MotorCall>{{0x4000, 0x8000}, {tick.low, tick.high}}));
}

TEST_F(SdlRumbleTest, TheMostRecentlyUsedPadRumbles) {
    sdltest::VirtualPad first;
    sdltest::VirtualPad second;
    ASSERT_TRUE(first.attached() && second.attached()) << SDL_GetError();
    Pump();

    Haptics::Rumble(1.0f, kLong);
    EXPECT_EQ(first.rumbles().size(), 0u);
    EXPECT_EQ(second.rumbles().size(), 1u) << "plugged in last";

    // A press makes the first pad the most recently used one, once it is pumped.
    first.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Pump();
    Haptics::Rumble(1.0f, kLong);
    EXPECT_EQ(first.rumbles().size(), 1u);
    EXPECT_EQ(second.rumbles().size(), 1u);

    // Another strength: SDL only extends a rumble asked for again at the same speeds.
    first.Detach();
    Pump();
    Haptics::Rumble(0.5f, kLong);
    EXPECT_EQ(second.rumbles().back(), (MotorCall{0x4000, 0x8000})) << "back to the pad left";
}

TEST_F(SdlRumbleTest, APadWithoutMotorsIsPassedOver) {
    sdltest::VirtualPad withMotors;
    sdltest::VirtualPad withoutMotors(false);
    ASSERT_TRUE(withMotors.attached() && withoutMotors.attached()) << SDL_GetError();
    Pump();
    // The pad without motors must be the first choice, or the test would pass without anything
    // being passed over.
    ASSERT_EQ(translator.gamepads().ByRecency().front(), withoutMotors.id());
    Haptics::Rumble(1.0f, kLong);
    EXPECT_EQ(withMotors.rumbles().size(), 1u);
}

TEST_F(SdlRumbleTest, APadThatRefusesIsReportedOnce) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    pad.RefuseRumbles();
    Pump();
    engine::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        Haptics::Rumble(0.5f, kLong);
    }
    // SDL does not take a refused speed as the current one, so three equal requests all reach the
    // pad, yet only one warning is logged.
    EXPECT_EQ(pad.rumbles().size(), 3u);
    EXPECT_EQ(capture.Count("refused a rumble", engine::LogLevel::Warning), 1u);
}

TEST_F(SdlRumbleTest, TheRumbleStopsAfterItsDuration) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    Pump();
    Haptics::Rumble(0.5f, 0.001f);
    // SDL stops the motors from its controller update once the duration is over; the wait is
    // for that to be due, not a measurement.
    for (int attempt = 0; attempt < 100 && pad.rumbles().size() < 2; ++attempt) {
        // Ends as soon as the stop arrives, and gives up after 100 rounds of at least 2 ms.
        SDL_Delay(2);
        SDL_GameControllerUpdate();
    }
    EXPECT_EQ(pad.rumbles(), (std::vector<MotorCall>{{0x4000, 0x8000}, {0, 0}}));
}

}  // namespace
}  // namespace haptics
