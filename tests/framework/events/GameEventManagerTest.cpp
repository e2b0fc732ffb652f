/*
 * Checks plain notification, the lifetime of entries, re-entrant use and failing handlers on the
 * event bus. Operations that store or notify create the entry for a name; the others answer false
 * when there is none. An unsubscription removes the entry once no subscriber of either kind and no
 * queued list remains, and only then are loggers told of it. A notification works on the handlers
 * present when it began, so handlers may subscribe, unsubscribe or notify again while it runs. The
 * receivers write into a shared journal, which shows who was called, in which order and with what.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "tests/framework/events/BusTest.h"
#include "tests/framework/events/RecordingEventLogger.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::Journal;
using Testing::JournalReceiver;
using GameEventManagerTest = Testing::BusTest;
using Testing::RecordingEventLogger;

// --- Plain notification ---------------------------------------------------------------

TEST_F(GameEventManagerTest, NotifyCallsPlainSubscribersInOrderWithTheSameListAndNoSender) {
    // B goes first so that the expected order can only come from the order of subscription.
    bus.Subscribe("OnJump", b.Handler());
    bus.Subscribe("OnJump", a.Handler());
    // A named list, because its address is compared with the one the handlers received.
    const GameEventArgs args{1};

    EXPECT_TRUE(bus.Notify("OnJump", args));

    EXPECT_EQ(journal, (Journal{"B Arg 0: 1", "A Arg 0: 1"}));
    EXPECT_EQ(a.lastSender, nullptr);
    // Every handler reads the notifier's own list: nothing is copied per handler.
    EXPECT_EQ(a.lastArgs, &args);
    EXPECT_EQ(b.lastArgs, &args);
}

// Subscriptions are not merged. From A, B, A the last A is removed, leaving A, B; removing the
// earliest instead would leave B, A.
TEST_F(GameEventManagerTest, SameHandlerTwiceRunsTwiceAndUnsubscribeRemovesTheLatestOne) {
    bus.Subscribe("OnJump", a.Handler());
    bus.Subscribe("OnJump", b.Handler());
    bus.Subscribe("OnJump", a.Handler());
    bus.Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"A", "B", "A"}));

    journal.clear();
    bus.Unsubscribe("OnJump", a.Handler());
    bus.Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"A", "B"}));
}

// A difference in case or a trailing space makes another name, so the first two calls reach
// nobody.
TEST_F(GameEventManagerTest, NamesAreExactAndCaseSensitive) {
    bus.Subscribe("OnJump", a.Handler());
    bus.Notify("onjump");
    bus.Notify("OnJump ");
    EXPECT_TRUE(journal.empty());
    bus.Notify(std::string("OnJump"));
    EXPECT_EQ(journal, (Journal{"A"}));
}

// Both kinds of subscriber share one entry, but each way of notifying looks only at its own kind.
TEST_F(GameEventManagerTest, PlainAndPriorityDeliveriesNeverCallTheOtherKind) {
    bus.Subscribe("OnGameEnd", a.Handler());
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 1);

    bus.Notify("OnGameEnd", GameEventArgs{1});
    EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));

    journal.clear();
    bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, true);
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1"}));
}

// --- Entries ----------------------------------------------------------------------------

struct CreatingOperation {
    const char* name;
    // Returns the operation's own answer, so that one loop can check them all.
    std::function<bool(GameEventManager&, JournalReceiver&)> run;
};

// A fresh bus per operation makes the count of 1 mean that this operation alone created the entry.
// The receiver comes from the fixture and its journal stays empty, since no row both subscribes
// and notifies.
TEST_F(GameEventManagerTest, OperationsThatCreateTheEntryAnswerTrueAndLeaveItBehind) {
    const CreatingOperation operations[] = {
        {"Notify", [](GameEventManager& m, JournalReceiver&) { return m.Notify("E"); }},
        {"NotifyWithPriority initial",
         [](GameEventManager& m, JournalReceiver&) { return m.NotifyWithPriority("E", {}, true); }},
        {"NotifyWithPriority not initial",
         [](GameEventManager& m, JournalReceiver&) {
             // Not being initial does not matter on a missing name: the entry is created all the
             // same.
             return m.NotifyWithPriority("E", {}, false);
         }},
        {"NotifyCallback",
         [](GameEventManager& m, JournalReceiver&) { return m.NotifyCallback("E", {}); }},
        {"Enqueue", [](GameEventManager& m, JournalReceiver&) { return m.Enqueue("E", {1}); }},
        {"Subscribe",
         [](GameEventManager& m, JournalReceiver& r) { return m.Subscribe("E", r.Handler()); }},
        {"SubscribeWithPriority",
         [](GameEventManager& m, JournalReceiver& r) {
             return m.SubscribeWithPriority("E", r.Handler(), 3);
         }},
    };
    for (const CreatingOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        GameEventManager fresh;
        EXPECT_TRUE(operation.run(fresh, a));
        EXPECT_NE(fresh.FindEvent("E"), nullptr);
        EXPECT_EQ(fresh.EventCount(), 1u);
    }
    EXPECT_TRUE(journal.empty());
}

// The same shape as the creating operations, for those that need an existing entry. The peeks
// return an optional, which their rows turn into the same true or false.
struct MissingEntryOperation {
    const char* name;
    std::function<bool(GameEventManager&, JournalReceiver&)> run;
};

// None of these may create "E", neither as a side effect nor by looking it up, and a logger hears
// nothing of the failed attempt.
TEST_F(GameEventManagerTest, OperationsOnANameWithoutEntryAnswerFalseCreateNothingTellNobody) {
    const MissingEntryOperation operations[] = {
        {"DequeueFirst", [](GameEventManager& m, JournalReceiver&) { return m.DequeueFirst("E"); }},
        {"DequeueLast", [](GameEventManager& m, JournalReceiver&) { return m.DequeueLast("E"); }},
        {"DequeueAll", [](GameEventManager& m, JournalReceiver&) { return m.DequeueAll("E"); }},
        {"PeekFirst",
         [](GameEventManager& m, JournalReceiver&) { return m.PeekFirst("E").has_value(); }},
        {"PeekLast",
         [](GameEventManager& m, JournalReceiver&) { return m.PeekLast("E").has_value(); }},
        {"RemoveFirst", [](GameEventManager& m, JournalReceiver&) { return m.RemoveFirst("E"); }},
        {"EmptyQueue", [](GameEventManager& m, JournalReceiver&) { return m.EmptyQueue("E"); }},
        {"Unsubscribe",
         [](GameEventManager& m, JournalReceiver& r) { return m.Unsubscribe("E", r.Handler()); }},
        {"UnsubscribeWithPriority",
         [](GameEventManager& m, JournalReceiver& r) {
             return m.UnsubscribeWithPriority("E", r.Handler());
         }},
    };
    for (const MissingEntryOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        GameEventManager fresh;
        Journal told;
        RecordingEventLogger logger(told, "L");
        fresh.AddLogger(logger);
        // An unrelated entry, so that the count of 1 below shows both that "E" was not created and
        // that "Other" was not removed.
        fresh.Subscribe("Other", a.Handler());
        // Drops the line for the subscription just made, leaving only what the operation itself
        // would cause.
        told.clear();

        EXPECT_FALSE(operation.run(fresh, a));

        EXPECT_EQ(fresh.FindEvent("E"), nullptr);
        EXPECT_EQ(fresh.EventCount(), 1u);
        EXPECT_TRUE(told.empty());
    }
}

TEST_F(GameEventManagerTest, NotifyingANameNobodyHearsLeavesAnEmptyEntry) {
    bus.Notify("OnDeath");
    const GameEvent* entry = bus.FindEvent("OnDeath");
    ASSERT_NE(entry, nullptr);
    // The entry exists without subscribers or queued lists; notifying does not clean it up again.
    EXPECT_TRUE(entry->IsEmpty());
}

// The queue holds the entry after its last subscriber has gone, so the reward list is not lost.
// Emptying the queue does not remove the entry either; that takes another unsubscription.
TEST_F(GameEventManagerTest, UnsubscribeWhileAListIsQueuedKeepsTheEntryUntilTheQueueIsEmpty) {
    Journal told;
    RecordingEventLogger logger(told, "L");
    bus.Subscribe("ChallengeRewardEarned", a.Handler());
    bus.Enqueue("ChallengeRewardEarned", GameEventArgs{5});
    // Added only now, so that told covers the unsubscriptions and not the calls that set them up.
    bus.AddLogger(logger);

    // True because the entry was found, even though it is not removed.
    EXPECT_TRUE(bus.Unsubscribe("ChallengeRewardEarned", a.Handler()));
    ASSERT_NE(bus.FindEvent("ChallengeRewardEarned"), nullptr);
    EXPECT_EQ(bus.FindEvent("ChallengeRewardEarned")->QueueCount(), 1u);
    EXPECT_TRUE(told.empty());

    bus.EmptyQueue("ChallengeRewardEarned");
    // Discards what the logger was told about emptying the queue.
    told.clear();
    // Nobody is subscribed any more; the next such unsubscription still removes the entry.
    EXPECT_TRUE(bus.Unsubscribe("ChallengeRewardEarned", a.Handler()));
    EXPECT_EQ(bus.FindEvent("ChallengeRewardEarned"), nullptr);
    EXPECT_EQ(told, (Journal{"L LogUnsubscription ChallengeRewardEarned "
                             "void OnEvent(const void*, const GameEventArgs&)"}));
}

// Loggers hear of an unsubscription only when the entry goes. Here B keeps both entries alive, so
// removing A and trying to remove C, who was not subscribed, leave told empty.
TEST_F(GameEventManagerTest, UnsubscribingOneOfSeveralTellsNobodyAndKeepsTheRest) {
    Journal told;
    RecordingEventLogger logger(told, "L");
    bus.Subscribe("OnJump", a.Handler());
    bus.Subscribe("OnJump", b.Handler());
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    bus.AddLogger(logger);

    bus.Unsubscribe("OnJump", a.Handler());
    bus.UnsubscribeWithPriority("OnGameEnd", a.Handler());
    // A handler that was never subscribed changes nothing.
    bus.Unsubscribe("OnJump", c.Handler());
    bus.UnsubscribeWithPriority("OnGameEnd", c.Handler());

    EXPECT_TRUE(told.empty());
    bus.Notify("OnJump");
    bus.NotifyWithPriority("OnGameEnd", {}, true);
    // One B from the plain notification and one from the priority chain.
    EXPECT_EQ(journal, (Journal{"B", "B"}));
}

// The priority kind follows the same rule as the plain one: with no other subscriber and no queue,
// the entry goes and loggers hear of it.
TEST_F(GameEventManagerTest, LastPrioritySubscriberGoingRemovesTheEntryAndIsTold) {
    Journal told;
    RecordingEventLogger logger(told, "L");
    bus.SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    bus.AddLogger(logger);

    EXPECT_TRUE(bus.UnsubscribeWithPriority("OnGameEnd", a.Handler()));

    EXPECT_EQ(bus.FindEvent("OnGameEnd"), nullptr);
    EXPECT_EQ(told, (Journal{"L LogUnsubscription OnGameEnd "
                             "void OnEvent(const void*, const GameEventArgs&)"}));
}

// One component dropping the last subscription of its kind must not cancel what other
// components still hold under the same name.
TEST_F(GameEventManagerTest, EmptyingOneKindKeepsSubscribersOfTheOtherKindAndTheQueue) {
    bus.Subscribe("OnGameEnd", a.Handler());
    bus.SubscribeWithPriority("OnGameEnd", b.Handler(), 1);
    // The last plain subscriber leaves, but B in the priority chain keeps the entry.
    bus.Unsubscribe("OnGameEnd", a.Handler());
    bus.NotifyWithPriority("OnGameEnd", GameEventArgs{1}, true);
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1"}));

    journal.clear();
    bus.Subscribe("OnGameEnd", a.Handler());
    bus.Enqueue("OnGameEnd", GameEventArgs{7});
    // Now the other way round: the chain becomes empty while A and the queued list remain.
    bus.UnsubscribeWithPriority("OnGameEnd", b.Handler());
    ASSERT_NE(bus.FindEvent("OnGameEnd"), nullptr);
    // Delivers 7 to A, which proves the queue survived, and empties the queue so that the last
    // Unsubscribe can remove the entry.
    bus.DequeueFirst("OnGameEnd");
    EXPECT_EQ(journal, (Journal{"A Arg 0: 7"}));

    bus.Unsubscribe("OnGameEnd", a.Handler());
    EXPECT_EQ(bus.FindEvent("OnGameEnd"), nullptr);
}

// Removing the entry forgets its subscriptions, so A must not come back when the same name is used
// again.
TEST_F(GameEventManagerTest, AnEntryRemovedAndCreatedAgainStartsFresh) {
    bus.Subscribe("OnJump", a.Handler());
    bus.Unsubscribe("OnJump", a.Handler());
    ASSERT_EQ(bus.FindEvent("OnJump"), nullptr);
    bus.Subscribe("OnJump", b.Handler());
    bus.Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"B"}));
}

// --- Re-entrancy --------------------------------------------------------------------------

TEST_F(GameEventManagerTest, SubscribingDuringANotificationCountsFromTheNextOne) {
    // B is added while the first notification is running and is not called by it; the handlers to
    // call were settled before A ran.
    bus.Subscribe("E", a.Handler());
    a.reaction = [&](const GameEventArgs&) {
        bus.Subscribe("E", b.Handler());
        a.reaction = nullptr;
    };
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"A"}));
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"A", "A", "B"}));
}

// B and C are removed by A's handler but still get the current notification, since they were
// subscribed when it began. A receiver must therefore stay usable until the running notification
// ends.
TEST_F(GameEventManagerTest, UnsubscribingDuringANotificationCountsFromTheNextOne) {
    bus.Subscribe("E", a.Handler());
    bus.Subscribe("E", b.Handler());
    bus.Subscribe("E", c.Handler());
    a.reaction = [&](const GameEventArgs&) {
        bus.Unsubscribe("E", b.Handler());
        bus.Unsubscribe("E", c.Handler());
    };
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
    journal.clear();
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"A"}));
}

// Both subscriptions go during A's call and the entry with them, yet B is still called with the
// list 4. The running notification must not depend on the entry after it has started calling
// handlers.
TEST_F(GameEventManagerTest, AHandlerRemovingTheWholeEntryDoesNotStopTheNotification) {
    bus.Subscribe("E", a.Handler());
    bus.Subscribe("E", b.Handler());
    a.reaction = [&](const GameEventArgs&) {
        bus.Unsubscribe("E", a.Handler());
        bus.Unsubscribe("E", b.Handler());
    };
    bus.Notify("E", GameEventArgs{4});
    EXPECT_EQ(journal, (Journal{"A Arg 0: 4", "B Arg 0: 4"}));
    EXPECT_EQ(bus.FindEvent("E"), nullptr);
}

// A's handler notifies again with 2 and that call reaches A and B before the outer one goes on to
// B with 1. B therefore sees the later list first.
TEST_F(GameEventManagerTest, ANestedNotificationOfTheSameEventCompletesFirst) {
    bus.Subscribe("E", a.Handler());
    bus.Subscribe("E", b.Handler());
    // Without this flag A would notify again each time it is called and the nesting would not end.
    bool nested = false;
    a.reaction = [&](const GameEventArgs&) {
        if (!nested) {
            nested = true;
            bus.Notify("E", GameEventArgs{2});
        }
    };
    bus.Notify("E", GameEventArgs{1});
    EXPECT_EQ(journal, (Journal{"A Arg 0: 1", "A Arg 0: 2", "B Arg 0: 2", "B Arg 0: 1"}));
}

// Nested notifications of other events, deep enough to grow the shared stack of handler
// lists, leave the outer notification's own list intact.
TEST_F(GameEventManagerTest, DeeplyNestedNotificationsKeepEveryOuterListIntact) {
    constexpr int kDepth = 40;
    constexpr int kHandlersPerLevel = 10;
    // Pointers keep each receiver at a fixed address while the vector grows, since the bus holds
    // handlers that lead to it.
    std::vector<std::unique_ptr<JournalReceiver>> receivers;
    for (int level = 0; level < kDepth; ++level) {
        for (int i = 0; i < kHandlersPerLevel; ++i) {
            // The reference is to a vector element and is used only until the next one is added.
            auto& receiver = receivers.emplace_back(std::make_unique<JournalReceiver>(
                journal, std::to_string(level) + "." + std::to_string(i)));
            // The first handler of each level but the last opens the next level, so level 39 ends
            // the nesting.
            if (i == 0 && level + 1 < kDepth) {
                // The next level is captured by value, because level has moved on by the time the
                // handler runs.
                receiver->reaction = [&bus = bus, next = level + 1](const GameEventArgs&) {
                    bus.Notify("Level" + std::to_string(next));
                };
            }
            bus.Subscribe("Level" + std::to_string(level), receiver->Handler());
        }
    }

    bus.Notify("Level0");

    // 40 levels of 10 handlers write 400 lines. This is an assertion because the loops below index
    // the journal up to that size.
    ASSERT_EQ(journal.size(), static_cast<std::size_t>(kDepth * kHandlersPerLevel));
    // Every level's first handler opens the next level, then its siblings run in order
    // once the deeper levels are done.
    std::size_t position = 0;
    // The first 40 lines go down: "0.0", "1.0" and so on to "39.0".
    for (int level = 0; level < kDepth; ++level) {
        EXPECT_EQ(journal[position++], std::to_string(level) + ".0");
    }
    // The remaining 360 lines come back up: "39.1" to "39.9", then "38.1", ending with "0.9".
    for (int level = kDepth - 1; level >= 0; --level) {
        for (int i = 1; i < kHandlersPerLevel; ++i) {
            EXPECT_EQ(journal[position++], std::to_string(level) + "." + std::to_string(i));
        }
    }
}

// --- Failures -------------------------------------------------------------------------------

TEST_F(GameEventManagerTest, AThrowingHandlerStopsTheRestAndTheErrorReachesTheCaller) {
    bus.Subscribe("E", a.Handler());
    bus.Subscribe("E", b.Handler());
    bus.Subscribe("E", c.Handler());
    // B writes its line before throwing, so the journal shows A and B, and C is not reached.
    b.reaction = [](const GameEventArgs&) { throw std::runtime_error("handler failed"); };

    EXPECT_THROW(bus.Notify("E"), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"A", "B"}));

    // The bus is whole afterwards: the next notification calls everybody again.
    journal.clear();
    // Otherwise B would throw again and hide whether C is called once more.
    b.reaction = nullptr;
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
}

// The error passes through the inner and the outer Notify, so C, the second handler of "Outer", is
// skipped too. The later notification shows that the abandoned inner call left nothing behind that
// would reach B or keep C from being called.
TEST_F(GameEventManagerTest, AThrowingNestedHandlerUnwindsEveryLevel) {
    bus.Subscribe("Outer", a.Handler());
    bus.Subscribe("Outer", c.Handler());
    bus.Subscribe("Inner", b.Handler());
    a.reaction = [&](const GameEventArgs&) { bus.Notify("Inner"); };
    b.reaction = [](const GameEventArgs&) { throw std::logic_error("inner failed"); };

    EXPECT_THROW(bus.Notify("Outer"), std::logic_error);
    EXPECT_EQ(journal, (Journal{"A", "B"}));

    journal.clear();
    // B would still throw; only A's step into "Inner" is taken away.
    a.reaction = nullptr;
    bus.Notify("Outer");
    EXPECT_EQ(journal, (Journal{"A", "C"}));
}

// The list whose handler throws is not put back: 1 was delivered, 2 failed and is gone, and 3 is
// at the front for a later dequeue.
TEST_F(GameEventManagerTest, AThrowingHandlerDuringDequeueAllLeavesTheLaterListsQueued) {
    bus.Subscribe("E", a.Handler());
    for (int i = 1; i <= 3; ++i) {
        bus.Enqueue("E", GameEventArgs{i});
    }
    a.reaction = [](const GameEventArgs& args) {
        if (args.GetInt(0) == 2) {
            throw std::runtime_error("second list failed");
        }
    };
    EXPECT_THROW(bus.DequeueAll("E"), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"A Arg 0: 1", "A Arg 0: 2"}));
    EXPECT_EQ(bus.PeekFirst("E"), (GameEventArgs{3}));
}

}  // namespace
}  // namespace Kestrow::Framework::Events
