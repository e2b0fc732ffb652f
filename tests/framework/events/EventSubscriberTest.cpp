/*
 * Covers a component that runs a list of callbacks when a named bus event arrives. Tests build it
 * through the fixture, which fills in the event name and callbacks before the first frame; that
 * frame subscribes it to the global bus. Callbacks append labels to one shared list, so its
 * contents show which ran and in what order. Further tests change the callback list during a run,
 * or destroy the component before it starts or after the bus has gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscriber.h"
#include "framework/events/GameEventManager.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Events {
namespace {

using Calls = std::vector<std::string>;

class EventSubscriberTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override { GameEventManager::DestroyInstance(); }
    void TearDown() override { GameEventManager::DestroyInstance(); }

    static GameEventManager& Bus() { return GameEventManager::Instance(); }

    EventSubscriber& AddSubscriber(std::string eventName, const std::vector<std::string>& labels) {
        auto& subscriber = engine().CreateGameObject("Subscriber").AddComponent<EventSubscriber>();
        subscriber.eventName = std::move(eventName);
        for (const std::string& label : labels) {
            // The label is captured by value because the caller's vector is gone by the time the
            // callback runs.
            subscriber.onEvent.emplace_back([this, label] { calls.push_back(label); });
        }
        return subscriber;
    }

    Calls calls;
};

TEST_F(EventSubscriberTest, RunsItsCallbacksInOrderOnEachEventOnceStarted) {
    AddSubscriber("OnLevelCompleted", {"first", "second"});
    Bus().Notify("OnLevelCompleted", {1});
    // No frame has run yet, so the subscriber has not heard this event.
    EXPECT_TRUE(calls.empty());

    Frame();
    Bus().Notify("OnLevelCompleted", {1});
    // The arguments differ in number and type from the call before; the callbacks take none and
    // run all the same.
    Bus().Notify("OnLevelCompleted", {"anything", 2.5f});
    EXPECT_EQ(calls, (Calls{"first", "second", "first", "second"}));
}

TEST_F(EventSubscriberTest, CallbacksAddedDuringAnEventWaitForTheNextOne) {
    EventSubscriber& subscriber = AddSubscriber("E", {"first"});
    subscriber.onEvent.emplace_back([&] {
        calls.emplace_back("adder");
        subscriber.onEvent.emplace_back([&] { calls.emplace_back("added"); });
    });
    Frame();
    Bus().Notify("E");
    EXPECT_EQ(calls, (Calls{"first", "adder"}));
    calls.clear();
    Bus().Notify("E");
    // The adder ran again and appended a fourth callback, yet "added" appears once: three
    // callbacks were in the list when this event began, and only those ran.
    EXPECT_EQ(calls, (Calls{"first", "adder", "added"}));
}

TEST_F(EventSubscriberTest, ACallbackClearingTheListEndsTheRunSafely) {
    EventSubscriber& subscriber = AddSubscriber("E", {});
    subscriber.onEvent.emplace_back([&] {
        calls.emplace_back("clearer");
        // Empties the list while it is being run, so the next callback must not be reached and the
        // second Notify finds nothing to call.
        subscriber.onEvent.clear();
    });
    subscriber.onEvent.emplace_back([&] { calls.emplace_back("never"); });
    Frame();
    Bus().Notify("E");
    Bus().Notify("E");
    EXPECT_EQ(calls, (Calls{"clearer"}));
}

TEST_F(EventSubscriberTest, UnsubscribesItsOwnHandlerWhenDestroyed) {
    EventSubscriber& leaving = AddSubscriber("OnJump", {"leaving"});
    AddSubscriber("OnJump", {"staying"});
    Frame();
    ASSERT_EQ(Bus().FindEvent("OnJump")->Subscribers().size(), 2u);

    engine::Destroy(leaving.gameObject());
    Frame();
    Bus().Notify("OnJump");
    EXPECT_EQ(calls, (Calls{"staying"}));
    // One of the two subscriptions is left, and the journal of calls shows that it is the staying
    // one.
    EXPECT_EQ(Bus().FindEvent("OnJump")->Subscribers().size(), 1u);
}

TEST_F(EventSubscriberTest, TheLastSubscriberGoingRemovesTheEntry) {
    EventSubscriber& subscriber = AddSubscriber("OnJump", {"only"});
    Frame();
    engine::Destroy(subscriber);
    Frame();
    // With its one subscriber gone, the event's entry disappears from the bus rather than staying
    // on with an empty list.
    EXPECT_EQ(Bus().FindEvent("OnJump"), nullptr);
}

TEST_F(EventSubscriberTest, DestroyedAfterTheBusIsGoneItBringsNoBusBack) {
    EventSubscriber& subscriber = AddSubscriber("OnJump", {"only"});
    Frame();
    // The component outlives the bus here, so its destruction must look for an instance without
    // creating one.
    GameEventManager::DestroyInstance();
    engine::Destroy(subscriber);
    Frame();
    EXPECT_FALSE(GameEventManager::InstanceExists());
}

TEST_F(EventSubscriberTest, NeverStartedItNeverSubscribedAndLeavesNothingBehind) {
    EventSubscriber& subscriber = AddSubscriber("OnJump", {"only"});
    engine::Destroy(subscriber);
    Frame();
    // Nothing in the test body has asked for the bus, so an instance found here would have come
    // from the component.
    EXPECT_FALSE(GameEventManager::InstanceExists());
}

}  // namespace
}  // namespace Kestrow::Framework::Events
