/*
 * Checks that a component switches its object off a set time after each activation, and that
 * hiding the object early cancels the pending switch. The tests toggle a popup and its parent and
 * step frames, where 50 frames fall short of the 1 s delay and 65 go past it.
 */
#include <gtest/gtest.h>

#include "framework/utility/AutoDeactivateObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Utility {
namespace {

class AutoDeactivateObjectTest : public testsupport::EngineFixture {
  protected:
    AutoDeactivateObjectTest() {
        parent = &engine::CreateGameObject("Popups");
        popup = &engine::CreateGameObject("Popup", parent);
        // Switched off before the component is added, so the delay is first counted from a test's
        // own SetActive(true).
        popup->SetActive(false);
        popup->AddComponent<AutoDeactivateObject>().activateAfterSeconds = 1.0f;
    }

    engine::GameObject* parent = nullptr;
    engine::GameObject* popup = nullptr;
};

TEST_F(AutoDeactivateObjectTest, EachActivationPutsTheObjectAwayAfterItsTime) {
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        popup->SetActive(true);
        Frames(50);
        EXPECT_TRUE(popup->activeSelf());
        Frames(15);
        EXPECT_FALSE(popup->activeSelf());
    }
}

TEST_F(AutoDeactivateObjectTest, PutAwayEarlyItStaysAwayAndForgetsItsTime) {
    popup->SetActive(true);
    Frames(30);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(popup->activeSelf()) << "hidden with its parent, it does not come back with it";

    popup->SetActive(true);
    // By now 80 frames have passed since the first show, so a leftover call from it would already
    // have hidden the popup.
    Frames(50);
    EXPECT_TRUE(popup->activeSelf()) << "the first show's call was cancelled";
}

// The framework's root names the same component.
static_assert(std::is_same_v<Kestrow::Framework::AutoDeactivateObject, AutoDeactivateObject>);

}  // namespace
}  // namespace Kestrow::Framework::Utility
