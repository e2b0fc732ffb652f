/*
 * Drives sequences, which are coroutines owned by a component, one simulated frame at a time, and
 * checks when they resume, in what order, and when their coroutine frames are destroyed. The
 * sequences write lines to a ProbeLog that also receives the probe's own frame calls, so the place
 * of a line shows the phase in which a sequence resumed. Several also hold a guard on a counter,
 * and zero there means the coroutine frame is gone, not merely suspended. Tests on the fixture
 * begin after one frame with an empty log. Logs, counters and some handles are passed by
 * reference, so they must outlive the sequences.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Sequence;
using engine::SequenceHandle;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;
using testsupport::ProbeLog;
using Lines = std::vector<std::string>;

// Counts live coroutine frames through a local that every test sequence holds.
struct FrameGuard {
    explicit FrameGuard(int& live) : live_(live) { ++live_; }
    ~FrameGuard() { --live_; }
    // Copying is ruled out because a copy would lower the counter when destroyed without ever
    // having raised it.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    // The destructor writes through this reference, even when the engine destroys a suspended
    // sequence, so the counter has to outlive the coroutine.
    int& live_;
};

// The wait is taken by value because a coroutine keeps its parameters in its own frame. A
// reference to the temporary that callers pass in would dangle once the body suspends.
template <typename Wait>
Sequence AwaitOnce(ProbeLog& log, Wait wait) {
    log.Record("seq.before");
    co_await wait;
    log.Record("seq.after");
}

// Records one numbered line per frame and then ".done". With count 2, "name.0" comes at the start,
// "name.1" one frame later and "name.done" a frame after that; with count 0 it never suspends. The
// name is a value so that it survives the suspensions.
Sequence Steps(ProbeLog& log, std::string name, int count, int& live) {
    const FrameGuard guard(live);
    for (int i = 0; i < count; ++i) {
        log.Record(name + "." + std::to_string(i));
        co_await engine::NextFrame();
    }
    log.Record(name + ".done");
}

// Awaits two Steps one after the other, so at most two guards are alive for it at a time: its own
// and that of the nested sequence it is waiting for.
Sequence Outer(ProbeLog& log, int& live) {
    const FrameGuard guard(live);
    log.Record("outer.begin");
    co_await Steps(log, "inner", 2, live);
    log.Record("outer.between");
    co_await Steps(log, "second", 1, live);
    log.Record("outer.end");
}

class SequenceTest : public EngineFixture {
  protected:
    void SetUp() override {
        probe = &CreateProbe("a");
        // Whatever the probe records while it is created and during its first frame is cleared
        // below, so tests compare only what they cause themselves.
        Frame();
        log.Clear();
    }

    // Frames run until "seq.after" appears (at most `limit`), or -1.
    int FramesUntilResumed(int limit = 200) {
        // The frame runs before the log is searched, so a sequence resuming in the very next frame
        // gives 1. One that had already resumed before the call would give 1 as well, which is why
        // the caller checks the log first.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (log.Count("seq.after") > 0) {
                return frame;
            }
        }
        return -1;
    }

    std::string EntryBefore(const std::string& entry) const {
        const auto& entries = log.entries();
        // Starts at 1 because the first entry has nothing before it. An entry found only at index
        // 0 therefore gives the same empty string as one that is absent.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (entries[i] == entry) {
                return entries[i - 1];
            }
        }
        return "";
    }

    ProbeComponent* probe = nullptr;
    int live = 0;
};

struct WaitCase {
    const char* name;
    // A factory and not a finished sequence, because the cases are built before any fixture and
    // its log exist.
    std::function<Sequence(ProbeLog&)> make;
    int frames;                // frames of 1/60 s until it resumes
    const char* resumesAfter;  // the probe call just before it resumes
};

// GoogleTest finds this overload by argument-dependent lookup; without it, the parameter of a
// failing case would be printed as raw bytes.
void PrintTo(const WaitCase& wait, std::ostream* out) {
    *out << wait.name;
}

class SequenceWaitTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

// The expected counts follow from frames of 1/60 s: 0.5 s takes 30 frames and 0.25 s takes 15.
TEST_P(SequenceWaitTest, ResumesWhenAndWhereItsWaitSays) {
    const WaitCase& wait = GetParam();
    probe->StartSequence(wait.make(log));
    // StartSequence runs the body up to its first suspension. Even a wait of zero seconds must
    // suspend there and not let the body run on.
    EXPECT_EQ(log.entries(), (Lines{"seq.before"}));
    EXPECT_EQ(FramesUntilResumed(), wait.frames);
    // The probe's calls are in the same log, so the entry just before the resumption tells whether
    // it came after Update, FixedUpdate or LateUpdate.
    EXPECT_EQ(EntryBefore("seq.after"), wait.resumesAfter);
}

// Started after the first frame (frameCount 1), outside any frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, SequenceWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", [](ProbeLog& l) { return AwaitOnce(l, engine::NextFrame()); }, 1,
                 "a.Update"},
        WaitCase{"NextFixedStep", [](ProbeLog& l) { return AwaitOnce(l, engine::NextFixedStep()); },
                 1, "a.FixedUpdate"},
        WaitCase{"EndOfFrame", [](ProbeLog& l) { return AwaitOnce(l, engine::EndOfFrame()); }, 1,
                 "a.LateUpdate"},
        WaitCase{"WaitForSeconds",
                 [](ProbeLog& l) { return AwaitOnce(l, engine::WaitForSeconds(0.5f)); }, 30,
                 "a.Update"},
        WaitCase{"WaitForSecondsZero",
                 [](ProbeLog& l) { return AwaitOnce(l, engine::WaitForSeconds(0.0f)); }, 1,
                 "a.Update"},
        WaitCase{"WaitForSecondsRealtime",
                 [](ProbeLog& l) { return AwaitOnce(l, engine::WaitForSecondsRealtime(0.25f)); },
                 15, "a.Update"},
        WaitCase{"WaitUntil",
                 [](ProbeLog& l) {
                     // The count is 1 at the start, so the next frames are numbered 2, 3 and 4,
                     // and the third one meets the condition.
                     return AwaitOnce(
                         l, engine::WaitUntil([] { return engine::Time::frameCount() >= 4; }));
                 },
                 3, "a.Update"},
        WaitCase{"WaitWhile",
                 [](ProbeLog& l) {
                     // Holds through the frames numbered 2 to 5 and lets go in number 6, the fifth
                     // after the start.
                     return AwaitOnce(
                         l, engine::WaitWhile([] { return engine::Time::frameCount() < 6; }));
                 },
                 5, "a.Update"}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

TEST_F(SequenceTest, ScaledWaitsHoldAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    engine::Time::SetTimeScale(0.0f);
    const SequenceHandle scaled =
        probe->StartSequence(AwaitOnce(log, engine::WaitForSeconds(0.1f)));
    const SequenceHandle real =
        probe->StartSequence(AwaitOnce(log, engine::WaitForSecondsRealtime(0.1f)));
    // Thirty frames are half a second of real time, well past 0.1 s, while the scaled clock stands
    // still.
    Frames(30);
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    engine::Time::SetTimeScale(1.0f);
    // None of the scaled 0.1 s has passed yet, so all of it, 6 frames of 1/60 s, is still to run.
    Frames(6);
    EXPECT_FALSE(scaled.IsRunning());
}

TEST_F(SequenceTest, FirstSegmentRunsAtOnceAndAnEndedSequenceReadsAsStopped) {
    const SequenceHandle handle = probe->StartSequence(Steps(log, "s", 0, live));
    // With a count of 0 the body has no wait and runs to its end inside StartSequence, so the
    // returned handle belongs to a sequence that is already over.
    EXPECT_EQ(log.entries(), (Lines{"s.done"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(probe->runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, NestedSequencesRunToCompletionInsideTheOuterOne) {
    // Keeps the probe's own calls out of the log so that its entries can be compared as a whole.
    probe->recordFrameCalls = false;
    const SequenceHandle handle = probe->StartSequence(Outer(log, live));
    EXPECT_EQ(log.entries(), (Lines{"outer.begin", "inner.0"}));
    // The first frame gives "inner.1". The second gives "inner.done", "outer.between" and
    // "second.0", because the outer sequence goes on in the same frame in which the nested one
    // ends. The third gives "second.done" and "outer.end", and the fourth must add nothing.
    Frames(4);
    EXPECT_EQ(log.entries(), (Lines{"outer.begin", "inner.0", "inner.1", "inner.done",
                                    "outer.between", "second.0", "second.done", "outer.end"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, StoppingTheOuterSequenceDestroysTheNestedOne) {
    const SequenceHandle handle = probe->StartSequence(Outer(log, live));
    // One guard belongs to Outer and one to the Steps it awaits; stopping the outer handle has to
    // release both without another frame.
    EXPECT_EQ(live, 2);
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
    handle.Stop();  // harmless
}

TEST_F(SequenceTest, SequencesStopAsObjectsByHandleOrAll) {
    // A count of 100 keeps these waiting far longer than the test runs, so a sequence that reads
    // as stopped cannot simply have finished.
    const SequenceHandle a = probe->StartSequence(Steps(log, "a", 100, live));
    const SequenceHandle b = probe->StartSequence(Steps(log, "b", 100, live));
    const SequenceHandle c = probe->StartSequence(Steps(log, "c", 100, live));
    EXPECT_EQ(probe->runningSequenceCount(), 3u);
    probe->StopSequence(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // A handle of another component's sequence is left alone.
    ProbeComponent& other = CreateProbe("other");
    other.StopSequence(b);
    EXPECT_TRUE(b.IsRunning());
    probe->StopAllSequences();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(live, 0);
}

struct StopCase {
    const char* name;
    std::function<void(ProbeComponent&)> stop;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class SequenceOwnerStopTest : public SequenceTest,
                              public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceOwnerStopTest, SequencesStopWithTheirComponent) {
    const SequenceHandle handle = probe->StartSequence(Steps(log, "s", 100, live));
    Frame();
    // The probe is not used after this call, because some of the cases destroy it or its object.
    GetParam().stop(*probe);
    // Checked before another frame runs: the stop takes effect within the call, even where
    // destruction is only requested.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
    log.Clear();
    // The log reached "s.1" in the frame above, so "s.2" would be due in the first of these three.
    Frames(3);
    EXPECT_EQ(log.Count("s.2"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SequenceOwnerStopTest,
    ::testing::Values(StopCase{"Disabled", [](ProbeComponent& p) { p.SetEnabled(false); }},
                      StopCase{"ObjectDeactivated",
                               [](ProbeComponent& p) { p.gameObject().SetActive(false); }},
                      StopCase{"ParentDeactivated",
                               [](ProbeComponent& p) {
                                   engine::GameObject& holder = engine::CreateGameObject("holder");
                                   // The probe's own object is never switched off here; it becomes
                                   // inactive only through its parent.
                                   p.transform().SetParent(&holder.transform());
                                   holder.SetActive(false);
                               }},
                      StopCase{"DestroyRequested", [](ProbeComponent& p) { engine::Destroy(p); }},
                      StopCase{"ObjectDestroyRequested",
                               [](ProbeComponent& p) { engine::Destroy(p.gameObject()); }}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

TEST_F(SequenceTest, ReEnabledComponentDoesNotResumeOldSequences) {
    const SequenceHandle handle = probe->StartSequence(Steps(log, "s", 100, live));
    probe->SetEnabled(false);
    // Disabling ends a sequence for good and does not pause it, so enabling the component again
    // finds nothing to continue.
    probe->SetEnabled(true);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(probe->runningSequenceCount(), 0u);
}

// The handle comes by reference because it is still empty when this coroutine is created. The
// caller assigns it once StartSequence returns, before the next frame reads it here.
Sequence StopsItself(ProbeLog& log, const SequenceHandle& self) {
    co_await engine::NextFrame();
    // Stopping from inside does not cut the running segment short: the next line is still
    // recorded, and the sequence ends at the following co_await.
    self.Stop();
    log.Record("self.afterStop");
    co_await engine::NextFrame();
    log.Record("self.never");
}

TEST_F(SequenceTest, ASequenceStoppingItselfFinishesItsSegmentThenEnds) {
    SequenceHandle handle;
    handle = probe->StartSequence(StopsItself(log, handle));
    Frames(3);
    EXPECT_EQ(log.Count("self.afterStop"), 1u);
    EXPECT_EQ(log.Count("self.never"), 0u);
    EXPECT_FALSE(handle.IsRunning());
}

Sequence DeactivatesOwner(ProbeLog& log, engine::GameObject& owner, int& live) {
    const FrameGuard guard(live);
    co_await engine::NextFrame();
    // This stops the sequence while its own code is running. Its frame has to stay alive until the
    // next wait, since the line below still uses the log parameter stored in it.
    owner.SetActive(false);
    log.Record("deactivated");
    co_await engine::NextFrame();
    log.Record("never");
}

TEST_F(SequenceTest, ASequenceDeactivatingItsOwnObjectEndsSafely) {
    const SequenceHandle handle =
        probe->StartSequence(DeactivatesOwner(log, probe->gameObject(), live));
    Frames(3);
    EXPECT_EQ(log.Count("deactivated"), 1u);
    EXPECT_EQ(log.Count("never"), 0u);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
}

Sequence StopsAnother(ProbeLog& log, const SequenceHandle& victim) {
    co_await engine::NextFrame();
    victim.Stop();
    log.Record("stopper.stopped");
}

TEST_F(SequenceTest, StoppingAnotherSequenceDuringAPhaseSkipsOnlyIt) {
    SequenceHandle victim;
    // Sequences resume in the order they were started, so the stopper must come first: it then
    // stops the victim before the victim's turn in the same frame.
    probe->StartSequence(StopsAnother(log, victim));
    victim = probe->StartSequence(Steps(log, "victim", 100, live));
    const SequenceHandle bystander = probe->StartSequence(Steps(log, "bystander", 100, live));
    probe->recordFrameCalls = false;
    // Drops "victim.0" and "bystander.0", which were recorded while the sequences started.
    log.Clear();
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"stopper.stopped", "bystander.1"}));
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_TRUE(bystander.IsRunning());
}

Sequence StartsAnother(ProbeLog& log, ProbeComponent& owner, int& live) {
    co_await engine::NextFrame();
    // Runs while waiting sequences are being resumed. If the child joined that same pass,
    // "child.1" would appear one frame early.
    owner.StartSequence(Steps(log, "child", 100, live));
}

TEST_F(SequenceTest, ASequenceStartedDuringAPhaseWaitsForItsNextWait) {
    probe->recordFrameCalls = false;
    probe->StartSequence(StartsAnother(log, *probe, live));
    Frame();
    // Its first segment ran inside StartSequence; its NextFrame is the next frame's.
    EXPECT_EQ(log.entries(), (Lines{"child.0"}));
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"child.0", "child.1"}));
}

TEST_F(SequenceTest, ASequenceStartedInUpdateResumesInTheNextFrame) {
    probe->recordFrameCalls = false;
    // Sequences waiting for the next frame resume after Update, so one started here could be
    // picked up again in the same frame. The first comparison below rules that out.
    probe->On(ProbeEvent::Update, [this] {
        // Removes the handler on its first call, so the second frame does not start another
        // sequence.
        probe->On(ProbeEvent::Update, nullptr);
        probe->StartSequence(Steps(log, "s", 2, live));
    });
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"s.0"}));
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"s.0", "s.1"}));
}

Sequence Throws(ProbeLog& log, int& live) {
    const FrameGuard guard(live);
    co_await engine::NextFrame();
    log.Record("throw");
    throw std::runtime_error("bar missing");
}

Sequence NestedThrow(ProbeLog& log, int& live) {
    const FrameGuard guard(live);
    // Nothing catches the exception here, so it passes from the nested sequence through this one,
    // releasing both guards and skipping the line below.
    co_await Throws(log, live);
    log.Record("never");
}

TEST_F(SequenceTest, AnExceptionStopsOnlyItsSequenceWithAnErrorLine) {
    engine::LogCapture capture;
    const SequenceHandle failing = probe->StartSequence(NestedThrow(log, live));
    const SequenceHandle healthy = probe->StartSequence(Steps(log, "ok", 100, live));
    Frame();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(healthy.IsRunning());
    EXPECT_EQ(log.Count("never"), 0u);
    // One error line for the whole chain, not one for each nested level.
    EXPECT_EQ(capture.Count("bar missing", engine::LogLevel::Error), 1u);
    Frame();
    // "ok.0" came at the start and "ok.1" in the frame that failed, so the healthy sequence has
    // missed no turn.
    EXPECT_EQ(log.Count("ok.2"), 1u);
    // Its guard has to go before the counter can show that both failed coroutine frames were
    // destroyed.
    healthy.Stop();
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, StartingOnAnInactiveComponentIsRefused) {
    engine::LogCapture capture;
    probe->SetEnabled(false);
    log.Clear();
    // Calling Steps only creates the sequence; its body runs in StartSequence. A refusal therefore
    // leaves neither a log line nor a raised counter.
    const SequenceHandle handle = probe->StartSequence(Steps(log, "s", 3, live));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(capture.Count("StartSequence", engine::LogLevel::Warning), 1u);
}

// The condition is held by value and moved into the wait, but whatever its lambda captured by
// reference must still outlive the sequence.
Sequence AwaitsCondition(ProbeLog& log, std::function<bool()> condition, int& live) {
    const FrameGuard guard(live);
    co_await engine::WaitUntil(std::move(condition));
    log.Record("condition.after");
}

TEST_F(SequenceTest, AConditionThatStopsItsOwnSequenceEndsItSafely) {
    SequenceHandle handle;
    handle = probe->StartSequence(AwaitsCondition(
        log,
        [&] {
            // The stop outweighs the result: although the condition returns true, the code after
            // the wait must not run.
            handle.Stop();
            return true;
        },
        live));
    Frame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count("condition.after"), 0u);
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, AThrowingConditionIsLoggedAndReadsAsNotYet) {
    engine::LogCapture capture;
    bool fail = true;
    const SequenceHandle handle = probe->StartSequence(AwaitsCondition(
        log,
        [&] {
            if (fail) {
                throw std::runtime_error("no bar yet");
            }
            return true;
        },
        live));
    Frame();
    // An exception from the condition counts as false, so the sequence keeps waiting and asks
    // again in the next frame.
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(capture.Count("no bar yet", engine::LogLevel::Error), 1u);
    fail = false;
    Frame();
    EXPECT_EQ(log.Count("condition.after"), 1u);
}

// Takes the wait by reference so that every pass awaits the same object. Each co_await must
// measure its time afresh and not from the first use.
Sequence StepsWithOneWait(ProbeLog& log, const engine::WaitForSeconds& wait, int count) {
    for (int i = 0; i < count; ++i) {
        co_await wait;
        log.Record("step@" + std::to_string(engine::Time::frameCount()));
    }
}

TEST_F(SequenceTest, OneWaitObjectCanBeAwaitedAgainAndAgain) {
    probe->recordFrameCalls = false;
    const engine::WaitForSeconds tenth(0.1f);
    probe->StartSequence(StepsWithOneWait(log, tenth, 3));
    Frames(20);
    // 0.1 s is 6 frames of 1/60 s, so from frame 1 the steps fall on frames 7, 13 and 19.
    EXPECT_EQ(log.entries(), (Lines{"step@7", "step@13", "step@19"}));
}

TEST(SequenceTeardownTest, RunningSequencesAreDestroyedWithTheEngine) {
    // The log and the counter are declared outside the engine's scope because guards still write
    // to the counter while the engine is being destroyed.
    ProbeLog log;
    int live = 0;
    {
        engine::Engine world(std::make_unique<engine::ManualClock>());
        auto& owner = world.CreateGameObject("owner").AddComponent<ProbeComponent>(log, "o");
        owner.StartSequence(Outer(log, live));
        owner.StartSequence(Steps(log, "forever", 1000, live));
        // Outer, the Steps nested in it, and the separate "forever" sequence.
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
