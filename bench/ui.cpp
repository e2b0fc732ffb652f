// The UI of a run: a HUD of a score that changes every frame and ten images, filled into a
// draw list as the renderer asks each frame; and the hit test a tap makes. Every operator new
// of the process is counted, so a steady frame must read 0 allocations.
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

namespace ui = engine::ui;

constexpr int kImages = 10;
constexpr int kWarmUpFrames = 200;  // long enough for every digit to be rasterised
// Reference pixels, as the HUD is laid out.
constexpr float kScoreSize = 160.0f;
constexpr float kImageSize = 120.0f;
constexpr float kImageSpacing = 96.0f;
constexpr float kCornerRadius = 24.0f;

ui::RectTransform& AddRect(engine::Engine& world, engine::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = world.CreateGameObject("Element", &parent);
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

struct Hud {
    explicit Hud(engine::Engine& world) {
        engine::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        for (int i = 0; i < kImages; ++i) {
            auto& rect = AddRect(world, canvas, {0.5f, 0.0f},
                                 {(static_cast<float>(i) - 4.5f) * kImageSpacing, 240.0f},
                                 glm::vec2(kImageSize));
            auto& image = rect.gameObject().AddComponent<ui::Image>();
            image.SetColor({0.2f, 0.6f, 1.0f, 0.9f});
            // Half of them rounded, one a radial fill, as a menu would have.
            image.SetCornerRadius(i % 2 == 0 ? kCornerRadius : 0.0f);
            if (i == 0) {
                image.SetFillMethod(ui::Image::FillMethod::Radial360);
                image.SetFillAmount(0.7f);
            }
        }
        auto& scoreRect = AddRect(world, canvas, {0.5f, 1.0f}, {0.0f, -120.0f}, {900.0f, 240.0f});
        score = &scoreRect.gameObject().AddComponent<ui::Text>();
        score->SetFontStyle(ui::Text::FontStyle::Bold);
        score->SetFontSize(kScoreSize);
        score->SetAlignment(ui::TextAnchor::MiddleCenter);
        score->SetShadow({0.0f, -8.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
    }

    void ShowScore(int value) {
        const auto result = std::to_chars(digits, digits + sizeof(digits), value);
        score->SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }

    ui::Text* score = nullptr;
    char digits[16] = {};
};

void FillFrames(benchmark::State& state, bool changeScore) {
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({1080.0f, 1920.0f}));
    engine::Engine world(std::make_unique<engine::ManualClock>());
    Hud hud(world);
    ui::UiDrawList list;
    int score = 0;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        hud.ShowScore(score++);
        ui::UiSystem::Fill(engine::render::Screen::viewport(), list);
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        if (changeScore) {
            hud.ShowScore(score++);
        }
        ui::UiSystem::Fill(engine::render::Screen::viewport(), list);
        allocated += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

// The score counts up every frame: the worst case of a run.
void BM_HudFrameScoreChanging(benchmark::State& state) {
    FillFrames(state, true);
}
BENCHMARK(BM_HudFrameScoreChanging);

// Nothing changes: the cached layouts and rectangles are reused.
void BM_HudFrameSteady(benchmark::State& state) {
    FillFrames(state, false);
}
BENCHMARK(BM_HudFrameSteady);

// A tap's question: is the pointer over the UI (it misses every image, so all are tested).
void BM_HitTestMiss(benchmark::State& state) {
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({1080.0f, 1920.0f}));
    engine::Engine world(std::make_unique<engine::ManualClock>());
    Hud hud(world);
    std::size_t allocated = 0;
    ui::UiSystem::IsPointerOverUI({540.0f, 960.0f});
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(ui::UiSystem::IsPointerOverUI({540.0f, 960.0f}));
        allocated += bench::AllocationCount() - before;
    }
    state.counters["allocs/test"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTestMiss);

}  // namespace
