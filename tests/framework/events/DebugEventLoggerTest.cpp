/*
 * Pins the exact text that the event logger writes for bus operations, and when it joins and
 * leaves the bus. The fixture drops the global bus before and after a test, so an instance exists
 * only once something asks for it. A logger is added to a game object and a frame is run to start
 * it; from then on bus calls turn into log lines that a capture collects. The main test is a table
 * whose rows prepare the bus, clear the capture, run one operation and compare the lines.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/DebugEventLogger.h"
#include "framework/events/GameEventManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/framework/events/JournalReceiver.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::JournalReceiver;
using Lines = std::vector<std::string>;

// The text expected for a subscribed handler is its signature, with no receiver name in it, so
// these lines do not tell receivers apart.
constexpr const char* kHandler = "void OnEvent(const void*, const GameEventArgs&)";

class DebugEventLoggerTest : public testsupport::EngineFixture {
  protected:
    // A bus left by an earlier test would bring its loggers and subscribers along, so a test
    // begins without one.
    void SetUp() override { GameEventManager::DestroyInstance(); }
    void TearDown() override { GameEventManager::DestroyInstance(); }

    static GameEventManager& Bus() { return GameEventManager::Instance(); }

    // Runs one frame after adding the component because the logger joins the bus when it starts,
    // not when it is added. Bus calls made before that frame would go unlogged.
    DebugEventLogger& StartedLogger() {
        auto& logger = engine().CreateGameObject("EventLog").AddComponent<DebugEventLogger>();
        Frame();
        return logger;
    }

    // Collects the captured text and fails the test for a line at a level other than Info. The
    // check is an EXPECT, so the full list still comes back for comparison.
    static Lines InfoLines(const engine::LogCapture& capture) {
        Lines lines;
        for (const engine::LogLine& line : capture.Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
            lines.push_back(line.text);
        }
        return lines;
    }

    std::vector<std::string> journal;
    // Declared after the journal, which it is built from.
    JournalReceiver receiver{journal, "A"};
};

// The setup step brings the bus into the state the operation needs, and its own log lines are
// discarded. Only what the run step writes is compared with the expected lines.
struct LineCase {
    const char* name;
    std::function<void(GameEventManager&, JournalReceiver&)> setup;
    std::function<void(GameEventManager&, JournalReceiver&)> run;
    Lines lines;
};

// Two different values make the ends of the queue distinguishable: taking the first reports 1,
// taking the last reports 10.
void QueueOneAndTen(GameEventManager& bus, JournalReceiver&) {
    bus.Enqueue("E", GameEventArgs{1});
    bus.Enqueue("E", GameEventArgs{10});
}

// Notifies without queueing, so a later dequeue or peek on E finds no item and reports its args as
// none.
void MakeEmptyEntry(GameEventManager& bus, JournalReceiver&) {
    bus.Notify("E");
}

TEST_F(DebugEventLoggerTest, WritesOneInformationLinePerOperation) {
    const auto none = [](GameEventManager&, JournalReceiver&) {};
    const LineCase cases[] = {
        {"Notify",
         none,
         [](GameEventManager& bus, JournalReceiver&) { bus.Notify("OnJump", {1}); },
         {"Notified OnJump with args: Arg 0: 1"}},
        {"Notify without args",
         none,
         [](GameEventManager& bus, JournalReceiver&) { bus.Notify("OnDeath"); },
         {"Notified OnDeath with args: "}},
        {"NotifyWithPriority",
         none,
         [](GameEventManager& bus, JournalReceiver&) {
             bus.NotifyWithPriority("OnGameEnd", {1}, true);
         },
         {"Notified OnGameEnd with args: Arg 0: 1"}},
        {"Subscribe",
         none,
         [](GameEventManager& bus, JournalReceiver& r) { bus.Subscribe("OnJump", r.Handler()); },
         {std::string("Subscribed to OnJump by: ") + kHandler}},
        {"Unsubscribe",
         [](GameEventManager& bus, JournalReceiver& r) { bus.Subscribe("OnJump", r.Handler()); },
         [](GameEventManager& bus, JournalReceiver& r) { bus.Unsubscribe("OnJump", r.Handler()); },
         {std::string("Unsubscribed from OnJump by: ") + kHandler}},
        {"Enqueue",
         none,
         [](GameEventManager& bus, JournalReceiver&) {
             bus.Enqueue("E", {1, 10});
         },
         {"Event E queued with args: Arg 0: 1, Arg 1: 10"}},
        {"DequeueFirst",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueFirst("E"); },
         {"Event E dequeued first item with args: Arg 0: 1"}},
        {"DequeueFirst of an empty queue",
         MakeEmptyEntry,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueFirst("E"); },
         {"Event E dequeued first item with args: none"}},
        {"DequeueLast",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueLast("E"); },
         {"Event E dequeued last item with args: Arg 0: 10"}},
        {"DequeueAll",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.DequeueAll("E"); },
         {"Event E dequeued all items"}},
        {"PeekFirst",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekFirst("E"); },
         {"Event E peeked first item with args: Arg 0: 1"}},
        {"PeekLast",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekLast("E"); },
         {"Event E peeked last item with args: Arg 0: 10"}},
        {"PeekLast of an empty queue",
         MakeEmptyEntry,
         [](GameEventManager& bus, JournalReceiver&) { bus.PeekLast("E"); },
         {"Event E peeked last item with args: none"}},
        {"RemoveFirst",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.RemoveFirst("E"); },
         {"Event E removed first item"}},
        {"EmptyQueue",
         QueueOneAndTen,
         [](GameEventManager& bus, JournalReceiver&) { bus.EmptyQueue("E"); },
         {"Event E removed all queued items"}},
    };
    // Started once: the rows share this logger and the same bus instance, which is why a row has
    // to tidy up after itself.
    StartedLogger();
    // One capture for the whole table keeps the set-up lines off standard error too.
    engine::LogCapture capture;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameEventManager& bus = Bus();
        c.setup(bus, receiver);
        // Drops the lines from this row's set-up and from the previous row's clean-up.
        capture.Clear();
        c.run(bus, receiver);
        EXPECT_EQ(InfoLines(capture), c.lines);
        // Each case starts from a clean slate of entries.
        bus.Unsubscribe("OnJump", receiver.Handler());
        // The peek rows leave both queued values behind and the Enqueue row leaves its one. Left
        // there, they would sit ahead of whatever the next row queues.
        bus.EmptyQueue("E");
        bus.Unsubscribe("E", receiver.Handler());
    }
}

TEST_F(DebugEventLoggerTest, JoinsTheBusWhenItStartsAndLeavesWhenDestroyed) {
    auto& logger = engine().CreateGameObject("EventLog").AddComponent<DebugEventLogger>();
    // Adding the component is not enough: the count goes from 0 to 1 only after the frame.
    EXPECT_EQ(Bus().LoggerCount(), 0u);
    Frame();
    EXPECT_EQ(Bus().LoggerCount(), 1u);

    engine::Destroy(logger);
    // The frame lets the destruction take effect before the count is read.
    Frame();
    EXPECT_EQ(Bus().LoggerCount(), 0u);
    engine::LogCapture capture;
    Bus().Notify("OnJump", {1});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DebugEventLoggerTest, DestroyedAfterTheBusIsGoneItBringsNoBusBack) {
    DebugEventLogger& logger = StartedLogger();
    GameEventManager::DestroyInstance();
    engine::Destroy(logger);
    Frame();
    // Asks whether an instance exists rather than calling Bus(), which would create one and defeat
    // the check.
    EXPECT_FALSE(GameEventManager::InstanceExists());
}

TEST_F(DebugEventLoggerTest, WritesNothingWhileTheLogIsOff) {
    StartedLogger();
    engine::LogCapture capture;
    engine::Log::SetEnabled(false);
    // With the log on, queueing, peeking and dequeueing would each write a line, as the table
    // above shows.
    Bus().Enqueue("E", {1});
    Bus().PeekFirst("E");
    Bus().DequeueAll("E");
    // The switch is static and outlasts this test, so it is turned back on for whatever runs next.
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace Kestrow::Framework::Events
