/*
 * Checks the relay from a bus event to a list of int handlers. The fixture wires two handlers that
 * write into one shared list, Raise sends arguments over the event bus, and the tests compare that
 * list with what was sent. The relay also keeps the latest valid amount in currencyAmount.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"
#include "game/economy/CurrencyEventSubscriber.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/game/economy/EconomyFixture.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;

class CurrencyEventSubscriberTest : public economytest::EconomyFixture {
  protected:
    CurrencyEventSubscriberTest() {
        subscriber = &engine::CreateGameObject("Relay").AddComponent<CurrencyEventSubscriber>();
        subscriber->currencyEvent = "UpdateCurrency";
        // The prefixes "a" and "b" tell the handlers apart, so the list shows their order as well
        // as the amounts.
        subscriber->onCurrencyEvent = {[this](int v) { heard.push_back("a" + std::to_string(v)); },
                                       [this](int v) { heard.push_back("b" + std::to_string(v)); }};
        Frame();
    }
    void Raise(const GameEventArgs& args) {
        GameEventManager::Instance().Notify("UpdateCurrency", args);
    }

    CurrencyEventSubscriber* subscriber = nullptr;
    std::vector<std::string> heard;
};

TEST_F(CurrencyEventSubscriberTest, HandsTheAmountToEveryHandlerInOrder) {
    Raise(GameEventArgs{12});
    // Only the first argument is the amount; the second reaches no handler.
    Raise(GameEventArgs{-3, 492876847});
    EXPECT_EQ(heard, (std::vector<std::string>{"a12", "b12", "a-3", "b-3"}));
    EXPECT_EQ(subscriber->currencyAmount, -3);
}

TEST_F(CurrencyEventSubscriberTest, AnEventWithoutAnAmountIsLoggedAndReachesNoHandler) {
    Raise(GameEventArgs{4});
    engine::LogCapture capture;
    Raise(GameEventArgs{});
    // A string in the first place is refused just like an empty list, even if it spells a number.
    Raise(GameEventArgs{std::string("four")});
    EXPECT_EQ(heard, (std::vector<std::string>{"a4", "b4"}));
    // The refused events leave the last good amount in place.
    EXPECT_EQ(subscriber->currencyAmount, 4);
    EXPECT_EQ(capture.Count("without an int amount", engine::LogLevel::Error), 2U);
}

TEST_F(CurrencyEventSubscriberTest, HearsNothingOnceDestroyed) {
    // The handlers capture the fixture, which outlives the relay, so a late call would still show
    // up in the list.
    engine::Destroy(subscriber->gameObject());
    Frame();
    Raise(GameEventArgs{9});
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
