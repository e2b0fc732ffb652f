/*
 * Checks that text tied to a point in the world is drawn where the camera sees that point, and is
 * hidden when the point is behind the camera or inactive. The fixture sets up the screen, render
 * world, camera and label layer before a test makes its first label. Each test then moves objects,
 * runs frames so the labels catch up, and reads back either the label's rectangle or the number of
 * vertices drawn. The later tests reach the label through the effect pool and through a player's
 * perfect landing.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/gameplay/EffectPool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/Platform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiSystem.h"
#include "scenes/RunEffects.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// A label layer over a camera at the origin looking along +z, on the reference screen.
class WorldLabelTest : public testsupport::EngineFixture {
  protected:
    // The layer is a static pointer, so every test must point it at its own canvas before it
    // creates a label; otherwise it would still hold what the previous test left there.
    WorldLabelTest() {
        engine::render::Screen::Reset();
        engine::render::RenderWorld::Install(engine(), nullptr);
        engine::CreateGameObject("Camera").AddComponent<engine::render::Camera>();
        WorldLabel::layer = &engine::CreateGameObject("Labels").AddComponent<engine::ui::Canvas>();
    }
    // Screen and UiSystem are reached through static calls and outlive the fixture. One test
    // changes the viewport to 360 by 640, which must not carry over into the next.
    ~WorldLabelTest() override {
        engine::ui::UiSystem::Reset();
        engine::render::Screen::Reset();
    }

    // Fills a fresh list on each call, so the count covers only what the interface draws at that
    // moment; zero means that nothing is visible.
    std::size_t DrawnVertices() {
        engine::ui::UiDrawList list;
        engine::ui::UiSystem::Fill(engine::render::Screen::viewport(), list);
        return list.vertices.size();
    }
};

TEST_F(WorldLabelTest, TheLabelStandsWhereTheCameraSeesItsPointAndHidesBehindIt) {
    // With no label yet the empty layer draws nothing, so vertices counted later come from the
    // text.
    Frame();
    EXPECT_EQ(DrawnVertices(), 0u);
    engine::GameObject& point = engine::CreateGameObject("Bonus");
    point.transform().SetPosition({0.0f, 0.0f, 10.0f});
    WorldLabel& label = point.AddComponent<WorldLabel>();
    label.SetText("+3");
    Frame();
    Frame();
    ASSERT_NE(label.label(), nullptr);
    EXPECT_TRUE(label.label()->gameObject().activeInHierarchy());
    EXPECT_GT(DrawnVertices(), 0u) << "the text is drawn";
    const auto* rect = label.label()->gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The reference screen is 1080 by 1920, so a point straight ahead lands at half of each: 540
    // and 960.
    EXPECT_NEAR(rect->anchoredPosition().x, 540.0f, 0.5f) << "straight ahead: the centre";
    EXPECT_NEAR(rect->anchoredPosition().y, 960.0f, 0.5f);

    // Off the centre, in a window of another size: the label's box is centred on the point as
    // the window shows it.
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({360.0f, 640.0f}));
    // The new window has the same 9:16 shape at a third of the size, so layout units and window
    // pixels no longer agree. That is why the box is compared in window pixels here and not
    // through anchoredPosition.
    point.transform().SetPosition({1.5f, -2.0f, 10.0f});
    Frame();
    const engine::render::Camera* camera = engine::render::RenderWorld::Current()->mainCamera();
    const glm::vec3 seen = camera->WorldToScreenPoint(point.transform().position());
    engine::ui::RectTransform::Corners corners;
    rect->GetWindowCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the box.
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, seen.x, 0.5f);
    EXPECT_NEAR(centre.y, seen.y, 0.5f);

    point.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Frame();
    EXPECT_FALSE(label.label()->gameObject().activeInHierarchy()) << "behind the camera";
    // The point returns to the front of the camera first, so that the missing vertices below come
    // from the inactive object and not from its being out of view.
    point.transform().SetPosition({0.0f, 0.0f, 10.0f});
    Frame();
    point.SetActive(false);
    Frame();
    EXPECT_EQ(DrawnVertices(), 0u) << "an inactive label draws nothing";
}

TEST_F(WorldLabelTest, APooledBonusShowsWhereItIsPlaced) {
    const Scenes::RunEffects effects = Scenes::RunEffects::Register(engine());
    Gameplay::EffectPool::Alternating pool;
    // The pool is used twice at the parked spot and left for 120 frames before the show that
    // counts. A label that kept its parked place, or the rise from an earlier show, would miss the
    // range checked below.
    for (int i = 0; i < 2; ++i) {
        Gameplay::EffectPool::ShowAlternating(pool, *effects.bonusText,
                                              Gameplay::EffectPool::kParked, glm::quat(1, 0, 0, 0));
    }
    Frames(120);
    engine::GameObject& shown = Gameplay::EffectPool::ShowAlternating(
        pool, *effects.bonusText, {0.0f, 0.0f, 10.0f}, glm::quat(1, 0, 0, 0));
    Frame();
    const WorldLabel* label = shown.GetComponentInChildren<WorldLabel>();
    const auto* rect = label->label()->gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform::Corners corners;
    rect->GetWindowCorners(corners);
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 540.0f, 2.0f);
    // Window y grows downwards, so a smaller value is higher. The lower limit of 700 allows a rise
    // of less than 260 pixels from the centre at 960.
    EXPECT_LT(centre.y, 960.0f) << "risen a little";
    EXPECT_GT(centre.y, 700.0f);
}

// The "+N" of a perfect landing stands on a point over the character's head and is drawn
// above it, so it never covers the face, and it rises from there.
TEST_F(WorldLabelTest, TheBonusOfAPerfectLandingStandsAboveTheHead) {
    const Scenes::RunEffects effects = Scenes::RunEffects::Register(engine());
    // The pool is static; emptying it makes sure that copies[0] below comes from this test's
    // landings.
    Player::bonusTextPool = {};
    auto& run = engine::CreateGameObject("Run").AddComponent<GameManager>();
    engine::GameObject& character = engine::CreateGameObject("Character");
    character.transform().SetPosition({0.0f, -1.0f, 10.0f});
    auto& body = character.AddComponent<engine::CapsuleCollider>();
    // Radius 0.5 and height 1 make a ball around y -1, so the top of the head is at -0.5.
    body.SetRadius(0.5f);
    body.SetHeight(1.0f);
    auto& player = character.AddComponent<Player>();
    player.PerfectJumpSequences = {{3, 1, {}, effects.perfectBurst},
                                   {5, 3, {}, effects.perfectBurst}};
    player.PerfectJumpBonusText = effects.bonusText;
    Frame();
    run.gameStarted = true;
    player.StartGame();
    player.perfectLenience = 0.025f;
    for (int landing = 0; landing < 2; ++landing) {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, -2.0f, 0.0f});
        // 180 degrees is the angle at which a bar rests, so the landing is exactly on target and
        // within the lenience. The handler is called directly, which spares the test a jump and a
        // swing.
        bar.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        player.HandlePerfectJump(bar.AddComponent<Level::Platform>());
    }
    Frame();
    const engine::GameObject* shown = Player::bonusTextPool.copies[0].get();
    ASSERT_NE(shown, nullptr);
    const WorldLabel* label = shown->GetComponentInChildren<WorldLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->label(), nullptr);
    EXPECT_EQ(label->label()->text(), "+1");

    const engine::render::Camera* camera = engine::render::RenderWorld::Current()->mainCamera();
    // The top of the body is projected at the character's own depth of 10, giving a height in the
    // same window pixels as the label's corners.
    const float headTop =
        camera->WorldToScreenPoint(glm::vec3(0.0f, body.bounds().max().y, 10.0f)).y;
    const auto* rect = label->label()->gameObject().GetComponent<engine::ui::RectTransform>();
    // Reads the corners anew on each call, so the same lambda measures the label before and after
    // it rises.
    const auto lowestEdge = [rect] {
        engine::ui::RectTransform::Corners corners;
        rect->GetWindowCorners(corners);
        float lowest = corners[0].y;
        for (const glm::vec2& corner : corners) {
            lowest = std::max(lowest, corner.y);  // window pixels grow downwards
        }
        return lowest;
    };
    const float start = lowestEdge();
    EXPECT_LT(start, headTop) << "the whole label is above the top of the head";
    Frames(20);
    EXPECT_LT(lowestEdge(), start) << "and it rises";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
