/*
 * Sets up a session on an engine in a fixed order: language and scene registration, the first
 * scene, then the objects that drive, measure and script the play. The one false return is a scene
 * load that throws AssetError, and it comes before anything is written to the Session.
 */
#include "app/GameSession.h"

#include <chrono>
#include <memory>

#include "app/Autoplay.h"
#include "game/gameplay/DailyTower.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/localization/LocalizationManager.h"
#include "scenes/FpsOverlay.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"

namespace Kestrow::Pelloran::App {

bool LoadGameSession(engine::Engine& engine, const Options& options, std::uint64_t seed,
                     RunDriver::StartMode mode, Session& out, std::string& error) {
    localization::LocalizationManager::Initialise(options.language);
    // Both scenes are registered whichever one starts, because LoadScene finds them by name.
    Scenes::LoadingScene::Register(engine);
    Scenes::GameScene::Register(engine);
    const bool fromTheStart = mode == RunDriver::StartMode::ByMenus;
    try {
        engine.LoadScene(fromTheStart ? Scenes::LoadingScene::kName : Scenes::GameScene::kName);
    } catch (const engine::AssetError& failure) {
        error = failure.what();
        return false;
    }
    if (options.autoplaySkill) {
        engine::Input::SetSource(std::make_unique<Autoplay>(*options.autoplaySkill, seed));
    }
    // The Session gets plain pointers to components on this object, so they are valid only while
    // it lives.
    engine::GameObject& session = engine.CreateGameObject("Session");
    engine.DontDestroyOnLoad(session);
    Gameplay::DailyTower::SetDate(options.daily);
    out.driver = &session.AddComponent<RunDriver>(
        options.runs, mode, options.daily ? RunDriver::kDailyButton : RunDriver::kPlayButton);
    const bool windowed = !options.headless && !options.screenshot;
    // A headless run without --fps builds no overlay, so out.fps stays empty and the block below
    // is skipped.
    if (windowed || options.fps) {
        out.fps = Scenes::FpsOverlay::Build(options.fps);
    }
    if (options.headless && out.fps) {
        // The headless clock is simulated, always a steady 60 frames a second: the wall
        // clock says how fast the game really goes.
        out.fps->clock = [] {
            // The steady clock's starting point is arbitrary, so only the difference between two
            // readings means anything.
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        out.fps->onSample = [](const std::string& figure) { engine::Log::Info("FPS: {}", figure); };
    }
    if (options.script) {
        // Installed before the player is added, since the player takes a reference to this very
        // source to feed its steps into.
        auto& input = engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        out.script =
            &session.AddComponent<engine::input::InputScriptPlayer>(options.scriptSteps, input);
    }
    return true;
}

}  // namespace Kestrow::Pelloran::App
