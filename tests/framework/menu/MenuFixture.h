#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/KestrowAnimator.h"
#include "framework/menu/MenuScreenBase.h"
#include "framework/menu/MenuScreenManager.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"

namespace menutest {

using Kestrow::Framework::Animation::KestrowAnimator;
using Kestrow::Framework::Menu::MenuScreenBase;
using Kestrow::Framework::Menu::MenuScreenManager;
using Kestrow::Framework::Stats::StatManager;

class TestScreen : public MenuScreenBase {};
class DerivedTestScreen : public TestScreen {};

// One call a screen made on an animation.
struct Play {
    std::string label;
    std::string kind;  // "forward", "backwards", "backwards without delay", "backwards after"
    float delay = 0.0F;

    friend bool operator==(const Play&, const Play&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Play& play) {
    return out << play.label << ' ' << play.kind << ' ' << play.delay;
}

// An animator of a given length that records how it is played instead of playing.
class RecordingAnimator : public KestrowAnimator {
  public:
    RecordingAnimator(std::vector<Play>& plays, std::string label, float duration,
                      float startDelay = 0.0F)
        : plays_(plays), label_(std::move(label)) {
        animationWrapper.duration = duration;
        animationWrapper.startDelay = startDelay;
    }

    void DoAnimate() override { plays_.push_back({label_, "forward"}); }
    void DoAnimateBackwards() override { plays_.push_back({label_, "backwards"}); }
    void DoAnimateWithoutDelay() override { plays_.push_back({label_, "forward without delay"}); }
    void DoAnimateBackwardsWithoutDelay() override {
        plays_.push_back({label_, "backwards without delay"});
    }
    void DoAnimateBackwardsWithNewDelay(float delay) override {
        plays_.push_back({label_, "backwards after", delay});
    }

  private:
    std::vector<Play>& plays_;
    std::string label_;
};

// An engine on a manual clock stepping one physics step per frame (60 a second), and screens
// built the way scenes build them: the component and its canvas group on an active object,
// the visual root a hidden child.
class MenuFixture : public testsupport::EngineFixture {
  protected:
    static constexpr int kFramesPerSecond = 60;

    MenuFixture() {
        MenuScreenManager::moveDelay = 0.0F;
        Kestrow::Framework::Saving::SaveManager::ResetForTests();
    }
    ~MenuFixture() override {
        MenuScreenManager::moveDelay = 0.0F;
        Kestrow::Framework::Saving::SaveManager::ResetForTests();
    }

    struct StatRecipe {
        const char* name;
        const char* event;
        Kestrow::Framework::Stats::StatType type;
    };
    // A stat manager holding int stats, fresh from an empty save file.
    static StatManager& CreateStats(const std::vector<StatRecipe>& recipes) {
        using namespace Kestrow::Framework::Stats;
        engine::GameObject& object = engine::CreateGameObject("Stats");
        object.SetActive(false);
        auto& manager = object.AddComponent<StatManager>();
        manager.statsData = std::make_unique<StatsData>();
        for (const StatRecipe& recipe : recipes) {
            manager.statsData->Add(
                std::make_unique<Stat>(recipe.name, recipe.event, recipe.type, StatValueType::Int));
        }
        manager.saveStatsOnDestroy = false;
        object.SetActive(true);
        return manager;
    }

    static MenuScreenManager& CreateManager() {
        return engine::CreateGameObject("MenuScreenManager").AddComponent<MenuScreenManager>();
    }

    // `configure` sets the fields the screen reads as it wakes; the rest can be set before
    // the next frame, when it starts.
    template <typename T = TestScreen>
    static T& CreateScreen(const std::string& name, bool includedInBreadcrumbs = true,
                           const std::function<void(T&)>& configure = {}) {
        engine::GameObject& object = engine::CreateGameObject(name);
        object.SetActive(false);
        object.AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& root = engine::CreateGameObject(name + " root", &object);
        root.SetActive(false);
        T& screen = object.AddComponent<T>();
        screen.menuScreen = &root;
        screen.includedInBreadcrumbs = includedInBreadcrumbs;
        if (configure) {
            configure(screen);
        }
        object.SetActive(true);
        return screen;
    }

    static bool Shown(const MenuScreenBase& screen) { return screen.menuScreen->activeSelf(); }
    // Takes input: shown, and its group is interactable and catches taps.
    static bool Interactive(const MenuScreenBase& screen) {
        const engine::ui::CanvasGroup* group = screen.canvasGroup.get();
        return Shown(screen) && group != nullptr && group->interactable() &&
               group->blocksRaycasts();
    }

    void Seconds(float seconds) {
        Frames(static_cast<int>(std::lround(seconds * static_cast<float>(kFramesPerSecond))));
    }
};

}  // namespace menutest
