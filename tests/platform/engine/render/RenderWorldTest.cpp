/*
 * Checks how a render world keeps track of renderers, cameras and lights, and what it hands on for
 * drawing. Install makes a world current and takes in the components that are already active;
 * after that they enter and leave as they are enabled, disabled or destroyed. The draw queue then
 * takes the world's renderers, drops what the camera's frustum misses and groups the rest by
 * shader. The tests use the null backend, so the bookkeeping is checked without any picture being
 * drawn.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawQueue.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace rendertest {
namespace {

using engine::render::Camera;
using engine::render::Light;
using engine::render::Material;
using engine::render::MeshBuilder;
using engine::render::MeshRenderer;
using engine::render::RenderWorld;

class RenderWorldTest : public testsupport::EngineFixture {
  protected:
    RenderWorldTest() { engine::render::Screen::Reset(); }

    // Makes a named object with a renderer on it. All boxes share one mesh, and leaving out the
    // material gives a renderer with none, which the queue test needs for its fallback.
    MeshRenderer& MakeBox(const std::string& name, glm::vec3 position,
                          std::shared_ptr<Material> material = nullptr) {
        engine::GameObject& object = engine::CreateGameObject(name);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(box_);
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    std::shared_ptr<const engine::render::Mesh> box_ = MeshBuilder::Box({1, 1, 1});
};

TEST_F(RenderWorldTest, WithoutAWorldComponentsDoNotRegister) {
    EXPECT_EQ(RenderWorld::Current(), nullptr);
    MakeBox("Box", {0, 0, 5});
    engine::CreateGameObject("Camera").AddComponent<Camera>();
    Frames(2);  // no hook, no crash
    EXPECT_EQ(RenderWorld::Current(), nullptr);
}

TEST_F(RenderWorldTest, InstallEntersWhatIsActiveAndComponentsComeAndGo) {
    MeshRenderer& early = MakeBox("Early", {0, 0, 5});
    MeshRenderer& off = MakeBox("Off", {0, 0, 5});
    off.SetEnabled(false);
    // A null backend argument makes the world use its own renderer, named "null". Both boxes are
    // older than the world, so it has to find them itself, and it must pass over the disabled one.
    RenderWorld& world = RenderWorld::Install(engine(), nullptr);
    EXPECT_EQ(RenderWorld::Current(), &world);
    EXPECT_EQ(world.renderer().name(), "null");
    ASSERT_EQ(world.meshRenderers().size(), 1u);
    EXPECT_EQ(world.meshRenderers()[0], &early);

    off.SetEnabled(true);
    MeshRenderer& late = MakeBox("Late", {0, 0, 5});
    EXPECT_EQ(world.meshRenderers().size(), 3u);
    early.gameObject().SetActive(false);
    EXPECT_EQ(world.meshRenderers().size(), 2u);
    // Destroy is followed by a frame before the list is read, so the removal has taken effect.
    // Disabling a component or deactivating its object is expected to show without one.
    engine::Destroy(late.gameObject());
    Frame();
    ASSERT_EQ(world.meshRenderers().size(), 1u);
    EXPECT_EQ(world.meshRenderers()[0], &off);
    early.gameObject().SetActive(true);
    early.gameObject().SetActive(true);  // twice: still one entry
    EXPECT_EQ(world.meshRenderers().size(), 2u);
}

TEST_F(RenderWorldTest, CamerasDrawInDepthOrderAndTheFirstLightLights) {
    RenderWorld& world = RenderWorld::Install(engine(), nullptr);
    auto& overlay = engine::CreateGameObject("Overlay").AddComponent<Camera>();
    overlay.depth = 5.0f;
    auto& main = engine::CreateGameObject("Main").AddComponent<Camera>();
    main.depth = -1.0f;
    auto& tie = engine::CreateGameObject("Tie").AddComponent<Camera>();
    tie.depth = 5.0f;
    // The cameras are created out of order on purpose. The lowest depth comes first, and the two
    // at depth 5 keep their order of creation, so overlay stands before tie.
    const std::vector<Camera*> expected{&main, &overlay, &tie};
    const auto ordered = world.cameras();
    EXPECT_EQ(std::vector<Camera*>(ordered.begin(), ordered.end()), expected);
    EXPECT_EQ(world.mainCamera(), &main);

    EXPECT_EQ(world.light(), nullptr);
    auto& sun = engine::CreateGameObject("Sun").AddComponent<Light>();
    auto& other = engine::CreateGameObject("Other").AddComponent<Light>();
    EXPECT_EQ(world.light(), &sun);
    // Lights have no depth: the earliest active one is used, and switching it off hands the role
    // to the next.
    sun.SetEnabled(false);
    EXPECT_EQ(world.light(), &other);
}

TEST_F(RenderWorldTest, TheNullBackendRunsEachFrameAndAsksNothingOfTheHooks) {
    auto owned = std::make_unique<engine::render::NullRenderer>();
    // The reference is taken before the move, because owned is empty afterwards. It stays valid as
    // long as the world keeps the backend.
    engine::render::NullRenderer& backend = *owned;
    RenderWorld& world = RenderWorld::Install(engine(), std::move(owned));
    int worldCalls = 0;
    int uiCalls = 0;
    // Both callbacks only count. They are installed so that the zeros below mean the null backend
    // did not ask for them, and not that there was nothing to call.
    world.SetWorldDrawCallback(
        [&](const Camera&, engine::render::WorldDrawList&) { ++worldCalls; });
    world.SetUiDrawCallback(
        [&](const engine::render::Viewport&, engine::ui::UiDrawList&) { ++uiCalls; });
    engine::CreateGameObject("Camera").AddComponent<Camera>();
    Frames(3);
    EXPECT_EQ(backend.frameCount(), 3u);
    EXPECT_EQ(worldCalls, 0);
    EXPECT_EQ(uiCalls, 0);

    engine::LogCapture capture;
    // The request is served by the next frame, so the result is read only after Frame. The log
    // capture starts earlier, so that it hears the error.
    world.RequestScreenshot(std::filesystem::temp_directory_path() / "pelloran-null-shot.png");
    Frame();
    // The result is optional and is dereferenced on the next line, so the test must stop here if
    // no attempt was recorded.
    ASSERT_TRUE(world.lastScreenshotSaved().has_value());
    EXPECT_FALSE(*world.lastScreenshotSaved()) << "no picture: the failure is reported";
    EXPECT_EQ(capture.Count("Screenshot not saved", engine::LogLevel::Error), 1u);
}

TEST_F(RenderWorldTest, AWorldGoesWithItsEngineAndAReplacementTakesOver) {
    RenderWorld& first = RenderWorld::Install(engine(), nullptr);
    MakeBox("Box", {0, 0, 5});
    EXPECT_EQ(first.meshRenderers().size(), 1u);
    // The box was made under the first world and is not touched again, so the new world must pick
    // it up during Install. From here on only second is used.
    RenderWorld& second = RenderWorld::Install(engine(), nullptr);
    EXPECT_EQ(RenderWorld::Current(), &second);
    EXPECT_EQ(second.meshRenderers().size(), 1u);
}

TEST_F(RenderWorldTest, BoundsFollowThePoseOfTheObject) {
    struct Case {
        std::string name;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 center;
        glm::vec3 extents;
    };
    // A bar 2 wide, 1 thick and 10 long, lying along +z from its object's origin.
    const std::vector<Case> cases{
        {"at rest", {0, 3, 0}, {0, 0, 0}, {1, 1, 1}, {0, 3, 5}, {1, 0.5f, 5}},
        {"swung to yaw 90", {0, 3, 0}, {0, 90, 0}, {1, 1, 1}, {5, 3, 0}, {5, 0.5f, 1}},
        {"yaw 180", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {0, 0, -5}, {1, 0.5f, 5}},
        {"scaled", {1, 0, 0}, {0, 0, 0}, {2, 1, 0.5f}, {1, 0, 2.5f}, {2, 0.5f, 2.5f}},
    };
    auto bar = std::make_shared<const engine::render::Mesh>(*MeshBuilder::Box({2, 1, 10}));
    // The built box is centred on its origin. Moving a copy of its vertices by 5 makes it run from
    // z = 0 to z = 10, so the object's origin is at one end, and a rotation has to carry the
    // centre as well as turn the extents.
    std::vector<engine::render::MeshVertex> shifted = bar->vertices();
    for (auto& vertex : shifted) {
        vertex.position.z += 5.0f;
    }
    auto mesh = std::make_shared<const engine::render::Mesh>("Bar", shifted, bar->indices());
    MeshRenderer& renderer = MakeBox("Bar", {0, 0, 0});
    renderer.SetMesh(mesh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.transform().SetPosition(c.position);
        renderer.transform().SetEulerAngles(c.euler);
        renderer.transform().SetLocalScale(c.scale);
        const engine::Bounds bounds = renderer.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.center[axis], c.center[axis], 1e-4f);
            EXPECT_NEAR(bounds.extents[axis], c.extents[axis], 1e-4f);
        }
    }
    renderer.SetMesh(nullptr);
    // Without a mesh the bounds shrink to a point instead of keeping the old size.
    EXPECT_EQ(renderer.bounds().extents, glm::vec3(0.0f));
}

TEST_F(RenderWorldTest, TheQueueCullsByFrustumAndGroupsByShader) {
    RenderWorld& world = RenderWorld::Install(engine(), nullptr);
    auto bar = std::make_shared<Material>("Bar");
    auto standard = std::make_shared<Material>("Standard");
    auto unlit = std::make_shared<Material>("Unlit");
    MakeBox("bar near", {0, 0, 5}, bar);
    MakeBox("standard", {1, 0, 8}, standard);
    MakeBox("bar far", {-1, 0, 9}, bar);
    MakeBox("unlit", {0, 1, 6}, unlit);
    MakeBox("default", {0, -1, 7});
    MakeBox("behind", {0, 0, -5}, bar);
    MakeBox("beyond far plane", {0, 0, 500}, bar);
    MakeBox("far to the side", {200, 0, 10}, bar);
    // This box and the disabled one stand in plain view at the same spot as "bar near". They must
    // be missing for their state alone, so they count neither as drawn nor as culled: ten boxes,
    // five drawn, three culled, two left out.
    MakeBox("hidden", {0, 0, 5}, bar).SetVisible(false);
    MakeBox("disabled", {0, 0, 5}, bar).SetEnabled(false);

    auto& camera = engine::CreateGameObject("Camera").AddComponent<Camera>();
    // Puts the box at z = 500 beyond the far plane, while those up to z = 9 stay well inside.
    camera.farClipPlane = 100.0f;
    const auto frustum = engine::render::Frustum::FromViewProjection(
        camera.viewProjectionMatrix(engine::render::Screen::viewport()));
    // Items point at this object, as the last check shows, so it has to outlive the queue's use.
    const Material fallback;
    engine::render::DrawQueue queue;
    // The function gives each shader its place in the drawing order: Bar 1, Unlit 2 and everything
    // else 0. The fallback has the default shader, Standard, so it lands in the first group.
    queue.Build(world.meshRenderers(), frustum, fallback, [](const Material& material) {
        return material.shader() == "Bar" ? 1u : material.shader() == "Unlit" ? 2u : 0u;
    });
    EXPECT_EQ(queue.culledCount(), 3u);
    ASSERT_EQ(queue.items().size(), 5u);
    std::vector<std::string> order;
    for (const auto& item : queue.items()) {
        order.push_back(item.renderer->gameObject().name());
    }
    // Standard first (the two materials each together), then both bars, then unlit.
    EXPECT_EQ(order[2].substr(0, 3), "bar");
    EXPECT_EQ(order[3].substr(0, 3), "bar");
    EXPECT_EQ(order[4], "unlit");
    EXPECT_TRUE(queue.items()[0].material == &fallback || queue.items()[1].material == &fallback)
        << "a renderer without a material draws with the fallback";
}

}  // namespace
}  // namespace rendertest
