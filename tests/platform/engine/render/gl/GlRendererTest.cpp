/*
 * Draws small scenes through a real context and judges the renderer by the pixels and counters a
 * frame leaves. A test sets the world's settings, adds cameras and meshes or installs a draw
 * callback, then calls Shot, which runs the callback inside the frame; PixelNear checks the
 * picture, and the renderer's counts check culling, batching and program building. Callbacks that
 * capture do so by reference, so the locals they read are set before a Shot and must outlive it.
 * The last test calls Render and Present itself instead of Shot.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Screenshot.h"
#include "tests/platform/engine/render/gl/GlFixture.h"

namespace rendergltest {
namespace {

using engine::render::BlendMode;
using engine::render::Camera;
using engine::render::CameraClear;
using engine::render::GlApi;
using engine::render::Material;
using engine::render::MeshBuilder;
using engine::render::MeshRenderer;
using engine::render::RgbaImage;
using engine::render::TextureData;

// The middle of an even-sized picture falls between two pixels; 54 and 96 are the ones just right
// of it and below it.
constexpr int kCentreX = GlFixture::kWidth / 2;
constexpr int kCentreY = GlFixture::kHeight / 2;

// Scene-building helpers for the tests below. Objects go into the current test's engine, so the
// references returned are good for that test only.
class GlRendererTest : public GlFixture {
  protected:
    // With the default angles the camera looks along +z from the origin, which is why the scenes
    // below put what should be seen at positive z.
    Camera& MakeCamera(glm::vec3 position = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
        engine::GameObject& object = engine::CreateGameObject("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }

    // The mesh must not be null, since its name is read. The material may be null, for a mesh that
    // is culled or gets its material before the first frame.
    MeshRenderer& MakeMesh(std::shared_ptr<const engine::render::Mesh> mesh,
                           std::shared_ptr<Material> material, glm::vec3 position) {
        // Read the name before the mesh is moved into the renderer below; afterwards the pointer
        // is empty.
        engine::GameObject& object = engine::CreateGameObject(mesh->name());
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    // A new material on each call, so two calls with equal arguments still give two materials.
    // That matters where draws are grouped by material.
    static std::shared_ptr<Material> Colored(std::string shader, glm::vec4 color) {
        auto material = std::make_shared<Material>(std::move(shader));
        material->SetColor("_Color", color);
        return material;
    }

    // Plain light: white ambient at full strength, no light, no fog, so a surface shows its
    // colour times the ambient's up/down shade.
    void PlainLight() {
        world().settings().ambientColor = glm::vec4(1.0f);
        world().settings().ambientIntensity = 1.0f;
        world().settings().fog = false;
    }
};

TEST_P(GlRendererTest, TheSkyRunsFromItsTopColourToItsBottomColour) {
    world().settings().skyTopColor = {1, 0, 0, 1};
    world().settings().skyBottomColor = {0, 0, 1, 1};
    MakeCamera();
    const RgbaImage image = Shot();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // Row 0 of the image is the top of the picture, so the top colour is expected there and the
    // bottom colour in row 191.
    EXPECT_TRUE(PixelNear(image, 10, 0, {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(image, 90, kHeight - 1, {0, 0, 1, 1}));
    // Half way down, red and blue are mixed equally: about 128 in each channel.
    EXPECT_TRUE(PixelNear(image, kCentreX, kCentreY, {0.5f, 0, 0.5f, 1}));

    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_TopColor", {0, 1, 0, 1});
    sky->SetColor("_BottomColor", {1, 1, 1, 1});
    // The red and blue settings stay in place, so green and white below prove that the material's
    // colours win over them.
    world().settings().skyMaterial = sky;
    const RgbaImage themed = Shot();
    EXPECT_TRUE(PixelNear(themed, 10, 0, {0, 1, 0, 1}));
    EXPECT_TRUE(PixelNear(themed, 10, kHeight - 1, {1, 1, 1, 1}));
}

TEST_P(GlRendererTest, ABoxInTheCentreShowsItsMaterial) {
    struct Case {
        std::string name;
        std::shared_ptr<Material> material;
        glm::vec4 expected;
    };
    // The additive colour is added after shading: 0.5 x 0.89 = 0.445, and the flash lifts red
    // alone by 0.2 to 0.645.
    auto flashed = Colored("Standard", {0.5f, 0.5f, 0.5f, 1});
    flashed->SetColor("_ColorAdditive", {0.2f, 0.0f, 0.0f, 0});
    // The face towards the camera looks sideways: the ambient's middle shade, 0.89.
    const std::vector<Case> cases{
        {"unlit", Colored("Unlit", {1, 0, 0, 1}), {1, 0, 0, 1}},
        {"standard", Colored("Standard", {0.5f, 0.5f, 0.5f, 1}), {0.445f, 0.445f, 0.445f, 1}},
        {"standard with a flash", flashed, {0.645f, 0.445f, 0.445f, 1}},
        {"unknown shader draws as standard",
         Colored("Glass", {0.5f, 0.5f, 0.5f, 1}),
         {0.445f, 0.445f, 0.445f, 1}},
    };
    // The standard cases' numbers hold only under this light; the unlit case keeps its full red
    // whatever the ambient.
    PlainLight();
    MakeCamera();
    // Only this box can be seen. It has no material until the loop below gives it one, before the
    // first frame.
    MeshRenderer& box = MakeMesh(MeshBuilder::Box({1, 1, 1}), nullptr, {0, 0, 5});
    MakeMesh(MeshBuilder::Box({1, 1, 1}), nullptr, {0, 0, -5});    // behind: culled
    MakeMesh(MeshBuilder::Box({1, 1, 1}), nullptr, {0, 0, 5000});  // past the far plane
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetSharedMaterial(c.material);
        const RgbaImage image = Shot();
        EXPECT_TRUE(PixelNear(image, kCentreX, kCentreY, c.expected));
        // The two other boxes must be counted as culled and not as drawn, in each case alike.
        EXPECT_EQ(renderer().lastDrawCount(), 1u);
        EXPECT_EQ(renderer().lastCulledCount(), 2u);
    }
}

TEST_P(GlRendererTest, TheLightShadesEachFaceOfABarDifferently) {
    // The game's light: generous ambient and a sun from above and one side. The three faces a
    // camera above, in front and to the right sees must read as three clearly different shades.
    world().settings().fog = false;
    engine::GameObject& sun = engine::CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::render::Light>();
    Camera& camera = MakeCamera({3, 3, -4}, {30, -35, 0});
    // The box is 2 on each side and centred on the origin, so its faces lie at distance 1, where
    // the face centres below are.
    MakeMesh(MeshBuilder::RoundedBox({2, 2, 2}, 0.1f, 2),
             Colored("Standard", {0.8f, 0.5f, 0.2f, 1}), {0, 0, 0});
    const RgbaImage image = Shot();
    // Top, front (towards -z) and right: the three faces turned to the camera.
    const std::vector<glm::vec3> faceCentres{{0, 1, 0}, {0, 0, -1}, {1, 0, 0}};
    std::vector<int> shades;
    for (glm::vec3 centre : faceCentres) {
        // The viewport is one pixel to a point here, so the projected point can index the image
        // directly once its fraction is cut off.
        const glm::vec3 at = camera.WorldToScreenPoint(centre);
        const glm::u8vec4 pixel = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
        shades.push_back(int{pixel.r} + int{pixel.g} + int{pixel.b});
    }
    // An average difference of 8 a channel, so rounding alone cannot pass for a different shade.
    constexpr int kDistinct = 24;  // summed over three channels
    // Compare each pair once: top with front, top with right, front with right.
    for (std::size_t i = 0; i < shades.size(); ++i) {
        for (std::size_t j = i + 1; j < shades.size(); ++j) {
            EXPECT_GT(std::abs(shades[i] - shades[j]), kDistinct) << "faces " << i << " and " << j;
        }
    }
}

TEST_P(GlRendererTest, ABarIsLighterOnTopAndCarriesALighterStripe) {
    PlainLight();
    auto bar = std::make_shared<Material>("Bar");
    bar->SetColor("_Color1", {0.8f, 0.2f, 0.2f, 1});
    bar->SetColor("_Color2", {0.2f, 0.2f, 0.8f, 1});
    bar->SetVector("_UVOffset", {0.5f, 0, 0, 0});
    MakeMesh(MeshBuilder::RoundedBox({2, 1, 10}, 0.1f, 2), bar, {0, 0, 0});
    // The bar's top is at y = 0.5, so the camera is 9.5 above it.
    Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking down, world +z up the screen

    const RgbaImage fromAbove = Shot();
    // A third of the way along the bar the top shows _Color1 as it is (it faces up).
    const glm::vec3 plain = camera.WorldToScreenPoint({0, 0.5f, 2.0f});
    EXPECT_TRUE(PixelNear(fromAbove, static_cast<int>(plain.x), static_cast<int>(plain.y),
                          {0.8f, 0.2f, 0.2f, 1}));
    // Green tells the stripe from the plain top: the plain colour has 0.2 x 255 = 51 of it, and
    // the brightest pixel in the centre column has to exceed 91.
    int brightest = 0;
    for (int y = 0; y < kHeight; ++y) {
        brightest = std::max(brightest, int{fromAbove.At(kCentreX, y).g});
    }
    EXPECT_GT(brightest, 51 + 40) << "the stripe across the middle is lighter";

    // Now level with the bar and facing its near end, which shows _Color2 in the sideways shade:
    // 0.2 and 0.8 become 0.178 and 0.712.
    camera.transform().SetPosition({0, 0, -10});
    camera.transform().SetEulerAngles({0, 0, 0});
    const RgbaImage fromTheEnd = Shot();
    const glm::vec4 end = glm::vec4(0.2f, 0.2f, 0.8f, 1) * 0.89f;
    EXPECT_TRUE(PixelNear(fromTheEnd, kCentreX, kCentreY, end));

    // The renderer shares this material, so the change shows without setting it again. The
    // expected colour is the shaded one plus 0.2: 0.378, 0.378, 0.912.
    bar->SetColor("_ColorAdditive", {0.2f, 0.2f, 0.2f, 0});  // a perfect landing's flash
    EXPECT_TRUE(PixelNear(Shot(), kCentreX, kCentreY, end + glm::vec4(0.2f, 0.2f, 0.2f, 0)));
}

TEST_P(GlRendererTest, FogPullsFarSurfacesTowardsTheFogColour) {
    struct Case {
        float distance;
        glm::vec4 expected;
    };
    // The fog's share grows in a straight line from 10 to 30 and stops at 0 and 1. At 20 it is (20
    // - 10) / (30 - 10) = 0.5, so white keeps half its red and blue while green stays full.
    const std::vector<Case> cases{
        {5.0f, {1, 1, 1, 1}},         // before the fog starts
        {20.0f, {0.5f, 1, 0.5f, 1}},  // half way
        {60.0f, {0, 1, 0, 1}},        // beyond its end
    };
    PlainLight();
    world().settings().fog = true;
    world().settings().fogColor = {0, 1, 0, 1};
    world().settings().fogStartDistance = 10.0f;
    world().settings().fogEndDistance = 30.0f;
    MakeCamera();
    // The wall's starting position does not matter: the loop moves it before each frame.
    MeshRenderer& wall = MakeMesh(MeshBuilder::Quad({20, 20}), Colored("Unlit", {1, 1, 1, 1}), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        wall.transform().SetPosition({0, 0, c.distance});
        EXPECT_TRUE(PixelNear(Shot(), kCentreX, kCentreY, c.expected));
    }
}

TEST_P(GlRendererTest, WorldListsBlendOverTheSceneAndRespectItsDepth) {
    struct Case {
        std::string name;
        BlendMode blend;
        glm::vec4 color;
        bool boxInFront;
        glm::vec4 expected;
    };
    // Over the 0.2 grey background, additive gives 0.2 + colour x alpha, so white at half alpha
    // gives 0.7. Alpha blending gives colour x alpha + background x (1 - alpha): red is 0.5 + 0.1
    // = 0.6 and the others 0.1.
    const std::vector<Case> cases{
        {"additive adds", BlendMode::Additive, {0.5f, 0.25f, 0, 1}, false, {0.7f, 0.45f, 0.2f, 1}},
        {"additive scaled by alpha",
         BlendMode::Additive,
         {1, 1, 1, 0.5f},
         false,
         {0.7f, 0.7f, 0.7f, 1}},
        {"alpha mixes", BlendMode::Alpha, {1, 0, 0, 0.5f}, false, {0.6f, 0.1f, 0.1f, 1}},
        {"hidden behind a box", BlendMode::Additive, {1, 1, 1, 1}, true, {0, 0, 1, 1}},
    };
    PlainLight();
    Camera& camera = MakeCamera();
    // A flat background gives the blend sums a known starting value; a sky would vary from row to
    // row.
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    MeshRenderer& box =
        MakeMesh(MeshBuilder::Box({1, 1, 1}), Colored("Unlit", {0, 0, 1, 1}), {0, 0, 3});
    // The callback follows this pointer during the frame, so the loop has to set it before calling
    // Shot.
    const Case* current = nullptr;
    const Camera* seen = nullptr;
    world().SetWorldDrawCallback([&](const Camera& drawnFor, engine::render::WorldDrawList& list) {
        seen = &drawnFor;
        const glm::vec4 color = current->color;
        // A 2 x 2 square facing the camera at z = 5, behind the box at z = 3. Assigning the lists
        // replaces whatever they held, so each frame draws one square.
        list.vertices = {{{-1, 1, 5}, {0, 0}, color},
                         {{1, 1, 5}, {1, 0}, color},
                         {{1, -1, 5}, {1, 1}, color},
                         {{-1, -1, 5}, {0, 1}, color}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands = {{nullptr, current->blend, false, 0, 6}};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        // With the box hidden the square blends over the background. With it shown, the box's
        // depth must hide the square and leave pure blue.
        box.SetVisible(c.boxInFront);
        EXPECT_TRUE(PixelNear(Shot(), kCentreX, kCentreY, c.expected));
        // The callback must be told of the very camera being drawn, not a copy of it.
        EXPECT_EQ(seen, &camera);
    }
}

TEST_P(GlRendererTest, UiQuadsUseCoverageTexturesAndClipRects) {
    world().settings().skyBottomColor = {0, 0, 0, 1};  // no camera: the whole window is bars
    TextureData coverage;
    coverage.id = engine::render::NextTextureId();
    // One row of two texels, the left fully covered and the right empty. Without linear filtering
    // the edge stays sharp at x = 54, so columns 20 and 90 are clearly on either side.
    coverage.format = TextureData::Format::R8;
    coverage.width = 2;
    coverage.height = 1;
    coverage.pixels = {255, 0};
    coverage.linearFilter = false;
    coverage.version = 1;
    struct Quad {
        const TextureData* texture;
        glm::vec4 color;
        bool clip;
    };
    // Filled anew before each Shot; the callback below reads it by reference.
    std::vector<Quad> quads;
    world().SetUiDrawCallback([&](const engine::render::Viewport& viewport,
                                  engine::ui::UiDrawList& list) {
        const glm::vec2 size = viewport.windowSize;
        for (const Quad& quad : quads) {
            // Indices count from the start of the shared vertex list, so each quad offsets its own
            // by the vertices already there. A second quad would use vertices 4 to 7 and start at
            // index 6.
            const auto first = static_cast<std::uint32_t>(list.vertices.size());
            const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
            list.vertices.push_back({{0, 0}, {0, 0}, quad.color});
            list.vertices.push_back({{size.x, 0}, {1, 0}, quad.color});
            list.vertices.push_back({{size.x, size.y}, {1, 1}, quad.color});
            list.vertices.push_back({{0, size.y}, {0, 1}, quad.color});
            list.indices.insert(list.indices.end(),
                                {first, first + 1, first + 2, first, first + 2, first + 3});
            // The last two values are the clip's top left and bottom right corners, in window
            // points. They have no effect unless the quad asks for clipping.
            list.commands.push_back({quad.texture, firstIndex, 6, quad.clip, {20, 40}, {60, 100}});
        }
    });

    quads = {{&coverage, {0, 1, 0, 1}, false}};
    const RgbaImage covered = Shot();
    EXPECT_TRUE(PixelNear(covered, 20, kCentreY, {0, 1, 0, 1}));
    EXPECT_TRUE(PixelNear(covered, 90, kCentreY, {0, 0, 0, 1}));

    quads = {{nullptr, {1, 1, 1, 1}, true}};
    const RgbaImage clipped = Shot();
    // The clip includes its first corner and excludes its last: columns 20 to 59 and rows 40 to 99
    // are drawn. These checks take the pixels on both sides of each edge, with no tolerance, to
    // catch a shift by one or a flipped y axis.
    EXPECT_TRUE(PixelNear(clipped, 20, 40, {1, 1, 1, 1}, 0));
    EXPECT_TRUE(PixelNear(clipped, 59, 99, {1, 1, 1, 1}, 0));
    EXPECT_TRUE(PixelNear(clipped, 19, 70, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(clipped, 60, 70, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(clipped, 40, 39, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(clipped, 40, 100, {0, 0, 0, 1}, 0));

    coverage.pixels = {0, 255};  // the atlas grew: a new version is uploaded again
    // The id stays the same, so the version is what marks the pixels as changed.
    ++coverage.version;
    quads = {{&coverage, {0, 1, 0, 0.5f}, false}};
    const RgbaImage updated = Shot();
    EXPECT_TRUE(PixelNear(updated, 20, kCentreY, {0, 0, 0, 1}));
    // The right half is covered now, and half-transparent green over black gives half green.
    EXPECT_TRUE(PixelNear(updated, 90, kCentreY, {0, 0.5f, 0, 1}));
}

// Bars sharing a mesh and a material are drawn in one call, yet each stays where it is and a
// bar with a material of its own (a flash, a faded bar) keeps its colour.
TEST_P(GlRendererTest, MeshesThatShareAMeshAndAMaterialDrawInOneCall) {
    const glm::vec4 sky(0, 0, 1, 1);
    world().settings().skyTopColor = sky;
    world().settings().skyBottomColor = sky;
    PlainLight();
    Camera& camera = MakeCamera();
    const auto red = Colored("Unlit", {1, 0, 0, 1});
    const auto box = MeshBuilder::Box({0.5f, 0.5f, 0.5f});
    // A metre apart at 5 m, a third of the picture's half width: 33 pixels apart on screen.
    constexpr int kApart = 33;
    // At 33 pixels a metre, half a box is about 8 pixels wide and the next box starts about 25
    // from the centre, so 16 falls in the gap.
    constexpr int kBetween = 16;  // pixels: off every box, on the sky
    MeshRenderer& left = MakeMesh(box, red, {-1, 0, 5});
    MeshRenderer& middle = MakeMesh(box, red, {0, 0, 5});
    MakeMesh(box, red, {1, 0, 5});
    auto expectBoxes = [&](const RgbaImage& image, glm::vec4 centre) {
        EXPECT_TRUE(PixelNear(image, kCentreX - kApart, kCentreY, {1, 0, 0, 1}));
        EXPECT_TRUE(PixelNear(image, kCentreX, kCentreY, centre));
        EXPECT_TRUE(PixelNear(image, kCentreX + kApart, kCentreY, {1, 0, 0, 1}));
        EXPECT_TRUE(PixelNear(image, kCentreX - kBetween, kCentreY, sky));
        EXPECT_TRUE(PixelNear(image, kCentreX + kBetween, kCentreY, sky));
    };

    expectBoxes(Shot(), {1, 0, 0, 1});
    // The draw count goes by meshes and the call count by batches: three boxes in a single call.
    EXPECT_EQ(renderer().lastDrawCount(), 3u);
    EXPECT_EQ(renderer().lastOpaqueCallCount(), 1u);

    // Asking the renderer for its material gives it one of its own, so green reaches the middle
    // box while the outer two, still on the shared one, stay red.
    middle.material().SetColor("_Color", {0, 1, 0, 1});
    expectBoxes(Shot(), {0, 1, 0, 1});
    EXPECT_EQ(renderer().lastOpaqueCallCount(), 2u) << "its own material: a call of its own";

    // Equal in shape but a separate mesh object. Batches go by the object, so the left box leaves
    // the right one's call.
    left.SetMesh(MeshBuilder::Box({0.5f, 0.5f, 0.5f}));
    expectBoxes(Shot(), {0, 1, 0, 1});
    EXPECT_EQ(renderer().lastOpaqueCallCount(), 3u) << "another mesh: another call";

    // The sky fills in after the world, against the depth the frame wrote: gone last frame's
    // box must leave no hole in it.
    middle.SetEnabled(false);
    expectBoxes(Shot(), sky);

    // A camera that clears nothing leaves the window's own clear, the sky's bottom colour,
    // where nothing is drawn.
    camera.clearFlags = CameraClear::DepthOnly;
    // Yellow differs from the blue the sky has shown so far, so a sky drawn by mistake or a
    // picture left from the last frame would be noticed.
    world().settings().skyBottomColor = {1, 1, 0, 1};
    const RgbaImage depthOnly = Shot();
    EXPECT_TRUE(PixelNear(depthOnly, kCentreX, kCentreY, {1, 1, 0, 1}));
    EXPECT_TRUE(PixelNear(depthOnly, kCentreX + kApart, kCentreY, {1, 0, 0, 1}));
}

// The UI's commands are drawn in as few calls as their textures and clip rectangles allow,
// and a clip still clips when its commands are drawn together.
TEST_P(GlRendererTest, UiCommandsWithOneTextureAndClipDrawTogether) {
    world().settings().skyBottomColor = {0, 0, 0, 1};  // no camera: the whole window is bars
    TextureData coverage;
    coverage.id = engine::render::NextTextureId();
    coverage.format = TextureData::Format::R8;
    coverage.width = 1;
    coverage.height = 1;
    // Full coverage leaves the quads as white as untextured ones, so in the last case only the
    // number of calls can tell them apart.
    coverage.pixels = {255};
    coverage.version = 1;
    struct Quad {
        const TextureData* texture;
        bool clip;
    };
    struct Case {
        std::string name;
        std::vector<Quad> quads;
        std::size_t calls;
        bool clipped;  // every quad is clipped: outside the rectangle stays black
    };
    // Only neighbours may join, because later quads must land on top of earlier ones. Plain,
    // clipped, plain therefore takes three calls, although the first and last have the same state.
    const std::vector<Case> cases{
        {"plain quads", {{nullptr, false}, {nullptr, false}, {nullptr, false}}, 1, false},
        {"a clipped quad between plain ones",
         {{nullptr, false}, {nullptr, true}, {nullptr, false}},
         3,
         false},
        {"clipped quads together", {{nullptr, true}, {nullptr, true}}, 1, true},
        {"a texture after plain quads",
         {{nullptr, false}, {&coverage, false}, {&coverage, false}},
         2,
         false},
    };
    // Points at the current case's quads; the loop sets it before the frame in which the callback
    // reads it.
    const std::vector<Quad>* quads = nullptr;
    world().SetUiDrawCallback([&](const engine::render::Viewport& viewport,
                                  engine::ui::UiDrawList& list) {
        const glm::vec2 size = viewport.windowSize;
        const glm::vec4 white(1.0f);
        for (const Quad& quad : *quads) {
            const auto first = static_cast<std::uint32_t>(list.vertices.size());
            const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
            list.vertices.push_back({{0, 0}, {0, 0}, white});
            list.vertices.push_back({{size.x, 0}, {1, 0}, white});
            list.vertices.push_back({{size.x, size.y}, {1, 1}, white});
            list.vertices.push_back({{0, size.y}, {0, 1}, white});
            list.indices.insert(list.indices.end(),
                                {first, first + 1, first + 2, first, first + 2, first + 3});
            list.commands.push_back({quad.texture, firstIndex, 6, quad.clip, {20, 40}, {60, 100}});
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quads = &c.quads;
        const RgbaImage image = Shot();
        EXPECT_EQ(renderer().lastUiCallCount(), c.calls);
        // This pixel is inside the clip rectangle, so it is white whether or not the quads are
        // clipped.
        EXPECT_TRUE(PixelNear(image, 40, 70, {1, 1, 1, 1}, 0));
        // One unclipped quad is enough to turn the whole window white, so black is expected
        // outside only when all the quads are clipped. The two pixels below lie left of the
        // rectangle and under it.
        const glm::vec4 outside = c.clipped ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
        EXPECT_TRUE(PixelNear(image, 10, 70, outside, 0));
        EXPECT_TRUE(PixelNear(image, 40, 120, outside, 0));
    }
}

TEST_P(GlRendererTest, ABrokenTextureDrawsWhiteWithOneLogLine) {
    world().settings().skyBottomColor = {0, 0, 0, 1};
    TextureData broken;
    broken.id = engine::render::NextTextureId();
    broken.width = 4;
    broken.height = 4;
    broken.pixels = {1, 2, 3};  // far fewer than 4 x 4 x 4 bytes
    // The quad asks for the broken texture by pointer. White in its place leaves the vertex colour
    // as it is, so orange is expected rather than black or nothing.
    world().SetUiDrawCallback([&](const engine::render::Viewport&, engine::ui::UiDrawList& list) {
        const glm::vec4 color(1, 0.5f, 0, 1);
        list.vertices = {{{0, 0}, {0, 0}, color},
                         {{kWidth, 0}, {1, 0}, color},
                         {{kWidth, kHeight}, {1, 1}, color},
                         {{0, kHeight}, {0, 1}, color}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands = {{&broken, 0, 6, false, {}, {}}};
    });
    // Start capturing before the first frame, since that is when the error is logged.
    engine::LogCapture capture;
    EXPECT_TRUE(PixelNear(Shot(), kCentreX, kCentreY, {1, 0.5f, 0, 1}));
    // The second frame is needed for the count: a renderer that forgot the failure would log it
    // again here.
    EXPECT_TRUE(PixelNear(Shot(), kCentreX, kCentreY, {1, 0.5f, 0, 1}));
    EXPECT_EQ(capture.Count("drawn white", engine::LogLevel::Error), 1u);
}

// On a high-DPI screen the window's points are two drawable pixels each: the picture fills the
// drawable and clip rectangles, given in points, cover twice as many pixels.
TEST_P(GlRendererTest, HighDpiScalesThePictureAndTheClipRectangles) {
    // 54 x 96 points at a scale of 2 make 108 x 192 pixels, exactly the fixture's window.
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({54, 96}, 2.0f));
    world().settings().skyBottomColor = {0, 0, 0, 1};
    world().SetUiDrawCallback([](const engine::render::Viewport&, engine::ui::UiDrawList& list) {
        const glm::vec4 white(1.0f);
        list.vertices = {{{0, 0}, {0, 0}, white},
                         {{54, 0}, {1, 0}, white},
                         {{54, 96}, {1, 1}, white},
                         {{0, 96}, {0, 1}, white}};
        list.indices = {0, 1, 2, 0, 2, 3};
        // The clip from (10, 20) to (20, 30) in points becomes columns 20 to 39 and rows 40 to 59
        // in pixels. The checks below take its corner pixels and then pixels just outside.
        list.commands = {{nullptr, 0, 6, true, {10, 20}, {20, 30}}};
    });
    const RgbaImage image = Shot();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(PixelNear(image, 20, 40, {1, 1, 1, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 39, 59, {1, 1, 1, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 19, 40, {0, 0, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 40, 60, {0, 0, 0, 1}, 0));
}

TEST_P(GlRendererTest, TheGameRectangleIsLetterboxedWithTheSkyBottomColour) {
    // A window wider than the portrait shape: bars left and right of a 67.5 x 120 picture.
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({108, 120}));
    // Blue bars against a yellow camera background make it plain which of the two a pixel belongs
    // to.
    world().settings().skyBottomColor = {0, 0, 1, 1};
    Camera& camera = MakeCamera();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {1, 1, 0, 1};
    const RgbaImage image = Shot();
    // The picture takes its height from the viewport set above, not from the fixture's 192-pixel
    // window.
    ASSERT_EQ(image.height, 120);
    // Each bar is (108 - 67.5) / 2 = 20.25 wide, so columns 5 and 102 are in the bars and 54 is in
    // the picture. Row 0 at column 54 shows that there is no bar at the top.
    EXPECT_TRUE(PixelNear(image, 5, 60, {0, 0, 1, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 54, 60, {1, 1, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 54, 0, {1, 1, 0, 1}, 0));
    EXPECT_TRUE(PixelNear(image, 102, 60, {0, 0, 1, 1}, 0));
}

TEST_P(GlRendererTest, AScreenshotIsWrittenAndReadsBackAsTheFrame) {
    // A small stack of bars in the game's light, which is also the picture to look at.
    auto& settings = world().settings();
    settings.skyTopColor = {0.36f, 0.55f, 0.86f, 1};
    settings.skyBottomColor = {0.93f, 0.78f, 0.65f, 1};
    settings.fogColor = {0.90f, 0.78f, 0.68f, 1};
    settings.fogStartDistance = 12.0f;
    settings.fogEndDistance = 40.0f;
    engine::GameObject& sun = engine::CreateGameObject("Sun");
    sun.transform().SetEulerAngles({55, -40, 0});
    sun.AddComponent<engine::render::Light>();
    auto bar = std::make_shared<Material>("Bar");
    bar->SetColor("_Color1", {0.98f, 0.62f, 0.55f, 1});
    bar->SetColor("_Color2", {0.86f, 0.36f, 0.40f, 1});
    const auto mesh = MeshBuilder::RoundedBox({2, 1, 10}, 0.18f, 3);
    for (int level = 0; level < 12; ++level) {
        MeshRenderer& renderer = MakeMesh(mesh, bar, {0, static_cast<float>(level), 0});
        // Levels 0, 3, 6 and 9 are turned by 4 degrees, so the stack does not look like one solid
        // block.
        renderer.transform().SetEulerAngles({0, level % 3 == 0 ? 4.0f : 0.0f, 0});
        // Set on the renderer's own material, so each level keeps its offset. The offset climbs
        // from 0.2 at level 0 to 0.5 at level 6 and starts again at level 7.
        renderer.material().SetVector("_UVOffset",
                                      {0.2f + 0.05f * static_cast<float>(level % 7), 0, 0, 0});
    }
    MakeCamera({0, 13, -14}, {28, 0, 0});

    // The API's name is part of the file name, so the two runs do not overwrite each other's
    // picture. ApiName reads only the parameter, so the index of 0 is a filler.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) /
        (std::string("pelloran-look-") + ApiName({GetParam(), 0}) + ".png");
    // Ask before the frame: the picture is saved while Shot runs, and its result is ready when
    // Shot returns.
    world().RequestScreenshot(file);
    const RgbaImage frame = Shot();
    // An empty result means no screenshot was taken, and it counts as a failure just like one that
    // could not be saved.
    ASSERT_TRUE(world().lastScreenshotSaved().value_or(false));
    const auto loaded = engine::render::Screenshot::LoadPng(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, frame.width);
    EXPECT_EQ(loaded->height, frame.height);
    // PNG loses nothing, so the pixels must match byte for byte, without a tolerance.
    EXPECT_EQ(loaded->pixels, frame.pixels);
}

// A screen compiles only the programs it draws with: a loading screen of UI alone starts
// without compiling the world's.
TEST_P(GlRendererTest, BuildsAProgramWhenAFrameFirstDrawsWithIt) {
    EXPECT_EQ(renderer().builtProgramCount(), 1u) << "the UI's, made with the renderer";
    Shot();
    EXPECT_EQ(renderer().builtProgramCount(), 1u) << "no camera: nothing but UI is drawn";
    // The sky's program is needed as soon as there is a camera, and the mesh below adds the one
    // for its shader.
    MakeCamera();
    MakeMesh(MeshBuilder::RoundedBox({2, 1, 10}, 0.18f, 3), Colored("Bar", {1, 0, 0, 1}),
             {0, 0, 12});
    Shot();
    EXPECT_EQ(renderer().builtProgramCount(), 3u) << "the sky's and the bars' join it";
    EXPECT_EQ(renderer().lastDrawCount(), 1u);
    Shot();
    // The same scene again: a count above 3 would mean that programs are rebuilt from frame to
    // frame.
    EXPECT_EQ(renderer().builtProgramCount(), 3u) << "built once, kept";
}

// An offscreen frame nobody presents must still be drawn by the time Present returns: else the
// driver queues every frame's commands (memory without bound) and frame times measure nothing.
TEST_P(GlRendererTest, AnOffscreenFrameIsDrawnWhenPresentReturns) {
    auto bar = Colored("Bar", {1, 0, 0, 1});
    const auto mesh = MeshBuilder::RoundedBox({2, 1, 10}, 0.18f, 3);
    // Twenty bars give the driver real work to queue, so the fence is less likely to be signalled
    // by chance before Present.
    for (int level = 0; level < 20; ++level) {
        MakeMesh(mesh, bar, {0, static_cast<float>(level) - 10.0f, 12.0f});
    }
    MakeCamera();
    // Render and Present are called directly because Shot also reads the pixels back, and reading
    // waits for the drawing, which would hide a missing wait.
    renderer().Render(world());
    // Queued behind the frame's draws and never flushed by the test: only the renderer's own
    // wait can have signalled it.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ASSERT_NE(drawn, nullptr);
    renderer().Present();
    // Starts as unsignalled, so the test fails if the query leaves it alone.
    GLint status = GL_UNSIGNALED;
    // This only asks for the state and does not wait, so a signalled fence means the work was done
    // before Present returned.
    glGetSynciv(drawn, GL_SYNC_STATUS, 1, nullptr, &status);
    glDeleteSync(drawn);
    EXPECT_EQ(status, GL_SIGNALED);
}

// Runs each test once for each API, with ApiName's Core33 or Es30 at the end of its name instead
// of a number.
INSTANTIATE_TEST_SUITE_P(BothApis, GlRendererTest, ::testing::Values(GlApi::Core33, GlApi::Es30),
                         ApiName);

}  // namespace
}  // namespace rendergltest
