// A frame of the OpenGL renderer offscreen (SDL's offscreen driver over EGL, no display): a
// stack of 100 rounded bars with the sky, fog and light of a run and a screenful of UI quads,
// at the half and the full reference size; and a tower of 10,000 bars of which the camera sees
// a few, to price the cull. Each frame ends with glFinish, so the time is the drawing's, not
// only the queueing of it. Counters: median and 99th percentile frame time, heap
// allocations per frame (every operator new of the process is counted), and the GL calls the
// opaque meshes and the UI took.
//
// PELLORAN_RENDER_BENCH_PNG=FILE writes the last frame of each run there (the last run wins),
// to look at.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawQueue.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/time/ManualClock.h"

namespace {

namespace render = engine::render;

// Measures drawing in two ways. RenderFrames opens an offscreen window, installs a GL renderer in
// a fresh engine, builds the tower, warms up, then times Tick together with glFinish; the two
// full-frame benchmarks differ only in the Scene and sizes they hand it. The cull benchmark needs
// no window: it installs a RenderWorld without a renderer and calls DrawQueue::Build directly.
// FillUi and FillEffects are registered as callbacks and supply the quads that are not scene
// objects.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 10;
constexpr int kUiQuads = 40;
constexpr int kEffectQuads = 60;
// Space for this many samples is reserved before the loop, so recording a time never allocates
// inside it. Later frames still run and count towards allocations, but leave no sample.
constexpr std::size_t kMaxSamples = 100000;
constexpr float kFlashFade = 0.05f;  // of full white per frame

// bars sets how many objects exist; visibleBars only places the camera and so decides how much of
// the tower is left for the cull to reject.
struct Scene {
    int bars = 100;
    int visibleBars = 100;  // the camera frames the top ones
};

// Lays 40 square cells in 8 columns and 5 rows, each an eighth of the game area's width. Every
// quad gets a command of its own, which prices many small UI draws rather than one batch.
void FillUi(const render::Viewport& viewport, engine::ui::UiDrawList& list,
            const render::TextureData& glyphs) {
    const float cell = viewport.gameSize.x / 8.0f;
    for (int i = 0; i < kUiQuads; ++i) {
        const glm::vec2 at = viewport.gameMin + glm::vec2(static_cast<float>(i % 8) * cell,
                                                          static_cast<float>(i / 8) * cell);
        // Both offsets are taken before anything is appended, because the indices count from the
        // start of the whole vertex list. Starting from an empty list, the second quad has first =
        // 4 and firstIndex = 6, and its indices are 4, 5, 6, 4, 6, 7.
        const auto first = static_cast<std::uint32_t>(list.vertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        const glm::vec4 color(1.0f, 1.0f, 1.0f, 0.8f);
        list.vertices.push_back({at, {0, 0}, color});
        list.vertices.push_back({at + glm::vec2(cell, 0), {1, 0}, color});
        list.vertices.push_back({at + glm::vec2(cell, cell), {1, 1}, color});
        list.vertices.push_back({at + glm::vec2(0, cell), {0, 1}, color});
        list.indices.insert(list.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        // The texture alternates between glyphs and null, so no two neighbouring commands share
        // one. The command holds a pointer, so the texture data must outlive the drawing of the
        // list.
        list.commands.push_back({i % 2 == 0 ? &glyphs : nullptr, firstIndex, 6, i == 0,
                                 viewport.gameMin, viewport.gameMin + glm::vec2(cell)});
    }
}

// Places 60 quads in 10 columns and 6 rows on a plane 12 metres ahead of the camera. The corners
// are offset along the world's x and y axes, which faces the camera only because BuildScene leaves
// it unrotated.
void FillEffects(const render::Camera& camera, render::WorldDrawList& list) {
    const glm::vec3 centre = camera.transform().position() + camera.transform().forward() * 12.0f;
    for (int i = 0; i < kEffectQuads; ++i) {
        const glm::vec3 at = centre + glm::vec3(static_cast<float>(i % 10) - 5.0f,
                                                static_cast<float>(i / 10) - 3.0f, 0.0f);
        const auto first = static_cast<std::uint32_t>(list.vertices.size());
        const glm::vec4 color(1.0f, 0.8f, 0.3f, 0.5f);
        list.vertices.push_back({at + glm::vec3(-0.3f, 0.3f, 0), {0, 0}, color});
        list.vertices.push_back({at + glm::vec3(0.3f, 0.3f, 0), {1, 0}, color});
        list.vertices.push_back({at + glm::vec3(0.3f, -0.3f, 0), {1, 1}, color});
        list.vertices.push_back({at + glm::vec3(-0.3f, -0.3f, 0), {0, 1}, color});
        list.indices.insert(list.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // Unlike the UI, all quads share one command. It starts at index 0 and covers the whole list,
    // 360 indices for 60 quads, so the list is expected to be empty on entry.
    list.commands.push_back({nullptr, render::BlendMode::Additive, true, 0,
                             static_cast<std::uint32_t>(list.indices.size())});
}

void BuildScene(engine::Engine& world, render::RenderWorld& drawn, const Scene& scene) {
    render::RenderSettings& settings = drawn.settings();
    settings.skyTopColor = {0.36f, 0.55f, 0.86f, 1};
    settings.skyBottomColor = {0.93f, 0.78f, 0.65f, 1};
    settings.fogColor = {0.90f, 0.78f, 0.68f, 1};
    world.CreateGameObject("Sun").transform().SetEulerAngles({55, -40, 0});
    world.Find("Sun")->AddComponent<render::Light>();

    auto bar = std::make_shared<render::Material>("Bar");
    bar->SetColor("_Color1", {0.98f, 0.62f, 0.55f, 1});
    bar->SetColor("_Color2", {0.86f, 0.36f, 0.40f, 1});
    // As in a run, the bars share their theme's material, stripe and all; the flashing one
    // takes a copy of its own.
    bar->SetVector("_UVOffset", {0.3f, 0, 0, 0});
    const auto mesh = render::MeshBuilder::RoundedBox({2, 1, 10}, 0.18f, 3);
    for (int level = 0; level < scene.bars; ++level) {
        engine::GameObject& object = world.CreateGameObject("Bar");
        object.transform().SetPosition({0, static_cast<float>(level), 0});
        object.transform().SetEulerAngles({0, 180.0f + static_cast<float>(level % 5) * 3.0f, 0});
        auto& renderer = object.AddComponent<render::MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetSharedMaterial(bar);
    }
    // Framed so that the top `visibleBars` fill the view: half their height over the distance
    // is tan 30 degrees, the default field of view's half.
    constexpr float kTanHalfView = 0.577f;
    constexpr float kMargin = 10.0f;  // metres, so the nearest bar is not cut by the near plane
    const float top = static_cast<float>(scene.bars);
    const float seen = static_cast<float>(scene.visibleBars);
    const float distance = seen * 0.5f / kTanHalfView + kMargin;
    settings.fogStartDistance = distance;
    settings.fogEndDistance = distance * 2.0f;
    engine::GameObject& camera = world.CreateGameObject("Camera");
    camera.transform().SetPosition({0, top - seen * 0.5f, -distance});
    camera.AddComponent<render::Camera>().farClipPlane = distance * 2.0f + kMargin;
}

// Picks the sample at the truncated rank fraction * (n - 1); for 1,000 samples and 0.99 that is
// index 989. nth_element avoids a full sort but reorders the samples, so frame order is lost after
// the first call; later calls still give the right value. The empty check also keeps size() - 1
// from wrapping around.
double Percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

void RenderFrames(benchmark::State& state, const Scene& scene) {
    render::WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.offscreen = true;
    options.resizable = false;
    options.vsync = false;
    auto window = render::Window::Create(options);
    if (!window) {
        state.SkipWithError(("no GL context: " + window.Error()).c_str());
        return;
    }
    {
        auto owned = std::make_unique<engine::ManualClock>();
        engine::ManualClock& clock = *owned;
        engine::Engine world(std::move(owned));
        auto made = render::GlRenderer::Create(render::GlApi::Core33);
        if (!made) {
            state.SkipWithError(made.Error().c_str());
            return;
        }
        render::GlRenderer& renderer = *made.Value();
        render::RenderWorld& drawn = render::RenderWorld::Install(world, std::move(made.Value()));
        render::TextureData glyphs;
        glyphs.id = render::NextTextureId();
        glyphs.format = render::TextureData::Format::R8;
        glyphs.width = 16;
        glyphs.height = 16;
        glyphs.pixels.assign(16 * 16, 200);
        drawn.SetUiDrawCallback(
            [&glyphs](const render::Viewport& viewport, engine::ui::UiDrawList& list) {
                FillUi(viewport, list, glyphs);
            });
        drawn.SetWorldDrawCallback(FillEffects);
        BuildScene(world, drawn, scene);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            clock.Advance(kFrameSeconds);
            world.Tick();
        }
        std::vector<double> samples;
        samples.reserve(kMaxSamples);
        std::size_t allocated = 0;
        render::MeshRenderer& flashing = *world.FindObjectOfType<render::MeshRenderer>();
        float flash = 0.0f;
        for (auto _ : state) {
            clock.Advance(kFrameSeconds);
            const auto start = std::chrono::steady_clock::now();
            const std::size_t before = bench::AllocationCount();
            // A perfect landing's flash fading, as the game writes it every frame.
            flash = flash > 0.0f ? flash - kFlashFade : 1.0f;
            flashing.material().SetColor("_ColorAdditive", glm::vec4(glm::vec3(flash), 0.0f));
            world.Tick();
            glFinish();
            allocated += bench::AllocationCount() - before;
            if (samples.size() < kMaxSamples) {
                samples.push_back(std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
            }
        }
        // Every bar in view is drawn; of a taller tower, the cull leaves some out.
        const auto draws = static_cast<int>(renderer.lastDrawCount());
        const bool culls = scene.bars > scene.visibleBars;
        if (draws < scene.visibleBars || (culls ? draws >= scene.bars : draws != scene.bars)) {
            state.SkipWithError("the frame did not draw the bars in view and leave the rest out");
            return;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(allocated) / static_cast<double>(state.iterations());
        state.counters["median_ms"] = Percentile(samples, 0.5);
        state.counters["p99_ms"] = Percentile(samples, 0.99);
        state.counters["draws"] = static_cast<double>(renderer.lastDrawCount());
        state.counters["opaque_calls"] = static_cast<double>(renderer.lastOpaqueCallCount());
        state.counters["ui_calls"] = static_cast<double>(renderer.lastUiCallCount());
        state.counters["culled"] = static_cast<double>(renderer.lastCulledCount());
        if (const char* file = std::getenv("PELLORAN_RENDER_BENCH_PNG")) {
            drawn.RequestScreenshot(file);
            clock.Advance(kFrameSeconds);
            world.Tick();
        }
    }
    render::Screen::Reset();
}

// 100 rounded bars in view, sky, fog, light, 60 additive effect quads, 40 UI quads.
void BM_RenderStackOf100Bars(benchmark::State& state) {
    RenderFrames(state, Scene{100, 100});
}
// A smoke test draws the smaller window only.
void WindowSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({540, 960});
    if (!bench::BenchRun::Smoke()) {
        benchmark->Args({1080, 1920});
    }
}

BENCHMARK(BM_RenderStackOf100Bars)->Apply(WindowSizes)->Unit(benchmark::kMillisecond);

// A 10,000-bar tower framed around its top 20: what the cull saves.
void BM_RenderTowerOf10000Bars(benchmark::State& state) {
    RenderFrames(state, Scene{10000, 20});
}
BENCHMARK(BM_RenderTowerOf10000Bars)->Args({540, 960})->Unit(benchmark::kMillisecond);

// The cull alone, without GL: a 10,000-bar tower through the draw queue for a camera that sees
// its top 20 bars.
void BM_CullTowerOf10000Bars(benchmark::State& state) {
    constexpr int kBars = 10000;
    constexpr float kDistance = 30.0f;
    auto owned = std::make_unique<engine::ManualClock>();
    engine::Engine world(std::move(owned));
    render::RenderWorld& drawn = render::RenderWorld::Install(world, nullptr);
    auto bar = std::make_shared<render::Material>("Bar");
    const auto mesh = render::MeshBuilder::RoundedBox({2, 1, 10}, 0.18f, 3);
    for (int level = 0; level < kBars; ++level) {
        engine::GameObject& object = world.CreateGameObject("Bar");
        object.transform().SetPosition({0, static_cast<float>(level), 0});
        auto& renderer = object.AddComponent<render::MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetSharedMaterial(bar);
    }
    engine::GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0, kBars - 10.0f, -kDistance});
    auto& camera = cameraObject.AddComponent<render::Camera>();
    camera.farClipPlane = kDistance * 3.0f;
    const render::Material fallback;
    render::DrawQueue queue;
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        const render::Frustum frustum =
            render::Frustum::FromViewProjection(camera.viewProjectionMatrix(render::Viewport{}));
        queue.Build(drawn.meshRenderers(), frustum, fallback,
                    [](const render::Material&) { return 1u; });
        benchmark::DoNotOptimize(queue.items().data());
        allocated += bench::AllocationCount() - before;
    }
    if (queue.items().empty() || queue.items().size() >= static_cast<std::size_t>(kBars)) {
        state.SkipWithError("the cull kept none or all of the tower: it measures nothing");
        return;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(queue.items().size());
}
BENCHMARK(BM_CullTowerOf10000Bars)->Unit(benchmark::kMicrosecond);

}  // namespace
