/*
 * Drives the static Input class one frame at a time and checks what a game would read from it. A
 * test queues events on a source, calls Input::BeginFrame with the current time to collect those
 * that are due, and then reads the down, up and held states, which stay fixed until the next
 * BeginFrame. ScriptedInput supplies events by time or for the next frame, and EventInputSource
 * supplies them as they are pushed. Since Input is shared by the whole process, the fixture resets
 * it around each test.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"

namespace engine {
namespace {

// The three flags are independent. A press and release in one frame reads {true, true, false},
// because down and up record what happened during the frame and held tells how it ended.
struct FrameReading {
    bool down;
    bool up;
    bool held;
};

FrameReading ReadPointer() {
    return {Input::GetPointerDown(), Input::GetPointerUp(), Input::GetPointer()};
}

// EXPECT_EQ needs this, and finds it by argument lookup, so it has to stay in the same namespace
// as FrameReading. The same goes for PrintTo.
bool operator==(const FrameReading& a, const FrameReading& b) {
    return a.down == b.down && a.up == b.up && a.held == b.held;
}

// Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const FrameReading& r, std::ostream* os) {
    *os << "{down " << r.down << ", up " << r.up << ", held " << r.held << "}";
}

class InputTest : public ::testing::Test {
  protected:
    // Resetting on both sides keeps a source or a held key from leaking in from, or out to, other
    // tests in the same process. It also removes the source, which the first test relies on.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Input owns the source and the test keeps a bare reference, so the reference must not be used
    // once another source has been installed or the input reset.
    ScriptedInput& Script() { return Input::Install(std::make_unique<ScriptedInput>()); }
    EventInputSource& Events() { return Input::Install(std::make_unique<EventInputSource>()); }
};

TEST_F(InputTest, NoSourceMeansNoInput) {
    for (double now : {0.0, 0.5, 1.0}) {
        Input::BeginFrame(now);
        EXPECT_EQ(ReadPointer(), (FrameReading{false, false, false}));
        EXPECT_FALSE(Input::GetBackKeyDown());
        EXPECT_FALSE(Input::GetKey(Key::Space));
        EXPECT_FALSE(Input::IsPointerOverUI());
        EXPECT_EQ(Input::PointerPosition(), glm::vec2(0.0f, 0.0f));
    }
}

TEST_F(InputTest, PressAndReleaseLatchForExactlyOneFrameEach) {
    ScriptedInput& script = Script();
    script.PressPointer({10.0f, 20.0f});
    Input::BeginFrame(0.0);
    EXPECT_EQ(ReadPointer(), (FrameReading{true, false, true}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10.0f, 20.0f));
    Input::BeginFrame(0.1);
    EXPECT_EQ(ReadPointer(), (FrameReading{false, false, true}));
    // The release carries no position of its own. It is reported where the last move left the
    // pointer, so the move has to come first.
    script.MovePointer({30.0f, 40.0f});
    script.ReleasePointer();
    Input::BeginFrame(0.2);
    EXPECT_EQ(ReadPointer(), (FrameReading{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30.0f, 40.0f));
    Input::BeginFrame(0.3);
    EXPECT_EQ(ReadPointer(), (FrameReading{false, false, false}));
    // The position outlives the press; it does not fall back to zero when nothing is held.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30.0f, 40.0f));
}

TEST_F(InputTest, TapWithinOneFrameStillReadsAsDown) {
    ScriptedInput& script = Script();
    script.TapNextFrame({5.0f, 6.0f});
    Input::BeginFrame(0.0);
    // The edges are kept although the pointer is already up at the end of the frame. A game that
    // polled held alone would miss this tap.
    EXPECT_EQ(ReadPointer(), (FrameReading{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(5.0f, 6.0f));
    Input::BeginFrame(0.016);
    EXPECT_EQ(ReadPointer(), (FrameReading{false, false, false}));
}

TEST_F(InputTest, ReleaseAndPressAgainWithinOneFrameStaysHeld) {
    ScriptedInput& script = Script();
    script.PressPointer({});
    Input::BeginFrame(0.0);
    script.ReleasePointer();
    script.PressPointer({1.0f, 1.0f});
    Input::BeginFrame(0.1);
    // The edges are the same as for a tap, but the order was release then press, so the pointer
    // ends the frame held.
    EXPECT_EQ(ReadPointer(), (FrameReading{true, true, true}));
}

// frameTimes and expected run in parallel, one reading per frame. The hold time applies to all
// taps of a case, and 0 puts press and release at the same moment.
struct TimedTapCase {
    const char* name;
    std::vector<double> tapTimes;
    double holdSeconds;
    std::vector<double> frameTimes;
    std::vector<FrameReading> expected;
};

TEST_F(InputTest, ScriptedTapsArriveAtTheFirstFrameThatReachesThem) {
    // An event arrives at the first frame whose time is equal to or later than its own: a tap at
    // 0.25 with frames at 0.2 and 0.3 is seen at 0.3. The release follows after the hold, so a tap
    // at 1.0 held for 0.1 ends at the frame at 1.1. If a frame jumps from 0.9 to 3.0, both edges
    // show up together, and several taps within one frame merge into a single down.
    const std::vector<TimedTapCase> cases = {
        {"due exactly on a frame",
         {0.5},
         0.0,
         {0.0, 0.49, 0.5, 0.6},
         {{false, false, false},
          {false, false, false},
          {true, true, false},
          {false, false, false}}},
        {"between frames goes to the later frame",
         {0.25},
         0.0,
         {0.2, 0.3, 0.4},
         {{false, false, false}, {true, true, false}, {false, false, false}}},
        {"held across frames",
         {1.0},
         0.1,
         {1.0, 1.05, 1.1, 1.2},
         {{true, false, true}, {false, false, true}, {false, true, false}, {false, false, false}}},
        {"two taps in one frame read as one down",
         {0.1, 0.2},
         0.0,
         {0.3, 0.4},
         {{true, true, false}, {false, false, false}}},
        {"queued out of order",
         {2.0, 1.0},
         0.0,
         {1.0, 1.5, 2.0},
         {{true, true, false}, {false, false, false}, {true, true, false}}},
        {"a long frame swallows press and release",
         {1.0},
         0.5,
         {0.9, 3.0},
         {{false, false, false}, {true, true, false}}},
    };
    for (const TimedTapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source per case keeps queued events apart and lets the clock start again at an
        // earlier time than the last case ended. All cases end with the pointer up, so no hold
        // carries over.
        ScriptedInput& script = Script();
        for (double at : c.tapTimes) {
            script.TapAt(at, {}, c.holdSeconds);
        }
        // Stops the test here if the lists differ in length, before the loop could index past the
        // end of expected.
        ASSERT_EQ(c.frameTimes.size(), c.expected.size());
        for (std::size_t i = 0; i < c.frameTimes.size(); ++i) {
            Input::BeginFrame(c.frameTimes[i]);
            EXPECT_EQ(ReadPointer(), c.expected[i]) << "frame at " << c.frameTimes[i];
        }
        // Counts what is still queued, so an event that was never delivered shows up even if the
        // readings happened to match.
        EXPECT_EQ(script.PendingCount(), 0u);
    }
}

TEST_F(InputTest, NextFrameEventsArriveEvenWhenTheClockStandsStill) {
    ScriptedInput& script = Script();
    Input::BeginFrame(5.0);
    script.TapNextFrame();
    // The time is the same as in the frame before. A next-frame event must not wait for the clock
    // to advance, as it would if it were stored as "later than now".
    Input::BeginFrame(5.0);
    EXPECT_TRUE(Input::GetPointerDown());
}

TEST_F(InputTest, BackKeyAndNamedKeysLatchOnlyThemselves) {
    ScriptedInput& script = Script();
    script.BackAt(1.0);
    script.KeyAt(Key::F11, 2.0);
    Input::BeginFrame(0.5);
    EXPECT_FALSE(Input::GetBackKeyDown());
    Input::BeginFrame(1.0);
    EXPECT_TRUE(Input::GetBackKeyDown());
    // Back is the Escape key under another name, and BackAt presses and releases it within one
    // frame, so both edges read true. The F11 event, due at 2.0, is still waiting.
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::F11));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetPointerDown());
    Input::BeginFrame(2.0);
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::F11));
}

// Space, Enter and the gamepad's A button count as a tap through GetTapKeyDown, yet they must not
// raise the pointer, or code that reads both would see one press twice.
TEST_F(InputTest, TapKeysAreTheDesktopsTapButNotThePointer) {
    const struct {
        Key key;
        bool tap;
    } cases[] = {{Key::Space, true},
                 {Key::Enter, true},
                 {Key::GamepadA, true},
                 {Key::Escape, false},
                 {Key::F11, false}};
    ScriptedInput& script = Script();
    for (const auto& c : cases) {
        script.KeyNextFrame(c.key);
        Input::BeginFrame(0.0);
        EXPECT_EQ(Input::GetTapKeyDown(), c.tap) << static_cast<int>(c.key);
        EXPECT_FALSE(Input::GetPointerDown());
        // An empty frame between cases shows that the tap lasts one frame, and clears it before
        // the next key is tried.
        Input::BeginFrame(0.0);
        EXPECT_FALSE(Input::GetTapKeyDown());
    }
}

TEST_F(InputTest, HeldKeysReadAsHeldUntilReleased) {
    const Key keys[] = {Key::Space, Key::Enter, Key::Escape, Key::F11, Key::GamepadA};
    for (Key key : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        ScriptedInput& script = Script();
        // PressKey leaves the key down until ReleaseKey, unlike KeyNextFrame, whose press is over
        // after one frame in the test above.
        script.PressKey(key);
        Input::BeginFrame(0.0);
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        Input::BeginFrame(0.1);
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        script.ReleaseKey(key);
        Input::BeginFrame(0.2);
        EXPECT_TRUE(Input::GetKeyUp(key));
        EXPECT_FALSE(Input::GetKey(key));
        // Starts the next key without a source or state from this one; its frames begin again at
        // time 0.
        Input::Reset();
    }
}

TEST_F(InputTest, ReplacingTheSourceReleasesWhatTheOldOneHeld) {
    ScriptedInput& script = Script();
    script.PressPointer({});
    script.PressKey(Key::Space);
    Input::BeginFrame(0.0);
    ASSERT_TRUE(Input::GetPointer());
    // The old source goes away with a press and a key still down, so no release for them can
    // arrive any more. Input has to let go of both itself, or they would read as held for good.
    Input::SetSource(nullptr);
    Input::BeginFrame(0.1);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetPointerDown());
}

TEST_F(InputTest, UIHitTestIsAskedAtThePointerPosition) {
    ScriptedInput& script = Script();
    // The test function stands in for a UI that covers everything with y above 1000, so the answer
    // depends on the position it is given: 100 misses and 1500 hits.
    Input::SetUIHitTest([](glm::vec2 at) { return at.y > 1000.0f; });
    const struct {
        glm::vec2 at;
        bool overUI;
    } cases[] = {{{500.0f, 100.0f}, false}, {{500.0f, 1500.0f}, true}};
    for (const auto& c : cases) {
        script.TapNextFrame(c.at);
        Input::BeginFrame(0.0);
        EXPECT_EQ(Input::IsPointerOverUI(), c.overUI) << c.at.y;
    }
    Input::SetUIHitTest(nullptr);
    // The pointer still rests at y = 1500, so false here comes from the missing hit test and not
    // from the position.
    EXPECT_FALSE(Input::IsPointerOverUI());
}

// A control that stops taking input as soon as it is clicked must not leave its own tap
// falling through to the game behind it later in the same frame.
TEST_F(InputTest, ATapOnTheUIStaysOnTheUIForTheWholeFrameWhateverItChanged) {
    ScriptedInput& script = Script();
    bool controlThere = true;
    Input::SetUIHitTest([&controlThere](glm::vec2) { return controlThere; });
    script.TapNextFrame({500.0f, 500.0f});
    // The hit test has to be asked while the frame begins, with the control still there, and the
    // answer kept. Asking on the first call to IsPointerOverUI would be too late, since the
    // control is gone by then.
    Input::BeginFrame(0.0);
    controlThere = false;  // the click hid or disabled the control
    EXPECT_TRUE(Input::IsPointerOverUI()) << "the tap landed on the control";
    Input::BeginFrame(0.0);
    EXPECT_FALSE(Input::IsPointerOverUI()) << "without a new tap the UI is asked as it is now";

    controlThere = false;
    script.TapNextFrame({500.0f, 500.0f});
    Input::BeginFrame(0.0);
    controlThere = true;  // a control that appears under a tap does not take it
    EXPECT_FALSE(Input::IsPointerOverUI());
}

TEST_F(InputTest, NaNTimeIsDeliveredNextFrameWithAWarning) {
    LogCapture capture;
    ScriptedInput& script = Script();
    // NaN compares false with any time, so a plain "due by now" check would leave this tap in the
    // queue forever. It is treated as due at once, and a single warning tells the script's writer.
    script.TapAt(std::numeric_limits<double>::quiet_NaN());
    Input::BeginFrame(0.0);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(capture.Count("NaN", LogLevel::Warning), 1u);
}

TEST_F(InputTest, LongScriptDeliversEveryTapOnce) {
    ScriptedInput& script = Script();
    constexpr int kTaps = 700;
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < kTaps; ++i) {
        // Taps start at 0.5 seconds, which is frame 30, and follow three frames apart, so rounding
        // cannot push two into the same frame and merge them. The last is due at frame 30 + 3 *
        // 699 = 2127, well within the 2800 frames that are run.
        script.TapAt(0.5 + 3.0 * kFrame * i);
    }
    int downs = 0;
    for (int frame = 0; frame < 4 * kTaps; ++frame) {
        Input::BeginFrame(kFrame * frame);
        downs += Input::GetPointerDown() ? 1 : 0;
        if (frame % 100 == 0) {
            // Adds 28 taps far in the future while others are being delivered. They stay queued to
            // the end and must neither fire nor disturb the order of those that are due.
            script.TapAt(1.0e9);
        }
    }
    EXPECT_EQ(downs, kTaps);
}

TEST_F(InputTest, WindowEventsArriveInOrderWithMovesFolded) {
    EventInputSource& events = Events();
    events.Push(InputEvent::PointerMove({1.0f, 1.0f}));
    events.Push(InputEvent::PointerMove({2.0f, 2.0f}));
    events.Push(InputEvent::PointerMove({3.0f, 3.0f}));
    // Moves in a row collapse into the latest, so three leave one pending event. The press and the
    // key that follow are kept in order behind it.
    EXPECT_EQ(events.PendingCount(), 1u);
    events.Push(InputEvent::PointerDown({4.0f, 4.0f}));
    events.Push(InputEvent::KeyDown(Key::Enter));
    Input::BeginFrame(0.0);
    EXPECT_EQ(ReadPointer(), (FrameReading{true, false, true}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(4.0f, 4.0f));
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_EQ(events.PendingCount(), 0u);
    Input::BeginFrame(0.1);
    EXPECT_EQ(ReadPointer(), (FrameReading{false, false, true}));
}

TEST_F(InputTest, StalledWindowKeepsReleasesSoNothingStaysHeld) {
    LogCapture capture;
    EventInputSource& events = Events();
    // Nothing collects during these pushes, as when a window stops running frames while events
    // keep coming. The source has to limit its queue, so fewer than 3000 remain.
    for (int i = 0; i < 3000; ++i) {
        events.Push(InputEvent::PointerDown({0.0f, 0.0f}));
    }
    // Releases must get in even when the queue is full. If this one were dropped like the surplus
    // presses, the pointer would read as held after the stall.
    events.Push(InputEvent::PointerUp({0.0f, 0.0f}));
    events.Push(InputEvent::KeyUp(Key::Space));
    EXPECT_LT(events.PendingCount(), 3000u);
    Input::BeginFrame(0.0);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    // One warning is expected for the whole stall, not one per dropped event.
    EXPECT_EQ(capture.Count("dropping", LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
