#pragma once

#include <string_view>

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Interface {
class FadeOut;
class PreloadBar;
class PreloadController;
}  // namespace Kestrow::Framework::Interface

namespace Kestrow::Framework::SplitTest {
class SplitTestComponent;
}  // namespace Kestrow::Framework::SplitTest

namespace Kestrow::Pelloran::Scenes {

// The scene the game opens on: the title over a dusk ground, a progress bar and "Loading",
// while the game scene loads behind it (or straight into the game, as the split test
// "LoadingScreen" decides). The whole screen sits under one root that the loading
// controller keeps through the switch: its ground is the fade overlay, and everything drawn
// over the ground fades with it, so the game scene comes up from under the whole screen.
class LoadingScene {
  public:
    static constexpr std::string_view kName = "Loading";

    // What Build made (for tests and tools).
    struct Screen {
        engine::Ref<engine::GameObject> root;
        engine::Ref<Framework::Interface::PreloadController> controller;
        engine::Ref<Framework::SplitTest::SplitTestComponent> splitTest;
        engine::Ref<Framework::Interface::FadeOut> fade;
        engine::Ref<Framework::Interface::PreloadBar> preloadBar;
        engine::Ref<engine::ui::Slider> bar;
        engine::Ref<engine::ui::Text> title;
        engine::Ref<engine::ui::Text> loading;
    };

    // The designer data of the screen's timing.
    static constexpr std::string_view kAssetPath = "loading.json";

    // Seconds the screen stays up at the least, on the first launch and on later ones.
    struct Timing {
        float firstStartupLoadTime;
        float minimumLoadTime;
    };
    // From kAssetPath; a file or field that cannot be used is logged and the defaults (what
    // the screen's animation needs) are kept: a loading screen's length never stops the game.
    static Timing LoadTiming();

    // Registers the scene with the engine under kName; LoadScene(kName) builds it.
    static void Register(engine::Engine& engine);

    // Builds the scene into the current engine (a scene builder; objects wake when it ends).
    static Screen Build();
};

}  // namespace Kestrow::Pelloran::Scenes
