/*
 * Tests that the pause overlay stops game time while it is open and gives back the time scale that
 * was in force before. The fixture builds a small menu, and the tests drive OpenMenu and CloseMenu
 * directly while reading the engine's clock. The time scale is global engine state, so each clock
 * test sets its own before opening.
 */
#include <gtest/gtest.h>

#include "game/ui/PauseMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

// The overlay as the scene wires it: the menu on an object that stays active, the overlay
// hidden, its resume button wired to CloseMenu.
class PauseMenuTest : public testsupport::EngineFixture {
  protected:
    PauseMenuTest() {
        engine::GameObject& root = engine::CreateGameObject("Pause");
        menu = &root.AddComponent<PauseMenu>();
        overlay = &engine::CreateGameObject("Overlay", &root);
        engine::GameObject& resume = engine::CreateGameObject("Resume", overlay);
        menu->content = overlay;
        menu->closeButton = &resume.AddComponent<engine::ui::Button>();
        menu->closeButton->onClick.AddListener([this] { menu->CloseMenu(); });
        overlay->SetActive(false);
        Frame();
    }

    PauseMenu* menu = nullptr;
    engine::GameObject* overlay = nullptr;
};

TEST_F(PauseMenuTest, TheClockStandsStillExactlyWhileTheOverlayIsShown) {
    // Speeds other than 1 matter here: a CloseMenu that simply set the scale to 1 would pass the
    // first round and fail the other two.
    for (const float runScale : {1.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(runScale);
        engine::Time::SetTimeScale(runScale);
        menu->OpenMenu();
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        const float before = engine::Time::time();
        Frames(10);
        EXPECT_EQ(engine::Time::time(), before) << "no game time passes while paused";

        menu->CloseMenu();
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), runScale) << "the run goes on at its own speed";
    }
}

TEST_F(PauseMenuTest, RepeatedOpensAndStrayClosesDoNotLoseTheRunsSpeed) {
    engine::Time::SetTimeScale(0.5f);
    menu->OpenMenu();
    // At this point the scale is already 0. Saving it again would make the close below restore 0
    // and leave the game frozen.
    menu->OpenMenu();
    menu->CloseMenu();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "a second open must not remember the pause";

    // The new speed differs from the 0.5 restored above, so a stray close that restored the old
    // value a second time would show.
    engine::Time::SetTimeScale(1.5f);
    menu->CloseMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.5f) << "closing a closed overlay leaves the clock";
}

TEST_F(PauseMenuTest, IsTheInstanceWhileItLives) {
    EXPECT_EQ(PauseMenu::instance.get(), menu);
    engine::Destroy(menu->gameObject());
    // The instance handle is read after a frame has run on the destroyed object; menu itself must
    // not be used from here on.
    Frame();
    EXPECT_FALSE(PauseMenu::instance);
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
