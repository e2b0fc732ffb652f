/*
 * Checks a counter that shows a currency stat and follows it through the stat's event. Notifying
 * "UpdateCurrency" raises the stat, and the counter passes the new balance to the number ticker
 * beside its text. For a quiet period after the start it jumps to the new value silently; later it
 * announces the gain and counts up over several frames.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/interface/NumbersUpdate.h"
#include "framework/menu/MenuCurrency.h"
#include "framework/stats/StatValue.h"
#include "platform/engine/ui/Text.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Interface::NumbersUpdate;
using Kestrow::Framework::Menu::MenuCurrency;
using Kestrow::Framework::Stats::StatType;
using Kestrow::Framework::Stats::StatValue;

class MenuCurrencyTest : public MenuFixture {
  protected:
    MenuCurrencyTest() {
        CreateStats({{"Currency", "UpdateCurrency", StatType::Total}});
        // The balance is set before a counter exists, so the 100 on screen must come from reading
        // the stat at the start, not from an event.
        StatManager::Instance().GetStatFromName("Currency")->SetStatValue(StatValue(100));
    }

    // The fields are filled in after the component is added but before the next frame, so a test
    // must run frames before it looks at the text. The ticker sits on the same object as the text
    // it drives.
    MenuCurrency& CreateCounter(const char* statName = "Currency") {
        engine::GameObject& shown = engine::CreateGameObject("currency");
        text = &shown.AddComponent<engine::ui::Text>();
        increase = &engine::CreateGameObject("increase").AddComponent<engine::ui::Text>();
        NumbersUpdate& ticker = shown.AddComponent<NumbersUpdate>();
        ticker.numberIncreaseDisplay = increase;
        auto& counter = engine::CreateGameObject("counter").AddComponent<MenuCurrency>();
        counter.currencyStatName = statName;
        counter.currencyText = text;
        return counter;
    }

    // The stat is a total, so the amount is added to the balance: earning 20 on 100 gives 120.
    static void Earn(int amount) {
        GameEventManager::Instance().Notify("UpdateCurrency", GameEventArgs{amount});
    }

    engine::ui::Text* text = nullptr;
    engine::ui::Text* increase = nullptr;
};

TEST_F(MenuCurrencyTest, ChangesShowAtOnceForTheFirstSecondsAndAreCountedAfterwards) {
    MenuCurrency& counter = CreateCounter();
    Frame();
    Frame();
    EXPECT_EQ(text->text(), "100") << "the balance shows at once when the counter starts";
    EXPECT_TRUE(counter.firstTime);

    Earn(20);
    Frame();
    EXPECT_EQ(text->text(), "120") << "during the first seconds a change jumps";
    EXPECT_EQ(increase->text(), "") << "and is not announced";

    Seconds(MenuCurrency::kQuietStartSeconds);
    EXPECT_FALSE(counter.firstTime);
    Earn(30);
    EXPECT_EQ(increase->text(), "+30") << "later a change is announced";
    Frame();
    // One frame after earning 30 the count is still on its way from 120; a second later it has
    // arrived at 150.
    EXPECT_NE(text->text(), "150") << "and counted";
    Seconds(1.0F);
    EXPECT_EQ(text->text(), "150");
}

TEST_F(MenuCurrencyTest, WithNoSuchStatTheCounterHearsNothing) {
    // No stat has this name, so the counter shows 0, and the event of the existing stat does not
    // reach it either.
    CreateCounter("Gems");
    Frame();
    Frame();
    EXPECT_EQ(text->text(), "0");
    Earn(20);
    Frame();
    EXPECT_EQ(text->text(), "0");
}

}  // namespace
}  // namespace menutest
