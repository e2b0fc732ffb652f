// The UI of a run: a HUD of a score that changes every frame and ten images, filled into a
// draw list as the renderer asks each frame; and the hit test a tap makes. Then a menu: a
// column of buttons, a row of toggles and a scroll view of level tiles in a grid, all laid
// out by groups under a canvas group, run as whole engine frames (event system, controls,
// scroll view, layout, draw) with the pointer idle or swiping the scroll view. Every
// operator new of the process is counted, so a steady frame must read 0 allocations.
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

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
    if (list.commands.empty()) {
        bench::BenchRun::Fail(state, "the HUD drew nothing");
        return;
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

// The menu: reference pixels, as a scene builder lays it out.
constexpr int kMenuButtons = 6;
constexpr int kMenuToggles = 3;
constexpr int kTiles = 30;
constexpr float kButtonHeight = 144.0f;
constexpr float kTileSize = 216.0f;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A swipe: down, moving for the frames in between, up on the last.
constexpr int kSwipeFrames = 40;
constexpr float kSwipeTravel = 900.0f;

ui::RectTransform& AddStretched(engine::Engine& world, engine::GameObject& parent,
                                glm::vec2 anchorMin, glm::vec2 anchorMax) {
    engine::GameObject& object = world.CreateGameObject("Panel", &parent);
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(glm::vec2(0.0f));
    return rect;
}

// A rounded button with a centred label, sized by the group it is in.
void AddLabelledButton(engine::Engine& world, engine::GameObject& parent, std::string_view label,
                       int& clicks) {
    auto& rect = AddRect(world, parent, glm::vec2(0.5f), {}, glm::vec2(kButtonHeight));
    auto& image = rect.gameObject().AddComponent<ui::Image>();
    image.SetColor({0.95f, 0.55f, 0.2f, 1.0f});
    image.SetCornerRadius(kCornerRadius);
    rect.gameObject().AddComponent<ui::Button>().onClick.AddListener([&clicks] { ++clicks; });
    rect.gameObject().AddComponent<ui::LayoutElement>().preferredHeight = kButtonHeight;
    auto& labelRect = AddStretched(world, rect.gameObject(), glm::vec2(0.0f), glm::vec2(1.0f));
    auto& text = labelRect.gameObject().AddComponent<ui::Text>();
    text.SetFontStyle(ui::Text::FontStyle::Bold);
    text.SetFontSize(56.0f);
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    text.SetText(label);
}

struct Menu {
    explicit Menu(engine::Engine& world) {
        world.CreateGameObject("EventSystem").AddComponent<ui::EventSystem>();
        engine::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        auto& screen = AddStretched(world, canvas, glm::vec2(0.0f), glm::vec2(1.0f));
        screen.gameObject().AddComponent<ui::CanvasGroup>().SetAlpha(0.9f);

        // Buttons in a column on the lower third, toggles in a row above them.
        auto& column = AddStretched(world, screen.gameObject(), {0.1f, 0.05f}, {0.9f, 0.45f});
        auto& columnGroup = column.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        columnGroup.spacing = 24.0f;
        columnGroup.padding = {24.0f, 24.0f, 24.0f, 24.0f};
        columnGroup.childForceExpandHeight = false;
        constexpr std::string_view kLabels[kMenuButtons] = {"Play",     "Levels",  "Characters",
                                                            "Settings", "Rate us", "Privacy"};
        for (const std::string_view label : kLabels) {
            AddLabelledButton(world, column.gameObject(), label, clicks);
        }
        auto& row = AddStretched(world, screen.gameObject(), {0.1f, 0.46f}, {0.9f, 0.52f});
        auto& rowGroup = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
        rowGroup.spacing = 48.0f;
        rowGroup.childAlignment = ui::TextAnchor::MiddleCenter;
        rowGroup.childForceExpandWidth = false;
        for (int i = 0; i < kMenuToggles; ++i) {
            auto& rect = AddRect(world, row.gameObject(), glm::vec2(0.5f), {}, glm::vec2(96.0f));
            rect.gameObject().AddComponent<ui::Image>().SetCornerRadius(kCornerRadius);
            rect.gameObject().AddComponent<ui::LayoutElement>().preferredWidth = 96.0f;
            auto& toggle = rect.gameObject().AddComponent<ui::Toggle>();
            auto& check = AddStretched(world, rect.gameObject(), glm::vec2(0.2f), glm::vec2(0.8f));
            auto& mark = check.gameObject().AddComponent<ui::Image>();
            mark.SetRaycastTarget(false);
            toggle.graphic = &mark;
        }

        // The level tiles: a masked view on a grid that grows with its tiles.
        auto& view = AddStretched(world, screen.gameObject(), {0.05f, 0.55f}, {0.95f, 0.95f});
        view.gameObject().AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.15f, 0.8f});
        view.gameObject().AddComponent<ui::RectMask>();
        scroll = &view.gameObject().AddComponent<ui::ScrollRect>();
        scroll->horizontal = false;
        auto& content = AddStretched(world, view.gameObject(), {0.0f, 1.0f}, {1.0f, 1.0f});
        content.SetPivot({0.5f, 1.0f});
        auto& grid = content.gameObject().AddComponent<ui::GridLayoutGroup>();
        grid.cellSize = glm::vec2(kTileSize);
        grid.spacing = glm::vec2(24.0f);
        grid.padding = {24.0f, 24.0f, 24.0f, 24.0f};
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 4;
        grid.childAlignment = ui::TextAnchor::UpperCenter;
        content.gameObject().AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = &content;
        for (int i = 0; i < kTiles; ++i) {
            char number[8] = {};
            const auto end = std::to_chars(number, number + sizeof(number), i + 1);
            AddLabelledButton(world, content.gameObject(),
                              std::string_view(number, static_cast<std::size_t>(end.ptr - number)),
                              clicks);
        }
    }

    ui::ScrollRect* scroll = nullptr;
    int clicks = 0;
};

// A finger swiping the tile view up and down over and over, without allocating.
class SwipeSource final : public engine::InputSource {
  public:
    void Collect(double /*realtimeSinceStartup*/, std::vector<engine::InputEvent>& out) override {
        const int phase = frame_ % kSwipeFrames;
        const float direction = (frame_ / kSwipeFrames) % 2 == 0 ? -1.0f : 1.0f;
        const float along = static_cast<float>(phase) / static_cast<float>(kSwipeFrames - 1);
        // Window pixels on the reference screen: the view spans y 96..864.
        const glm::vec2 at(540.0f, 480.0f + direction * kSwipeTravel * (along - 0.5f) * 0.5f);
        if (phase == 0) {
            out.push_back(engine::InputEvent::PointerDown(at));
        } else if (phase == kSwipeFrames - 1) {
            out.push_back(engine::InputEvent::PointerUp(at));
        } else {
            out.push_back(engine::InputEvent::PointerMove(at));
        }
        ++frame_;
    }

  private:
    int frame_ = 0;
};

void MenuFrames(benchmark::State& state, bool swiping) {
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({1080.0f, 1920.0f}));
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& time = *clock;
    engine::Engine world(std::move(clock));
    Menu menu(world);
    if (swiping) {
        engine::Input::Install(std::make_unique<SwipeSource>());
    }
    ui::UiDrawList list;
    auto frame = [&] {
        time.Advance(kFrameSeconds);
        world.Tick();
        ui::UiSystem::Fill(engine::render::Screen::viewport(), list);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        frame();
        allocated += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    const bool drawn = !list.commands.empty();
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
    engine::Input::Reset();
    ui::UiSystem::Reset();
    if (!drawn) {
        bench::BenchRun::Fail(state, "the menu drew nothing");
    }
}

// A menu on screen with nobody touching it.
void BM_MenuFrameIdle(benchmark::State& state) {
    MenuFrames(state, false);
}
BENCHMARK(BM_MenuFrameIdle);

// The tile view dragged and flung every frame: drags, glides, springs and clicks.
void BM_MenuFrameSwiping(benchmark::State& state) {
    MenuFrames(state, true);
}
BENCHMARK(BM_MenuFrameSwiping);

// A tap on the menu: the topmost target among some hundred graphics.
void BM_MenuHitTest(benchmark::State& state) {
    engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({1080.0f, 1920.0f}));
    engine::Engine world(std::make_unique<engine::ManualClock>());
    Menu menu(world);
    std::size_t allocated = 0;
    ui::UiSystem::RaycastTopmost({540.0f, 1700.0f});
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(ui::UiSystem::RaycastTopmost({540.0f, 1700.0f}));
        allocated += bench::AllocationCount() - before;
    }
    state.counters["allocs/test"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    ui::UiSystem::Reset();
}
BENCHMARK(BM_MenuHitTest);

}  // namespace
