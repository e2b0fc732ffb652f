/*
 * Exercises the haptics facade against its recording backend and against a replacement. Calls go
 * through static functions, which check the request, log it and hand it to the current backend;
 * the tests then read the recording or the captured log. As the backend is static state, the
 * fixture resets it around each test.
 */
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/EngineFixture.h"

namespace haptics {
namespace {

class HapticsTest : public testsupport::EngineFixture {
  protected:
    HapticsTest() { Haptics::Reset(); }
    ~HapticsTest() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, TheKeyPressFeedbackIsRecordedAndLogged) {
    // Two frames run before the first request and one more before the second, which is why they
    // are stamped 2 and 3 and why the second has a later time.
    Frames(2);
    engine::LogCapture capture;
    Haptics::PerformHapticFeedback(FeedbackConstant::KeyPress);
    Frame();
    Haptics::PerformHapticFeedback(FeedbackConstant::KeyPress);

    ASSERT_NE(Haptics::Recording(), nullptr);
    const std::vector<RecordedHaptic> requests = Haptics::Recording()->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].request.feedbackConstant, 1);
    EXPECT_FLOAT_EQ(requests[0].request.intensity, Haptics::kKeyPressIntensity);
    EXPECT_FLOAT_EQ(requests[0].request.seconds, Haptics::kKeyPressSeconds);
    EXPECT_EQ(requests[0].frame, 2);
    EXPECT_EQ(requests[1].frame, 3);
    EXPECT_GT(requests[1].time, requests[0].time);
    EXPECT_EQ(capture.Count("Haptics: feedback 1", engine::LogLevel::Info), 2u);
}

struct RumbleCase {
    const char* label;
    float intensity;
    float seconds;
    // False means refused: nothing is recorded, one warning is logged and the expected intensity
    // is not looked at.
    bool performed;
    float expectedIntensity;
};

TEST_F(HapticsTest, RumblesAreClampedOrRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An intensity outside 0 to 1 is pulled to the nearer end and still performed, even at 0. A
    // duration that is not above zero, or a value that is not a number, refuses the request.
    const RumbleCase cases[] = {
        {"plain", 0.5f, 0.2f, true, 0.5f},
        {"too strong", 3.0f, 0.2f, true, 1.0f},
        {"negative", -1.0f, 0.2f, true, 0.0f},
        {"no duration", 0.5f, 0.0f, false, 0.0f},
        {"negative duration", 0.5f, -0.1f, false, 0.0f},
        {"duration not a number", 0.5f, nan, false, 0.0f},
        {"intensity not a number", nan, 0.2f, false, 0.0f},
    };
    for (const RumbleCase& c : cases) {
        // The recording lasts across rows, so it is emptied to let each row count from zero.
        Haptics::Recording()->Clear();
        engine::LogCapture capture;
        Haptics::Rumble(c.intensity, c.seconds);
        const std::vector<RecordedHaptic> requests = Haptics::Recording()->Requests();
        ASSERT_EQ(requests.size(), c.performed ? 1u : 0u) << c.label;
        EXPECT_EQ(capture.Count("refused", engine::LogLevel::Warning), c.performed ? 0u : 1u)
            << c.label;
        if (c.performed) {
            EXPECT_EQ(requests[0].request.feedbackConstant, 0) << c.label;
            EXPECT_FLOAT_EQ(requests[0].request.intensity, c.expectedIntensity) << c.label;
            EXPECT_FLOAT_EQ(requests[0].request.seconds, c.seconds) << c.label;
        }
    }
}

TEST_F(HapticsTest, TheHistoryIsBoundedButCountsEveryRequest) {
    const std::size_t total = RecordingHapticsBackend::kHistoryCapacity + 5;
    for (std::size_t i = 0; i < total; ++i) {
        // The duration doubles as a serial number. With five requests too many, those numbered 0
        // to 4 drop out and the oldest one left is number 5, at 0.01 * 6 = 0.06 seconds.
        Haptics::Rumble(0.5f, 0.01f * static_cast<float>(i + 1));
    }
    const std::vector<RecordedHaptic> requests = Haptics::Recording()->Requests();
    ASSERT_EQ(requests.size(), RecordingHapticsBackend::kHistoryCapacity);
    EXPECT_FLOAT_EQ(requests.front().request.seconds, 0.06f) << "the five oldest went";
    EXPECT_EQ(Haptics::Recording()->TotalRequests(), total);
}

class CountingBackend : public HapticsBackend {
  public:
    explicit CountingBackend(int& count) : count_(count) {}
    void Perform(const HapticRequest& /*request*/) override { ++count_; }

  private:
    // The counter belongs to the test, since the facade owns the backend and destroys it. It must
    // outlive the backend.
    int& count_;
};

TEST_F(HapticsTest, AnotherBackendReceivesTheCalls) {
    int performed = 0;
    Haptics::SetBackend(std::make_unique<CountingBackend>(performed));
    // The recording can be reached only while the recording backend is the current one, so callers
    // must expect null here.
    EXPECT_EQ(Haptics::Recording(), nullptr);
    Haptics::PerformHapticFeedback(FeedbackConstant::KeyPress);
    Haptics::Rumble(1.0f, 0.1f);
    EXPECT_EQ(performed, 2);
    // Null brings the recording backend back, with an empty history.
    Haptics::SetBackend(nullptr);
    ASSERT_NE(Haptics::Recording(), nullptr);
    EXPECT_TRUE(Haptics::Recording()->Requests().empty());
}

}  // namespace
}  // namespace haptics
