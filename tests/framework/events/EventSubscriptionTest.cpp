/*
 * Exercises a subscription object that owns one handler's place on the global event bus and gives
 * it up on Reset, on destruction or when assigned over. Receivers write what they hear into a
 * shared journal, which the tests compare after notifying. Between them the tests cover plain and
 * prioritised subscriptions, a bus that goes first, transfer by move and repeated endings.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventManager.h"
#include "tests/framework/events/JournalReceiver.h"

namespace Kestrow::Framework::Events {
namespace {

using Testing::JournalReceiver;
using Journal = std::vector<std::string>;

// Subscriptions talk to the bus instance; every test starts and ends without one.
class EventSubscriptionTest : public ::testing::Test {
  protected:
    void SetUp() override { GameEventManager::DestroyInstance(); }
    void TearDown() override { GameEventManager::DestroyInstance(); }

    static GameEventManager& Bus() { return GameEventManager::Instance(); }

    Journal journal;
    // The receivers are built from the journal, so it has to be declared before them.
    JournalReceiver a{journal, "A"};
    JournalReceiver b{journal, "B"};
};

TEST_F(EventSubscriptionTest, APlainSubscriptionHearsTheEventUntilItGoes) {
    {
        // The block bounds the subscription's lifetime. The second Notify comes after it has gone
        // and must add nothing to the journal.
        const EventSubscription subscription = EventSubscription::Subscribe("OnJump", a.Handler());
        EXPECT_TRUE(subscription.IsActive());
        Bus().Notify("OnJump", GameEventArgs{1});
        EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));
    }
    Bus().Notify("OnJump", GameEventArgs{2});
    EXPECT_EQ(journal, (Journal{"A Arg 0: 1"}));
}

TEST_F(EventSubscriptionTest, APrioritySubscriptionHoldsItsPlaceInTheChainUntilItGoes) {
    auto first = EventSubscription::SubscribeWithPriority("OnGameEnd", a.Handler(), 1);
    auto second = EventSubscription::SubscribeWithPriority("OnGameEnd", b.Handler(), 2);
    // Ends the priority 1 link before the event, so the chain's first notice goes to the receiver
    // at priority 2.
    first.Reset();
    EXPECT_FALSE(first.IsActive());

    Bus().NotifyWithPriority("OnGameEnd", GameEventArgs{1}, true);
    EXPECT_EQ(journal, (Journal{"B Arg 0: 1"}));

    second.Reset();
    // With the last link gone, the entry itself is removed.
    EXPECT_EQ(Bus().FindEvent("OnGameEnd"), nullptr);
}

TEST_F(EventSubscriptionTest, EndingAfterTheBusIsGoneDoesNotCreateANewOne) {
    auto subscription = EventSubscription::Subscribe("OnJump", a.Handler());
    GameEventManager::DestroyInstance();
    // Reset has to notice that the bus is gone; going through Instance() here would create a new
    // one.
    subscription.Reset();
    EXPECT_FALSE(GameEventManager::InstanceExists());
}

TEST_F(EventSubscriptionTest, AMovedSubscriptionEndsOnceFromItsNewOwner) {
    auto original = EventSubscription::Subscribe("OnJump", a.Handler());
    EventSubscription moved = std::move(original);
    EXPECT_FALSE(original.IsActive());  // NOLINT(bugprone-use-after-move)
    // The moved-from object no longer owns the place, so this Reset must leave the receiver
    // subscribed.
    original.Reset();
    Bus().Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"A"}));

    // Assigning over a live subscription ends the one it held.
    moved = EventSubscription::Subscribe("OnJump", b.Handler());
    // The earlier A is cleared so that a lone B shows the first handler no longer hears the event.
    journal.clear();
    Bus().Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"B"}));
    EXPECT_EQ(moved.EventName(), "OnJump");
    EXPECT_EQ(moved.Handler(), b.Handler());
}

// Subscriptions of one receiver under one name are separate presences: ending one leaves
// the other.
TEST_F(EventSubscriptionTest, TwoSubscriptionsOfTheSameHandlerEndOneAtATime) {
    auto first = EventSubscription::Subscribe("OnJump", a.Handler());
    auto second = EventSubscription::Subscribe("OnJump", a.Handler());
    first.Reset();
    // A repeat must do nothing: were it to remove the handler again, it would take the second
    // subscription's place and the journal would stay empty.
    first.Reset();
    Bus().Notify("OnJump");
    EXPECT_EQ(journal, (Journal{"A"}));
}

}  // namespace
}  // namespace Kestrow::Framework::Events
