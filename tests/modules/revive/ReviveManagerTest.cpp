/*
 * Sends revive requests through the event manager right after the publisher SDK is reset, and
 * records what comes back. The failure event must arrive before Notify returns, with the request's
 * own arguments, and the accepted event must stay unheard.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "modules/revive/ReviveManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Module::Revive {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Events::NotifyEvent;

struct Recorder {
    std::vector<GameEventArgs> heard;
    void Hear(const void* /*sender*/, const GameEventArgs& args) { heard.push_back(args); }
};

class ReviveManagerTest : public testsupport::EngineFixture {
  protected:
    ReviveManagerTest() {
        // The SDK is reset through a static call, so its state would otherwise carry over between
        // tests. It comes first so that the component starts from the reset state.
        publisher::PublisherSdk::Reset();
        engine::CreateGameObject("Revive").AddComponent<ReviveManager>();
        Frame();
    }
};

TEST_F(ReviveManagerTest, WithoutARewardedVideoTheRequestFailsAtOnce) {
    Recorder failed;
    Recorder accepted;
    // The subscription is bound to the recorder by reference. Locals are destroyed in reverse
    // order, so the recorders, declared first, outlive both subscriptions.
    EventSubscription failedSub = EventSubscription::Subscribe(
        Names::OnReviveUnsuccessful, NotifyEvent::Bind<&Recorder::Hear>(failed));
    EventSubscription acceptedSub = EventSubscription::Subscribe(
        Names::OnReviveAccepted, NotifyEvent::Bind<&Recorder::Hear>(accepted));
    struct Case {
        GameEventArgs request;
    };
    const Case cases[] = {{GameEventArgs{}}, {GameEventArgs{7, 3}}};
    for (const Case& c : cases) {
        // Cleared for each request so that the count below is exactly one. The accepted recorder
        // is left to accumulate, which lets one check after the loop cover both requests.
        failed.heard.clear();
        GameEventManager::Instance().Notify(Names::OnReviveRequestEvent, c.request);
        ASSERT_EQ(failed.heard.size(), 1U);
        EXPECT_EQ(failed.heard[0], c.request) << "the request's arguments travel on";
    }
    EXPECT_TRUE(accepted.heard.empty());
    EXPECT_FALSE(ReviveManager::Instance().CanDoReviveCheck({}));
}

}  // namespace
}  // namespace Kestrow::Module::Revive
