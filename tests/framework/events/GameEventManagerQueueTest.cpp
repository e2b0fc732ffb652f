/*
 * Checks the argument lists queued under an event name: how they are delivered, peeked at and
 * discarded. Enqueue only stores a list; a later dequeue call hands it to the plain subscribers.
 * Handlers may change the queue or drop the entry while a delivery is running, and the first tests
 * fix what happens then. A true answer means that the entry existed, even when its queue was
 * empty.
 */
#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "tests/framework/events/BusTest.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::Journal;
using GameEventManagerQueueTest = Testing::BusTest;

// --- Queue ------------------------------------------------------------------------------

TEST_F(GameEventManagerQueueTest,
       DequeueAllDeliversEveryListOldestFirstAndKeepsListsQueuedMeanwhile) {
    bus.Subscribe("E", a.Handler());
    bus.Enqueue("E", GameEventArgs{1});
    bus.Enqueue("E", GameEventArgs{2});
    bus.Enqueue("E", GameEventArgs{3});
    int enqueued = 0;
    // Each delivery queues one more list: 101, 102, 103. DequeueAll must stop after the three that
    // were there when it began, or it would feed itself without end.
    a.reaction = [&](const GameEventArgs&) { bus.Enqueue("E", GameEventArgs{100 + ++enqueued}); };

    EXPECT_TRUE(bus.DequeueAll("E"));

    EXPECT_EQ(journal, (Journal{"A Arg 0: 1", "A Arg 0: 2", "A Arg 0: 3"}));
    ASSERT_EQ(bus.FindEvent("E")->QueueCount(), 3u);
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{101}));
    EXPECT_EQ(bus.PeekLast("E"), (GameEventArgs{103}));
}

TEST_F(GameEventManagerQueueTest, DequeueAllStopsWhenAHandlerEmptiesTheQueueOrDropsTheEntry) {
    bus.Subscribe("E", a.Handler());
    for (int i = 1; i <= 3; ++i) {
        bus.Enqueue("E", GameEventArgs{i});
    }
    a.reaction = [&](const GameEventArgs&) {
        // Emptied before unsubscribing, because a queued list would keep the entry alive and the
        // test needs it gone in mid-delivery.
        bus.EmptyQueue("E");
        bus.Unsubscribe("E", a.Handler());
    };

    // Still true, although the entry no longer exists when the call returns.
    EXPECT_TRUE(bus.DequeueAll("E"));

    EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));
    EXPECT_EQ(bus.FindEvent("E"), nullptr);
}

// One list per call: the second list stays and becomes the new front.
TEST_F(GameEventManagerQueueTest, DequeueFirstDeliversAndRemovesTheOldest) {
    bus.Subscribe("E", a.Handler());
    bus.Enqueue("E", GameEventArgs{1});
    bus.Enqueue("E", GameEventArgs{2});

    EXPECT_TRUE(bus.DequeueFirst("E"));

    EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{2}));
}

// Lists 1 and 2 are dropped without being delivered; only 3 reaches the handler.
TEST_F(GameEventManagerQueueTest, DequeueLastDeliversOnlyTheNewestAndEmptiesTheQueue) {
    bus.Subscribe("E", a.Handler());
    for (int i = 1; i <= 3; ++i) {
        bus.Enqueue("E", GameEventArgs{i});
    }
    EXPECT_TRUE(bus.DequeueLast("E"));
    EXPECT_EQ(journal, (Journal{"A Arg 0: 3"}));
    EXPECT_EQ(bus.FindEvent("E")->QueueCount(), 0u);
}

TEST_F(GameEventManagerQueueTest, DequeueLastOfOneListDeliversItAndOfAnEmptyQueueNothing) {
    bus.Subscribe("E", a.Handler());
    bus.Enqueue("E", GameEventArgs{"only"});
    EXPECT_TRUE(bus.DequeueLast("E"));
    EXPECT_EQ(journal, (Journal{"A Arg 0: only"}));

    journal.clear();
    // The entry remains because its subscriber does, so dequeuing from the empty queue succeeds
    // without calling anybody.
    EXPECT_TRUE(bus.DequeueLast("E"));
    EXPECT_TRUE(bus.DequeueFirst("E"));
    EXPECT_TRUE(bus.DequeueAll("E"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameEventManagerQueueTest, PeeksAnswerTheEndsWithoutRemovingAndAbsentOnAnEmptyQueue) {
    // Enqueue creates the entry by itself; no subscriber is needed to queue or peek. With a single
    // list both ends are the same one.
    bus.Enqueue("E", GameEventArgs{1});
    EXPECT_EQ(bus.PeekLast("E"), (GameEventArgs{1}));
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{1}));
    bus.Enqueue("E", GameEventArgs{2, true});
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{1}));
    EXPECT_EQ(bus.PeekLast("E"), (GameEventArgs{2, true}));
    EXPECT_EQ(bus.FindEvent("E")->QueueCount(), 2u);

    bus.EmptyQueue("E");
    // An empty queue gives an absent value, which differs from a queued list that has no
    // arguments.
    EXPECT_FALSE(bus.PeekFirst("E").has_value());
    EXPECT_FALSE(bus.PeekLast("E").has_value());
}

TEST_F(GameEventManagerQueueTest, RemoveFirstAndEmptyQueueDiscardWithoutCallingAnybody) {
    bus.Subscribe("E", a.Handler());
    for (int i = 1; i <= 3; ++i) {
        bus.Enqueue("E", GameEventArgs{i});
    }
    EXPECT_TRUE(bus.RemoveFirst("E"));
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{2}));
    EXPECT_TRUE(bus.EmptyQueue("E"));
    EXPECT_EQ(bus.FindEvent("E")->QueueCount(), 0u);
    // Removing from an already empty queue answers true as well, since the entry exists.
    EXPECT_TRUE(bus.RemoveFirst("E"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameEventManagerQueueTest, EnqueueCallsNobody) {
    // Subscribed so that an empty journal means that nothing was delivered, not that nobody was
    // listening.
    bus.Subscribe("E", a.Handler());
    bus.Enqueue("E", GameEventArgs{1});
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Kestrow::Framework::Events
