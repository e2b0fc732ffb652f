/*
 * Checks that the trigger component raises an event by name on the shared event manager, and only
 * when asked to. The manager outlives a single test, so the fixture destroys its instance before
 * and after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/TestEventTrigger.h"
#include "tests/framework/events/JournalReceiver.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Events {
namespace {

class TestEventTriggerTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override { GameEventManager::DestroyInstance(); }
    void TearDown() override { GameEventManager::DestroyInstance(); }
};

TEST_F(TestEventTriggerTest, TriggerNotifiesTheNamedEventWithTheInt20) {
    std::vector<std::string> journal;
    Testing::JournalReceiver receiver(journal, "A");
    GameEventManager::Instance().Subscribe("OnPayEvent", receiver.Handler());
    auto& trigger = engine().CreateGameObject("Trigger").AddComponent<TestEventTrigger>();
    // Frames alone must raise nothing.
    Frames(3);
    EXPECT_TRUE(journal.empty());

    trigger.Trigger("OnPayEvent");

    EXPECT_EQ(journal, (std::vector<std::string>{"A Arg 0: 20"}));
    // Handler() builds a new handler, which still matches the subscribed one because equality goes
    // by receiver and method. The receiver is a local, so it must be unsubscribed before it goes
    // away.
    GameEventManager::Instance().Unsubscribe("OnPayEvent", receiver.Handler());
}

}  // namespace
}  // namespace Kestrow::Framework::Events
