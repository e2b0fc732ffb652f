#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::SplitTest {
class SplitTestComponent;
}  // namespace Kestrow::Framework::SplitTest

namespace Kestrow::Framework::Interface {

// The loading scene's controller. At start it works out how long the loading screen stays
// up (longer on the very first launch), then lets the split test "LoadingScreen" choose how
// the game scene comes: behind the loading screen, its progress bar and the fade overlay
// (the control), or straight away.
//
// Behind the loading screen, the game scene loads in the background and switches in once it
// is ready and the screen has been up for `currentLoadTime`. The objects at the roots of the
// controller and of the fade overlay (FadeOut::instance) are kept through the switch, so the
// overlay fades out over the new scene; they are destroyed once it is done, so put the
// loading screen's visuals under them.
//
//     auto& test = root.AddComponent<SplitTest::SplitTestComponent>();
//     test.settings = SplitTest::SplitTestSettings::Load();
//     auto& controller = root.AddComponent<PreloadController>();
//     controller.BindSplitTest(test);
//
// Without a split test, or when the test runs neither operation, the loading screen shows.
class PreloadController : public engine::Component {
  public:
    static constexpr std::string_view kFirstLaunchKey = "PreloadControllerFirstLaunch";
    static constexpr std::string_view kSplitTestName = "LoadingScreen";
    static constexpr std::string_view kWithLoadingScreen = "WithLoadingScreen";
    static constexpr std::string_view kWithoutLoadingScreen = "WithoutLoadingScreen";
    // The id of the loading screen's exit tweens (played backwards to leave).
    static constexpr std::string_view kLoadingScreenTweenId = "LoadingScreen";
    // A load is ready to switch once its progress reaches this.
    static constexpr float kReadyProgress = engine::SceneLoadOperation::kReadyProgress;
    // Seconds between two looks at the load.
    static constexpr float kPollSeconds = 0.1f;
    // The fade and the pause of a screen that leaves without exit tweens.
    static constexpr float kExitFadeSeconds = 0.5f;
    // Seconds the exit tweens get before the overlay goes.
    static constexpr float kExitAnimationSeconds = 1.0f;

    void Start() override;

    void StartWithLoadingScreen();
    void StartWithoutLoadingScreen();

    // Points `test` at the loading-screen test and wires its variants to the two start
    // operations, in the order of the test's variants in its settings (the control first;
    // "WithLoadingScreen", "WithoutLoadingScreen" without settings). Set the test's settings
    // first.
    void BindSplitTest(SplitTest::SplitTestComponent& test);

    std::shared_ptr<engine::SceneLoadOperation> op;
    float minimumLoadTime = 3.0f;       // seconds, on later launches
    float firstStartupLoadTime = 3.0f;  // seconds, on the first launch
    float currentLoadTime = 0.0f;
    float loadState = 0.0f;     // the progress bar keeps its own
    float loadBarState = 0.0f;  // the progress bar keeps its own
    float wait = 0.0f;          // seconds the loading screen has been up
    bool PlayAnimationsOnExit = false;
    engine::WaitForSeconds waitForSeconds{kPollSeconds};
    bool firstLaunch = false;
    engine::Ref<SplitTest::SplitTestComponent> splitTest;
    std::string gameSceneName = "Game";

  private:
    // False (with a line) when the game scene is already on its way.
    bool BeginStart(std::string_view how);
    engine::Sequence LoadBehindScreen();
    void KeepThroughLoad();
    void DestroyLoadingScreen();

    bool started_ = false;
};

}  // namespace Kestrow::Framework::Interface
