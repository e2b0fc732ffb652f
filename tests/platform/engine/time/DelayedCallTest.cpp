/*
 * Drives delayed calls on a probe component frame by frame and compares the shared log with the
 * expected order of events. The frame counts rest on a default frame of 1/60 second, so a delay of
 * 0.5 is reached on the 30th frame. Together the tests fix when a call falls due, which clock it
 * follows, what cancels it and where in the frame it runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TimeMode;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;
using Lines = std::vector<std::string>;

class DelayedCallTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The first frame gets the probe's start-up events over with, and clearing the log
        // afterwards lets each test compare against its own lines only.
        probe = &CreateProbe("a");
        probe->recordFrameCalls = false;
        Frame();
        log.Clear();
    }

    // A call that records `text` into the shared log.
    auto Say(const std::string& text) {
        // The text is captured by value because the call runs frames later, when the caller's
        // string is gone.
        return [this, text] { log.Record(text); };
    }

    ProbeComponent* probe = nullptr;
};

TEST_F(DelayedCallTest, ACallFiresOnceWhenItsDelayHasPassed) {
    probe->Invoke("DoClose", 0.5f, Say("close"));
    EXPECT_TRUE(probe->IsInvoking("DoClose"));
    EXPECT_FALSE(probe->IsInvoking("DoHide"));
    Frames(29);
    EXPECT_TRUE(log.entries().empty());
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"close"}));
    EXPECT_FALSE(probe->IsInvoking("DoClose"));
    Frames(30);
    EXPECT_EQ(log.Count("close"), 1u);
}

TEST_F(DelayedCallTest, SeveralCallsOfOneNameAllFireAndOneCancelStopsThemAll) {
    probe->Invoke("Pulse", 0.1f, Say("first"));
    probe->Invoke("Pulse", 0.2f, Say("second"));
    // Fifteen frames make 0.25 seconds, past both delays; the second call did not replace the
    // first of the same name.
    Frames(15);
    EXPECT_EQ(log.entries(), (Lines{"first", "second"}));

    log.Clear();
    probe->Invoke("Pulse", 0.1f, Say("third"));
    probe->Invoke("Pulse", 0.2f, Say("fourth"));
    probe->Invoke("Other", 0.2f, Say("other"));
    probe->CancelInvoke("Pulse");
    EXPECT_FALSE(probe->IsInvoking("Pulse"));
    EXPECT_TRUE(probe->IsInvoking("Other"));
    Frames(15);
    EXPECT_EQ(log.entries(), (Lines{"other"}));
}

TEST_F(DelayedCallTest, CallsDueInOneFrameRunInTheOrderTheyFellDue) {
    probe->Invoke("Late", 0.3f, Say("late"));
    probe->Invoke("Early", 0.1f, Say("early"));
    probe->Invoke("Tie", 0.1f, Say("tie"));
    // One frame of a third of a second passes all three due times at once. Late was asked for
    // first but runs last, while the two calls due at 0.1 keep the order they were made in.
    Frame(1.0 / 3.0);
    EXPECT_EQ(log.entries(), (Lines{"early", "tie", "late"}));
}

TEST_F(DelayedCallTest, ScaledCallsWaitAtTimeScaleZeroButRealTimeCallsFire) {
    engine::Time::SetTimeScale(0.0f);
    probe->Invoke("Scaled", 0.5f, Say("scaled"));
    probe->Invoke("Real", 0.5f, Say("real"), TimeMode::Realtime);
    Frames(60);
    EXPECT_EQ(log.entries(), (Lines{"real"}));
    engine::Time::SetTimeScale(1.0f);
    // The scaled call still needs its full 30 frames, since none of the 60 frames at scale zero
    // counted towards its delay.
    Frames(30);
    EXPECT_EQ(log.entries(), (Lines{"real", "scaled"}));
}

TEST_F(DelayedCallTest, RepeatingCallsKeepTimeUntilCancelled) {
    int calls = 0;
    probe->InvokeRepeating("Tick", 0.5f, 0.25f, [&] {
        ++calls;
        // Cancelling from inside the call itself must stop the next repeat. The calls come at
        // frames 30, 45 and 60, that is at 0.5, 0.75 and 1.0 seconds.
        if (calls == 3) {
            probe->CancelInvoke("Tick");
        }
    });
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    Frames(15);
    EXPECT_EQ(calls, 2);
    Frames(15);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(probe->IsInvoking("Tick"));
    Frames(60);
    EXPECT_EQ(calls, 3);
}

TEST_F(DelayedCallTest, CallsKeepRunningWhileTheComponentIsDisabledOrInactive) {
    probe->Invoke("WhileDisabled", 0.1f, Say("disabled"));
    probe->Invoke("WhileInactive", 0.2f, Say("inactive"));
    probe->SetEnabled(false);
    // Seven frames pass 0.1 seconds while the probe is disabled; seven more pass 0.2 while its
    // object is inactive.
    Frames(7);
    probe->gameObject().SetActive(false);
    Frames(7);
    EXPECT_EQ(log.Count("disabled"), 1u);
    EXPECT_EQ(log.Count("inactive"), 1u);
}

TEST_F(DelayedCallTest, DestroyingTheComponentCancelsItsCallsAtTheRequest) {
    ProbeComponent& other = CreateProbe("b");
    other.recordFrameCalls = false;
    Frame();
    probe->Invoke("Mine", 0.0f, Say("mine"));
    other.Invoke("Theirs", 0.0f, Say("theirs"));
    // Asked during Update; the calls would be due after Update of the same frame.
    other.On(ProbeEvent::Update, [&] { engine::Destroy(*probe); });
    log.Clear();
    Frame();
    // The probe's call is gone although OnDisable and OnDestroy come only after the delayed calls,
    // so the request to destroy cancels it, not the destruction itself.
    EXPECT_EQ(log.entries(), (Lines{"theirs", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine().delayedCalls().PendingCount(), 0u);
}

TEST_F(DelayedCallTest, ACallMadeByACallIsConsideredFromTheNextFrame) {
    probe->Invoke("Outer", 0.0f, [this] {
        log.Record("outer");
        probe->Invoke("Inner", 0.0f, Say("inner"));
    });
    // Inner is due at once, but running it in the same frame would let a call that keeps renewing
    // itself hold the frame forever.
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"outer"}));
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"outer", "inner"}));
}

TEST_F(DelayedCallTest, CancelInvokeWithoutANameCancelsEverythingOfThatComponent) {
    ProbeComponent& other = CreateProbe("b");
    probe->Invoke("One", 0.1f, Say("one"));
    probe->InvokeRepeating("Two", 0.1f, 0.1f, Say("two"));
    // The other component uses the same name, which shows that cancelling is bound to the
    // component and not to the name.
    other.Invoke("One", 0.1f, Say("other"));
    probe->CancelInvoke();
    EXPECT_FALSE(probe->IsInvoking());
    EXPECT_TRUE(other.IsInvoking());
    Frames(10);
    EXPECT_EQ(log.Count("other"), 1u);
    EXPECT_EQ(log.Count("one") + log.Count("two"), 0u);
}

TEST_F(DelayedCallTest, DelayedCallsRunAfterUpdateAndBeforeLateUpdate) {
    probe->recordFrameCalls = true;
    probe->Invoke("Now", 0.0f, Say("call"));
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"a.FixedUpdate", "a.Update", "call", "a.LateUpdate"}));
}

}  // namespace
