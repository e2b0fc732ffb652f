/*
 * Checks the small components that sit on the main menu's objects: two that show or hide their
 * object by the run controller's switches, a sound button with a checkmark, and a privacy button.
 * The two switch-driven items look at the GameManager at their first start and again whenever they
 * are enabled, so the tests cover both moments. Each test builds only the objects it needs and
 * reads the outcome from activeSelf.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/ui/MainMenuAudioButton.h"
#include "game/ui/MainMenuChallengeItem.h"
#include "game/ui/MainMenuCurrencyItem.h"
#include "game/ui/MainMenuPrivacyButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

using MainMenuWidgetsTest = testsupport::EngineFixture;

TEST_F(MainMenuWidgetsTest, CohortItemsFollowTheRunControllersSwitches) {
    struct Case {
        bool challengesEnabled;
        bool currencyEnabled;
        bool enableIfChallengesEnabled;
        bool challengeItemShown;
        bool currencyItemShown;
    };
    // The currency item copies its switch. The challenge item is shown when challengesEnabled
    // equals enableIfChallengesEnabled, so with challenges off it is hidden if the flag is true
    // (second row) and shown if it is false (third row).
    const Case cases[] = {
        {true, true, true, true, true},     {false, false, true, false, false},
        {false, false, false, true, false}, {true, true, false, false, true},
        {true, false, true, true, false},
    };
    // The controller has a frame to start before any item looks for it, and it serves all the
    // cases; only the menu is rebuilt.
    auto& run = engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE("challenges " + std::to_string(c.challengesEnabled) + ", currency " +
                     std::to_string(c.currencyEnabled) + ", shown with challenges " +
                     std::to_string(c.enableIfChallengesEnabled));
        run.challengesEnabled = c.challengesEnabled;
        run.currencyEnabled = c.currencyEnabled;
        engine::GameObject& menu = engine::CreateGameObject("Menu");
        engine::GameObject& challenge = engine::CreateGameObject("ChallengePanel", &menu);
        challenge.AddComponent<MainMenuChallengeItem>().enableIfChallengesEnabled =
            c.enableIfChallengesEnabled;
        engine::GameObject& currency = engine::CreateGameObject("CurrencyButton", &menu);
        currency.AddComponent<MainMenuCurrencyItem>();
        Frame();
        EXPECT_EQ(challenge.activeSelf(), c.challengeItemShown) << "at its first start";
        EXPECT_EQ(currency.activeSelf(), c.currencyItemShown) << "at its first start";

        // The cohort's switches as they would be at a later opening of the menu.
        run.challengesEnabled = !c.challengesEnabled;
        run.currencyEnabled = !c.currencyEnabled;
        // With the menu off, the items can be set active without being enabled yet. Turning the
        // menu on then enables both at once, and they decide again in that call, before any frame
        // runs.
        menu.SetActive(false);
        challenge.SetActive(true);
        currency.SetActive(true);
        menu.SetActive(true);
        // Both switches were inverted while the item's own flag stayed the same, so each expected
        // result is simply the opposite of the first.
        EXPECT_EQ(challenge.activeSelf(), !c.challengeItemShown) << "when shown again";
        EXPECT_EQ(currency.activeSelf(), !c.currencyItemShown) << "when shown again";
        engine::Destroy(menu);
        Frame();
    }
}

TEST_F(MainMenuWidgetsTest, CohortItemsStayAsBuiltWithoutARunController) {
    engine::GameObject& challenge = engine::CreateGameObject("ChallengePanel");
    // With this flag false the item hides when challenges are on. No controller exists to say so,
    // and the item then leaves its object alone.
    challenge.AddComponent<MainMenuChallengeItem>().enableIfChallengesEnabled = false;
    engine::GameObject& currency = engine::CreateGameObject("CurrencyButton");
    currency.AddComponent<MainMenuCurrencyItem>();
    Frame();
    EXPECT_TRUE(challenge.activeSelf());
    EXPECT_TRUE(currency.activeSelf());
}

TEST_F(MainMenuWidgetsTest, AudioButtonShowsItsCheckmarkWhileTheSoundIsOn) {
    engine::GameObject& button = engine::CreateGameObject("Sound");
    engine::GameObject& mark = engine::CreateGameObject("Checkmark", &button);
    auto& audioButton = button.AddComponent<MainMenuAudioButton>();
    audioButton.checkmark = &mark;
    // The repeated true checks that the mark is set from the value passed in and not flipped on
    // each call.
    for (const bool on : {false, true, true, false}) {
        audioButton.OnToggle(on);
        EXPECT_EQ(mark.activeSelf(), on);
    }
}

TEST_F(MainMenuWidgetsTest, PrivacyButtonHidesWhereNoConsentIsAsked) {
    engine::GameObject& button = engine::CreateGameObject("Privacy");
    auto& privacy = button.AddComponent<MainMenuPrivacyButton>();
    Frame();
    EXPECT_FALSE(button.activeSelf());
    // Nothing is expected of the result: the call only has to return normally although the button
    // is hidden.
    privacy.OpenPrivacySettings();
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
