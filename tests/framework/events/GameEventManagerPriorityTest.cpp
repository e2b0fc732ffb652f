/*
 * Checks the priority chain, in which a notification reaches one subscriber and the next is
 * reached only when somebody hands on. An initial NotifyWithPriority starts at the lowest priority
 * number; a non-initial one, or NotifyCallback, continues from the place the entry remembers. The
 * tests hand on either from outside through the fixture's HandOn or from inside a handler through
 * its reaction. They also cover what moves that remembered place: a restart, a subscriber leaving
 * and a handler that throws.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "tests/framework/events/BusTest.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::Journal;
using Testing::JournalReceiver;
using Testing::PriorityChainTest;

// --- Priority chain ---------------------------------------------------------------------

TEST_F(PriorityChainTest, SubscribersAreCalledOneAtATimeLowestPriorityFirst) {
    // The priorities 2, 1, 2 give the order B, A, C: B has the lowest number, and A was subscribed
    // before C.
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 2);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", c.Handler(), 2);

    EXPECT_TRUE(bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, true));
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1"}));
    EXPECT_EQ(b.lastSender, nullptr);

    HandOn();
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1", "A Arg 0: 1"}));
    HandOn();
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1", "A Arg 0: 1", "C Arg 0: 1"}));

    journal.clear();
    // The chain has run out after C. True is still answered, because it speaks of the entry and
    // not of a handler having been called.
    EXPECT_TRUE(bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, false));
    EXPECT_TRUE(bus.NotifyCallback("OnGameEnd", GameEventArgs{1}));
    EXPECT_TRUE(journal.empty());
}

// Among equal priorities the earlier subscription is called first, whatever was added
// around them.
TEST_F(PriorityChainTest, EqualPrioritiesKeepSubscriptionOrder) {
    JournalReceiver d{journal, "D"};
    // The order is D (0), then A and C (both 1, A subscribed first), then B (2). B lies between A
    // and C in subscription order and D comes last, so neither may disturb the tie.
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.SubscribeWithPriority("OnGameEnd", c.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", d.Handler(), 0);
    // With each receiver handing on from within its own handler, one initial call runs the whole
    // chain. The last one hands on to nobody, which ends it.
    for (JournalReceiver* receiver : {&a, &b, &c, &d}) {
        receiver->reaction = [&](const GameEventArgs& args) {
            bus.NotifyCallback("OnGameEnd", args);
        };
    }

    bus.NotifyWithPriority("OnGameEnd", {}, true);

    EXPECT_EQ(journal, (Journal{"D", "A", "C", "B"}));
}

TEST_F(PriorityChainTest, ASubscriberThatDoesNotHandOnEndsTheChain) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    // A plain notification does not hand the chain on, so B is still not called.
    bus.Notify("OnGameEnd");
    EXPECT_EQ(journal, (Journal{"A"}));
}

// The place in the chain is reset by the second initial call: A and B run again and C, next in
// line at that moment, is not reached.
TEST_F(PriorityChainTest, ANewInitialNotificationRestartsFromTheFirstSubscriber) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.SubscribeWithPriority("OnGameEnd", c.Handler(), 3);
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    HandOn();
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    HandOn();
    EXPECT_EQ(journal, (Journal{"A", "B Arg 0: 1", "A", "B Arg 0: 1"}));
}

TEST_F(PriorityChainTest, OnANameWithoutEntryTheCallIsInitialAndCallsNobody) {
    // False asks to continue a chain, but without an entry there is none, so the call creates the
    // entry and counts as initial.
    EXPECT_TRUE(bus.NotifyWithPriority("OnGameEnd", {}, false));
    const GameEvent* entry = bus.FindEvent("OnGameEnd");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CurrentEventToCall(), 0);
    EXPECT_TRUE(journal.empty());

    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    // The remembered place is still 0, so the subscriber added afterwards is the first to be
    // called.
    HandOn();
    EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));
}

// The calls nest: A's handler calls B's, which calls C's. C has no reaction, and the chain counts
// as finished because C was the last subscriber.
TEST_F(PriorityChainTest, SubscribersHandingOnAtOnceRunTheWholeChainInOneCall) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.SubscribeWithPriority("OnGameEnd", c.Handler(), 3);
    a.reaction = [&](const GameEventArgs& args) { bus.NotifyCallback("OnGameEnd", args); };
    b.reaction = a.reaction;

    bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, true);

    EXPECT_EQ(journal, (Journal{"A Arg 0: 1", "B Arg 0: 1", "C Arg 0: 1"}));
    EXPECT_TRUE(bus.FindEvent("OnGameEnd")->IsPriorityEventFinished());
}

// After A's call B is next, at place 1 of A, B, C. Once A leaves, B is at place 0, so a remembered
// place left at 1 would lead to C and B would be missed.
TEST_F(PriorityChainTest, ASubscriberLeavingMidChainDoesNotMakeTheChainSkipTheNext) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.SubscribeWithPriority("OnGameEnd", c.Handler(), 3);
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    bus.UnsubscribeWithPriority("OnGameEnd", a.Handler());
    HandOn();
    HandOn();
    EXPECT_EQ(journal, (Journal{"A", "B Arg 0: 1", "C Arg 0: 1"}));
}

TEST_F(PriorityChainTest, NotifyCallbackHandsOnLikeANonInitialNotification) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    // Each step carries the list its own caller passes: A saw an empty one, B sees "next".
    bus.NotifyCallback("OnGameEnd", GameEventArgs{"next"});
    EXPECT_EQ(journal, (Journal{"A", "B Arg 0: next"}));
}

// --- Failures ---

TEST_F(PriorityChainTest, AThrowingChainSubscriberReachesTheCallerAndTheChainMovesOn) {
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    // The receiver writes its journal line before it reacts, which is why "A" is recorded although
    // the handler throws.
    a.reaction = [](const GameEventArgs&) { throw std::runtime_error("screen failed"); };
    EXPECT_THROW(bus.NotifyWithPriority("OnGameEnd", {}, true), std::runtime_error);
    // The place had already moved past A when the handler threw, so handing on reaches B and does
    // not call A a second time.
    HandOn();
    EXPECT_EQ(journal, (Journal{"A", "B Arg 0: 1"}));
}

}  // namespace
}  // namespace Kestrow::Framework::Events
