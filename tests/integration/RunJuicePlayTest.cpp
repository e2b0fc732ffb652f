/*
 * Checks the visible rewards of a run by playing the real game scene and then reading the UI and
 * scene objects it leaves behind. One test lands three bars in a row, reads the streak counter and
 * the pop, then quits the run. The other completes a run after one landing and follows the
 * fireworks until they are hidden.
 */
#include <gtest/gtest.h>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/ui/PerfectJumpCounterUI.h"
#include "game/ui/PerfectPop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

// The run's rewards as the game scene wires them: the streak counter, the "Perfect!" pop and
// the fireworks of a completed level.
class RunJuicePlayTest : public GameSceneFixture {
  protected:
    // Null when the counter has no live instance as well as when its content is unset, so callers
    // assert on the result before using it.
    static engine::GameObject* CounterContent() {
        const UI::PerfectJumpCounterUI* counter = UI::PerfectJumpCounterUI::instance.get();
        return counter != nullptr ? counter->content.get() : nullptr;
    }
};

TEST_F(RunJuicePlayTest, AStreaksCounterAndPopShowInARunAndTheCounterLeavesWhenItIsQuit) {
    StartRun();
    for (int landing = 0; landing < 3; ++landing) {
        ASSERT_TRUE(LandNextBar()) << "landing " << landing + 1;
    }
    ASSERT_EQ(player().PerfectJumpTotal, 3) << "two perfect landings after the first";
    engine::GameObject* content = CounterContent();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->activeSelf());
    // The label runs one behind PerfectJumpTotal, which also counts the landing that opened the
    // streak: a total of 3 shows as ×2.
    EXPECT_EQ(UI::PerfectJumpCounterUI::instance->text->text(), "\u00D72");

    engine::GameObject* popRoot = engine().Find("PerfectPop");
    ASSERT_NE(popRoot, nullptr);
    const auto* pop = popRoot->GetComponent<UI::PerfectPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->showing());
    ASSERT_NE(pop->text.get(), nullptr);
    EXPECT_EQ(pop->text->text(), "Perfect!");

    manager().exitRun();
    ASSERT_TRUE(RunUntil([&] { return !content->activeSelf(); }, 60))
        << "the counter leaves with the quit run";
}

TEST_F(RunJuicePlayTest, ACompletedLevelSetsOffFireworksBeforeTheCamera) {
    StartRun();
    ASSERT_TRUE(LandNextBar());
    ASSERT_TRUE(Gameplay::CameraFollow::instance);
    engine::GameObject& camera = Gameplay::CameraFollow::instance->gameObject();
    manager().runCompleted();
    engine::GameObject* fireworks = nullptr;
    // No frame runs after runCompleted, so the fireworks must already be a direct child of the
    // camera when that call returns.
    for (const auto& child : camera.children()) {
        if (child->name() == "Fireworks") {
            fireworks = child.get();
        }
    }
    ASSERT_NE(fireworks, nullptr);
    ASSERT_GT(fireworks->transform().childCount(), 0U);
    const glm::vec3 inView = fireworks->transform().GetChild(0)->position();
    // In the camera's local space a positive z lies ahead of it.
    EXPECT_GT(camera.transform().InverseTransformPoint(inView).z, 0.0f) << "in front of the camera";
    // Held as a Ref so that the last check can tell a hidden object from a destroyed one.
    const engine::Ref<engine::GameObject> shown = fireworks;
    ASSERT_TRUE(RunUntil([&] { return !shown->activeSelf(); }, 60 * 8))
        << "the show is put away when it is over";
    EXPECT_TRUE(shown) << "and kept for the next level";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
