/*
 * Checks what the loggers of an event bus are told, in which order, and how they are dropped
 * again. A table of operations is run row by row: setup prepares a bus that has no loggers yet,
 * two recording loggers are added, and run carries out the operation. Loggers and handlers write
 * into one shared journal, so comparing it with the expected lines proves order as well as
 * content. The tests after the table look at the entry's state during a log call, at a logger
 * added twice, and at loggers destroyed with or without a bus instance.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventLogger.h"
#include "framework/events/GameEventManager.h"
#include "tests/framework/events/JournalReceiver.h"
#include "tests/framework/events/RecordingEventLogger.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::JournalReceiver;
using Testing::RecordingEventLogger;
using Journal = std::vector<std::string>;

// How a handler appears in a subscription or unsubscription line. It holds only the signature, so
// the line does not tell which receiver the handler belongs to.
constexpr const char* kHandlerText = "void OnEvent(const void*, const GameEventArgs&)";

// Joins a logger's name and the rest of its line with one space, as in "L1" and "LogEnqueue E"
// giving "L1 LogEnqueue E".
std::string Told(const char* logger, const std::string& rest) {
    return std::string(logger) + " " + rest;
}

// One table row. Setup runs before the loggers are added, so nothing it does reaches them; only
// run is measured. An empty told means that the operation must stay silent towards the loggers,
// which is checked just as strictly as a line would be.
struct LoggedOperation {
    const char* name;
    std::function<void(GameEventManager&, JournalReceiver&)> setup;
    std::function<void(GameEventManager&, JournalReceiver&)> run;
    // What each logger is told (once per logger, before any handler line).
    std::vector<std::string> told;
    // What the handlers write afterwards.
    Journal handled;
};

// The two lists differ so that a row can tell the oldest (1) from the newest (2). The subscriber
// is there so that an operation that delivers leaves a handler line, and one that only peeks or
// discards can be seen not to.
void QueueTwo(GameEventManager& bus, JournalReceiver& receiver) {
    bus.Subscribe("E", receiver.Handler());
    bus.Enqueue("E", GameEventArgs{1});
    bus.Enqueue("E", GameEventArgs{2});
}

void SubscribeOnly(GameEventManager& bus, JournalReceiver& receiver) {
    bus.Subscribe("E", receiver.Handler());
}

void SubscribeWithPriorityOnly(GameEventManager& bus, JournalReceiver& receiver) {
    bus.SubscribeWithPriority("E", receiver.Handler(), 1);
}

// Starts with a space because it is appended directly to "LogSubscription E" or "LogUnsubscription
// E".
const std::string kSubscriptionText = std::string(" ") + kHandlerText;

// Builds the rows afresh on each call. The lambdas capture nothing and work only on the bus and
// receiver handed to them, so rows cannot influence each other.
std::vector<LoggedOperation> LoggedOperations() {
    // For rows that must start on a bus without an entry for "E".
    const auto none = [](GameEventManager&, JournalReceiver&) {};
    return {
        {"Notify",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.Notify("E", GameEventArgs{1}); },
         {"LogNotification E Arg 0: 1"},
         {"A Arg 0: 1"}},
        {"Notify without entry",
         none,
         [](GameEventManager& bus, JournalReceiver&) { bus.Notify("E"); },
         {"LogNotification E"},
         {}},
        {"NotifyWithPriority",
         SubscribeWithPriorityOnly,
         [](GameEventManager& bus, JournalReceiver&) {
             // True makes this the initial call, which starts the chain at its first subscriber.
             bus.NotifyWithPriority("E", GameEventArgs{1}, true);
         },
         {"LogNotification E Arg 0: 1"},
         {"A Arg 0: 1"}},
        {"NotifyCallback after the last subscriber",
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // The only subscriber is called during setup, which leaves the chain with nobody to
             // hand on to. The row then shows that loggers hear of the NotifyCallback anyway,
             // while no handler line follows.
             SubscribeWithPriorityOnly(bus, receiver);
             bus.NotifyWithPriority("E", {}, true);
         },
         [](GameEventManager& bus, JournalReceiver&) { bus.NotifyCallback("E", {2}); },
         {"LogNotification E Arg 0: 2"},
         {}},
        {"Enqueue",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.Enqueue("E", GameEventArgs{1}); },
         {"LogEnqueue E Arg 0: 1"},
         {}},
        {"Subscribe",
         none,
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // No handler line is expected, since subscribing calls nobody.
             bus.Subscribe("E", receiver.Handler());
         },
         {"LogSubscription E" + kSubscriptionText},
         {}},
        {"SubscribeWithPriority",
         none,
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // The priority 4 is not part of the expected line, which reads the same as for a
             // plain subscription.
             bus.SubscribeWithPriority("E", receiver.Handler(), 4);
         },
         {"LogSubscription E" + kSubscriptionText},
         {}},
        {"DequeueFirst",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueFirst("E"); },
         {"LogDequeueFirst E [Arg 0: 1]"},
         {"A Arg 0: 1"}},
        {"DequeueFirst of an empty queue",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueFirst("E"); },
         {"LogDequeueFirst E absent"},
         {}},
        {"DequeueLast",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueLast("E"); },
         {"LogDequeueLast E [Arg 0: 2]"},
         {"A Arg 0: 2"}},
        {"DequeueLast of an empty queue",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueLast("E"); },
         {"LogDequeueLast E absent"},
         {}},
        {"DequeueAll",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueAll("E"); },
         {"LogDequeueAll E"},
         {"A Arg 0: 1", "A Arg 0: 2"}},
        {"PeekFirst",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekFirst("E"); },
         {"LogPeekFirst E [Arg 0: 1]"},
         {}},
        {"PeekFirst of an empty queue",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekFirst("E"); },
         {"LogPeekFirst E absent"},
         {}},
        {"PeekLast",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekLast("E"); },
         {"LogPeekLast E [Arg 0: 2]"},
         {}},
        {"PeekLast of an empty queue",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekLast("E"); },
         {"LogPeekLast E absent"},
         {}},
        {"RemoveFirst",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.RemoveFirst("E"); },
         {"LogRemoveFirst E"},
         {}},
        {"EmptyQueue",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver&) { bus.EmptyQueue("E"); },
         {"LogEmptyQueue E"},
         {}},
        {"Unsubscribe of the last subscriber",
         SubscribeOnly,
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // The only subscription goes and nothing is queued, so the entry itself is removed;
             // that removal is what the loggers are told.
             bus.Unsubscribe("E", receiver.Handler());
         },
         {"LogUnsubscription E" + kSubscriptionText},
         {}},
        {"Unsubscribe of one of two",
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // The same handler is subscribed twice, so the single Unsubscribe in run leaves one
             // subscription behind.
             SubscribeOnly(bus, receiver);
             SubscribeOnly(bus, receiver);
         },
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // One subscription remains and the entry stays, hence no log line.
             bus.Unsubscribe("E", receiver.Handler());
         },
         {},
         {}},
        {"Unsubscribe with a list queued",
         QueueTwo,
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // Nobody is subscribed afterwards, but the two queued lists keep the entry alive, so
             // the loggers are told nothing.
             bus.Unsubscribe("E", receiver.Handler());
         },
         {},
         {}},
        {"UnsubscribeWithPriority of the last subscriber",
         SubscribeWithPriorityOnly,
         [](GameEventManager& bus, JournalReceiver& receiver) {
             bus.UnsubscribeWithPriority("E", receiver.Handler());
         },
         {"LogUnsubscription E" + kSubscriptionText},
         {}},
        {"UnsubscribeWithPriority of one of two",
         [](GameEventManager& bus, JournalReceiver& receiver) {
             // Two places in the priority chain for one handler; run takes away one of them and
             // the entry survives without a log line.
             SubscribeWithPriorityOnly(bus, receiver);
             SubscribeWithPriorityOnly(bus, receiver);
         },
         [](GameEventManager& bus, JournalReceiver& receiver) {
             bus.UnsubscribeWithPriority("E", receiver.Handler());
         },
         {},
         {}},
    };
}

// Runs each row on its own bus, journal and loggers. For "DequeueAll" the journal must read "L1
// LogDequeueAll E", "L2 LogDequeueAll E", "A Arg 0: 1", "A Arg 0: 2": both loggers come first, in
// the order they were added, and are told once although two lists are delivered.
TEST(GameEventLoggerTest, EveryLoggerIsToldEachOperationOnceInOrderBeforeItIsCarriedOut) {
    for (const LoggedOperation& operation : LoggedOperations()) {
        // Adds the row's name to a failure message, since the rows share one EXPECT_EQ.
        SCOPED_TRACE(operation.name);
        Journal journal;
        JournalReceiver receiver(journal, "A");
        RecordingEventLogger first(journal, "L1");
        RecordingEventLogger second(journal, "L2");
        // Declared after the loggers and therefore destroyed before them, while they are still
        // added to it.
        GameEventManager bus;
        operation.setup(bus, receiver);
        bus.AddLogger(first);
        bus.AddLogger(second);
        // Setup can leave handler lines: the NotifyCallback row has already written "A" by now.
        journal.clear();

        operation.run(bus, receiver);

        Journal expected;
        // Expands a line into one per logger, keeping L1 before L2 for each line.
        for (const std::string& line : operation.told) {
            expected.push_back(Told("L1", line));
            expected.push_back(Told("L2", line));
        }
        expected.insert(expected.end(), operation.handled.begin(), operation.handled.end());
        EXPECT_EQ(journal, expected);
    }
}

// Told before: the subscriber, the queued list or the removal is not there yet when the
// loggers hear of it.
TEST(GameEventLoggerTest, LoggersSeeTheEntryAsItWasBeforeTheOperation) {
    Journal journal;
    JournalReceiver receiver(journal, "A");
    RecordingEventLogger logger(journal, "L");
    GameEventManager bus;
    // Creates the entry without a subscriber, so that the state read at the first log call is that
    // of an existing, empty entry.
    bus.Notify("E");
    // The logger calls this while it is being told and adds the answer in braces to its line. That
    // gives a look at the bus in the middle of an operation.
    logger.state = [&] {
        const GameEvent* entry = bus.FindEvent("E");
        if (entry == nullptr) {
            return std::string("no entry");
        }
        return "subscribers " + std::to_string(entry->Subscribers().size()) + ", queued " +
               std::to_string(entry->QueueCount());
    };
    bus.AddLogger(logger);

    bus.Subscribe("E", receiver.Handler());
    bus.Enqueue("E", GameEventArgs{1});
    // The queue has to be empty before Unsubscribe, because a list still queued would keep the
    // entry and no LogUnsubscription line would be written.
    bus.RemoveFirst("E");
    bus.Unsubscribe("E", receiver.Handler());

    // Enqueue shows 0 queued and RemoveFirst still shows 1, so both are logged before they take
    // effect. For the unsubscription the subscriber is already gone (0), yet the entry can still
    // be found: what is still to come there is the removal of the entry.
    EXPECT_EQ(
        journal,
        (Journal{
            Told("L", "LogSubscription E" + kSubscriptionText + " {subscribers 0, queued 0}"),
            "L LogEnqueue E Arg 0: 1 {subscribers 1, queued 0}",
            "L LogRemoveFirst E {subscribers 1, queued 1}",
            Told("L", "LogUnsubscription E" + kSubscriptionText + " {subscribers 0, queued 0}"),
        }));
}

// Loggers are kept as a list with repeats. Adding L1, L2, L1 gives three lines per notification,
// and removing L1 once leaves L2, L1 rather than L1, L2, which shows that the earliest place went.
TEST(GameEventLoggerTest, ALoggerAddedTwiceIsToldTwiceAndRemoveTakesItsFirstPlace) {
    Journal journal;
    RecordingEventLogger first(journal, "L1");
    RecordingEventLogger second(journal, "L2");
    GameEventManager bus;
    bus.AddLogger(first);
    bus.AddLogger(second);
    bus.AddLogger(first);

    bus.Notify("E");
    EXPECT_EQ(journal,
              (Journal{"L1 LogNotification E", "L2 LogNotification E", "L1 LogNotification E"}));

    journal.clear();
    bus.RemoveLogger(first);
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"L2 LogNotification E", "L1 LogNotification E"}));

    journal.clear();
    bus.RemoveLogger(first);
    // L1 has no place left here, so this removal changes nothing and L2 stays.
    bus.RemoveLogger(first);
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"L2 LogNotification E"}));
}

// A logger that goes while still added, however often, must not be called afterwards.
TEST(GameEventLoggerTest, ALoggerThatGoesIsForgottenByTheBusInstance) {
    // Starts from a new instance, so that the logger counts below include only the loggers added
    // here.
    GameEventManager::DestroyInstance();
    Journal journal;
    RecordingEventLogger staying(journal, "Staying");
    GameEventManager& bus = GameEventManager::Instance();
    bus.AddLogger(staying);
    {
        // Held by a pointer local to the block, so the logger is destroyed at the closing brace
        // while the bus still lists it twice.
        auto going = std::make_unique<RecordingEventLogger>(journal, "Going");
        bus.AddLogger(*going);
        bus.AddLogger(*going);
        // One place for the staying logger and two for the going one.
        EXPECT_EQ(bus.LoggerCount(), 3u);
    }
    // Both places of the destroyed logger are gone; dropping only one would leave 2 and a dangling
    // logger for the Notify below.
    EXPECT_EQ(bus.LoggerCount(), 1u);
    bus.Notify("E");
    EXPECT_EQ(journal, (Journal{"Staying LogNotification E"}));
    bus.RemoveLogger(staying);
    // The reference bus refers to a destroyed object from here on.
    GameEventManager::DestroyInstance();
}

TEST(GameEventLoggerTest, ALoggerGoingWithoutABusInstanceCreatesNone) {
    GameEventManager::DestroyInstance();
    Journal journal;
    { RecordingEventLogger logger(journal, "L"); }
    // Asks InstanceExists because calling Instance would itself create the bus whose absence is
    // being checked.
    EXPECT_FALSE(GameEventManager::InstanceExists());
}

}  // namespace
}  // namespace Kestrow::Framework::Events
