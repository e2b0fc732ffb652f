/*
 * Drives the currency panel through Show, Hide and the run's clearedGame flag. Show depends on the
 * run controller: without one, without its currency cohort or without a pickup template, the
 * display goes off instead of on. Hide clears isActive at once but leaves the display on until the
 * leave has played, so frames must pass before the display tells the result.
 */
#include <memory>

#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/ui/CurrencyPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

// A panel as the scene wires it (its entrance on the panel, its display as the first child)
// beside a run controller whose cohort the test picks.
class CurrencyPanelTest : public testsupport::EngineFixture {
  protected:
    static constexpr float kEntranceSeconds = 0.3f;

    CurrencyPanelTest() {
        run = &engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
        // Filled in from the start, so currencyEnabled alone decides until a test takes the
        // template away.
        run->currencyObject = std::make_shared<engine::SceneTemplate>(
            "Coin", [](engine::GameObject* parent) -> engine::GameObject& {
                return engine::CreateGameObject("Coin", parent);
            });
        engine::GameObject& root = engine::CreateGameObject("CurrencyPanel");
        tween::TweenAnimation::Settings entrance;
        entrance.type = tween::TweenAnimationType::LocalMove;
        entrance.useFrom = true;
        entrance.from = glm::vec4(0.0f, 200.0f, 0.0f, 0.0f);
        entrance.to = glm::vec4(0.0f);
        entrance.duration = kEntranceSeconds;
        // With autoplay off, a playing tween means that the panel started it.
        entrance.autoplay = false;
        tween = &root.AddComponent<tween::TweenAnimation>(entrance);
        // Created before the icon, because the panel's display is its first child; swapping these
        // two would make the icon the one that is switched.
        display = &engine::CreateGameObject("Display", &root);
        engine::CreateGameObject("Icon", &root);
        // Added last, when its tween and children are already there to be found.
        panel = &root.AddComponent<CurrencyPanel>();
        Frame();
    }

    Gameplay::GameManager* run = nullptr;
    CurrencyPanel* panel = nullptr;
    tween::TweenAnimation* tween = nullptr;
    engine::GameObject* display = nullptr;
};

TEST_F(CurrencyPanelTest, WithoutCurrencyShowHidesThePanel) {
    struct Case {
        const char* name;
        bool currencyEnabled;
        bool withPickupTemplate;
        bool shown;
    };
    // The case without a template must stay last, since it drops currencyObject and nothing puts
    // it back.
    for (const Case c :
         {Case{"currency cohort", true, true, true}, Case{"no currency cohort", false, true, false},
          Case{"no pickups to collect", true, false, false}}) {
        SCOPED_TRACE(c.name);
        run->currencyEnabled = c.currencyEnabled;
        if (!c.withPickupTemplate) {
            run->currencyObject.reset();
        }
        // Switched on beforehand, so the cases that expect it hidden need Show to turn it off.
        display->SetActive(true);
        panel->Show();
        EXPECT_EQ(display->activeSelf(), c.shown);
    }
}

TEST_F(CurrencyPanelTest, WithoutARunControllerShowHidesThePanel) {
    engine::Destroy(run->gameObject());
    // Gives the destruction a frame to take effect before the panel looks for a controller.
    Frame();
    panel->Show();
    EXPECT_FALSE(display->activeSelf());
}

TEST_F(CurrencyPanelTest, HidesOnceItsLeaveHasPlayedAndShowCallsAPendingHideOff) {
    run->currencyEnabled = true;
    panel->Hide();
    EXPECT_FALSE(panel->isActive);
    EXPECT_TRUE(display->activeSelf()) << "still sliding out";
    Frames(30);
    EXPECT_FALSE(display->activeSelf());

    panel->Show();
    EXPECT_TRUE(panel->isActive);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_TRUE(tween->isPlaying()) << "the panel slides in again";

    Frames(30);
    panel->Hide();
    // Five frames stop partway through the leave. The sixty after Show are more than a whole leave
    // needs, so a hide still pending would have struck by then.
    Frames(5);
    panel->Show();
    Frames(60);
    EXPECT_TRUE(display->activeSelf()) << "the leave that was under way no longer hides it";
}

TEST_F(CurrencyPanelTest, ShowAndHideAreIdempotent) {
    run->currencyEnabled = true;
    panel->Show();
    EXPECT_FALSE(tween->isPlaying()) << "an active panel does not slide in again";
    panel->Hide();
    Frames(30);
    // A repeated Hide must not pile up: a single Show afterwards is enough to bring the display
    // back.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(CurrencyPanel::instance.get(), panel);
}

// A run that ends by completing its level brings the panel in, once per such run: a menu that
// sends it away afterwards is not overruled while the run stays completed.
TEST_F(CurrencyPanelTest, ComesInOnceWhenARunCompletesItsLevel) {
    run->currencyEnabled = true;
    panel->Hide();
    Frames(30);
    ASSERT_FALSE(display->activeSelf());

    run->clearedGame = true;
    // The panel notices the flag as frames pass, so setting it has no effect until one has run.
    Frame();
    EXPECT_TRUE(panel->isActive);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_TRUE(tween->isPlaying()) << "it slides in";

    panel->Hide();
    Frames(30);
    EXPECT_FALSE(display->activeSelf()) << "still the same completed run";

    run->clearedGame = false;
    // The panel has to see the flag down for a frame before it counts a new completion; set to
    // false and back within one frame, it would look like the same run.
    Frame();
    run->clearedGame = true;
    Frame();
    EXPECT_TRUE(display->activeSelf()) << "the next completed run brings it in again";
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
