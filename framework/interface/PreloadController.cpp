/*
 * Takes the player into the game scene by one of two ways, directly or behind a loading screen.
 * Start settles the minimum time and lets the split test choose through the callbacks that
 * BindSplitTest registers, so those must be in place before Start; otherwise it takes the loading
 * screen. Both ways pass BeginStart, whose started_ flag turns away a second call.
 * LoadBehindScreen keeps its objects alive across the scene change, holds the new scene back until
 * load and minimum time are both done, then plays the exit and destroys them.
 */
#include "framework/interface/PreloadController.h"

#include <vector>

#include "framework/interface/FadeOut.h"
#include "framework/interface/PreloadBar.h"
#include "framework/splittest/SplitTestComponent.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/tween/Tweens.h"

namespace Kestrow::Framework::Interface {
namespace {

engine::GameObject& RootOf(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return *root;
}

}  // namespace

void PreloadController::Start() {
    // Read before the key is written below, or no launch would ever count as the first.
    firstLaunch = !engine::Prefs::HasKey(kFirstLaunchKey);
    currentLoadTime = firstLaunch ? firstStartupLoadTime : minimumLoadTime;
    engine::Prefs::SetInt(kFirstLaunchKey, 1);
    engine::Prefs::Save();
    if (!splitTest) {
        StartWithLoadingScreen();
        return;
    }
    splitTest->InvokeSplitTestEvents();
    // Checked right after the call, so a variant has to start its way in during
    // InvokeSplitTestEvents; a later start is turned away by BeginStart.
    if (!started_) {
        // A test that ran nothing (disabled, unknown, a variant without callbacks) would
        // leave the player on the loading scene for good.
        engine::Log::Warning(
            "PreloadController: the split test chose no way into the game scene; showing the "
            "loading screen");
        StartWithLoadingScreen();
    }
}

bool PreloadController::BeginStart(std::string_view how) {
    if (started_) {
        engine::Log::Warning("PreloadController: {} ignored, the game scene is already on its way",
                             how);
        return false;
    }
    started_ = true;
    return true;
}

void PreloadController::StartWithoutLoadingScreen() {
    if (!BeginStart("StartWithoutLoadingScreen")) {
        return;
    }
    if (FadeOut::instance) {
        engine::Destroy(FadeOut::instance->gameObject());
    }
    engine::LoadScene(gameSceneName);
}

void PreloadController::StartWithLoadingScreen() {
    if (!BeginStart("StartWithLoadingScreen")) {
        return;
    }
    StartSequence(LoadBehindScreen());
}

engine::Sequence PreloadController::LoadBehindScreen() {
    wait = 0.0f;
    KeepThroughLoad();
    const std::shared_ptr<engine::SceneLoadOperation> loading =
        engine::LoadSceneAsync(gameSceneName);
    op = loading;
    // Set before the first wait, so the scene cannot switch while the screen is still meant to be
    // up.
    loading->SetAllowSceneActivation(false);
    if (PreloadBar* bar = PreloadBar::instance.get()) {
        // The bar gets the same operation and the same minimum time as the loop below, so it fills
        // in step with the wait.
        bar->loadOp = loading;
        bar->minimumLoadTime = currentLoadTime;
    }
    // Both conditions must be met: a quick load still waits out currentLoadTime, and a slow one
    // goes past it. Progress stops short of complete while activation is held back, so waiting for
    // isDone() here would not end.
    while (loading->progress() < kReadyProgress || wait < currentLoadTime) {
        co_await waitForSeconds;
        wait += kPollSeconds;
    }
    loading->SetAllowSceneActivation(true);

    // Either exit waits for both its own time and isDone() before anything is destroyed. The
    // tweens get their time after the scene is in, while the fade runs alongside the switch.
    if (PlayAnimationsOnExit) {
        tween::Tweens::PlayBackwards(kLoadingScreenTweenId);
        while (!loading->isDone()) {
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(kExitAnimationSeconds);
    } else {
        if (FadeOut::instance) {
            FadeOut::instance->DoFadeOut(kExitFadeSeconds);
        }
        co_await engine::WaitForSeconds(kExitFadeSeconds);
        while (!loading->isDone()) {
            co_await engine::NextFrame();
        }
    }
    DestroyLoadingScreen();
}

void PreloadController::KeepThroughLoad() {
    // This object runs the sequence, which still has work to do after the old scene is gone.
    engine::DontDestroyOnLoad(RootOf(gameObject()));
    if (FadeOut::instance) {
        engine::DontDestroyOnLoad(RootOf(FadeOut::instance->gameObject()));
    }
}

void PreloadController::DestroyLoadingScreen() {
    if (FadeOut::instance) {
        engine::Destroy(FadeOut::instance->gameObject());
    }
    // Kept only to see the switch through: the game scene has no use for it.
    engine::Destroy(RootOf(gameObject()));
}

void PreloadController::BindSplitTest(SplitTest::SplitTestComponent& test) {
    splitTest = &test;
    test.testName = kSplitTestName;
    // Emptied first, so binding the same test again does not register its callbacks twice.
    test.eventNames.clear();
    test.events.clear();
    std::vector<std::string> variants{std::string(kWithLoadingScreen),
                                      std::string(kWithoutLoadingScreen)};
    if (test.settings) {
        if (const auto* known = test.settings->GetSplitTestByName(kSplitTestName)) {
            // The configured options replace the two defaults entirely. One that matches neither
            // name gets no callback, and if it is chosen, Start falls back to the loading screen.
            variants = known->GetEventOptions();
        }
    }
    // The callbacks belong to the test and may be called after this controller is gone, so they
    // hold a reference they can check instead of a bare this.
    const engine::Ref<PreloadController> self = this;
    for (const std::string& variant : variants) {
        engine::CallbackList<>& callbacks = test.AddVariant(variant);
        if (variant == kWithLoadingScreen) {
            callbacks.AddListener([self] {
                if (self) {
                    self->StartWithLoadingScreen();
                }
            });
        } else if (variant == kWithoutLoadingScreen) {
            callbacks.AddListener([self] {
                if (self) {
                    self->StartWithoutLoadingScreen();
                }
            });
        } else {
            engine::Log::Warning(
                "PreloadController: variant '{}' of the loading-screen test loads nothing",
                variant);
        }
    }
}

}  // namespace Kestrow::Framework::Interface
