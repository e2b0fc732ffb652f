/*
 * Checks the frame rate overlay built straight through FpsOverlay, with no game scene around it.
 * The flag given to Build decides whether it starts shown, and Toggle flips that state. One test
 * follows the overlay through a scene change, the other checks its pane and the figure on its
 * label.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/utility/FPS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scenes/FpsOverlay.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Framework::Utility::FPS;

class FpsOverlayTest : public testsupport::EngineFixture {};

TEST_F(FpsOverlayTest, HiddenUntilToggledAndKeptAcrossScenes) {
    const engine::Ref<FPS> overlay = FpsOverlay::Build(false);
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->gameObject().activeInHierarchy());
    FpsOverlay::Toggle(*overlay);
    EXPECT_TRUE(overlay->gameObject().activeInHierarchy());

    // The scene builds nothing, so an overlay found after the load was carried over and not made
    // anew.
    engine().RegisterScene("Elsewhere", [] {});
    engine().LoadScene("Elsewhere");
    Frame();
    ASSERT_TRUE(overlay) << "the overlay outlives the scene it was opened over";
    FpsOverlay::Toggle(*overlay);
    EXPECT_FALSE(overlay->gameObject().activeInHierarchy());
}

TEST_F(FpsOverlayTest, ThePaneTakesThePressAndTheFigureShowsInIt) {
    const engine::Ref<FPS> overlay = FpsOverlay::Build(true);
    ASSERT_TRUE(overlay);
    const auto* pane = overlay->gameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->raycastTarget()) << "a drag of the pane must not reach the run as a tap";
    ASSERT_TRUE(overlay->label);
    EXPECT_EQ(overlay->label->gameObject().parent(), &overlay->gameObject());
    // An exact figure can be expected because frames advance a manual clock, whatever the
    // machine's real speed.
    Frames(40);
    EXPECT_EQ(overlay->label->text(), "60.0 FPS");
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes
