#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace Kestrow::Pelloran::Scenes {

// The game scene: the run controller with the tower's spawner, the character, the camera,
// the ground, the theme, the statistics and the revive answer, each given its designer
// values from assets/. Until the window exists it carries nothing that draws.
class GameScene {
  public:
    static constexpr std::string_view kName = "Game";

    // Registers the scene with the engine under kName; LoadScene(kName) builds it.
    static void Register(engine::Engine& engine);

    // Builds the scene into the current engine (a scene builder; objects wake when it ends).
    // Throws engine::AssetError when a designer asset is malformed.
    static void Build();
};

}  // namespace Kestrow::Pelloran::Scenes
