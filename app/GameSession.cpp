#include "app/GameSession.h"

#include <memory>

#include "app/Autoplay.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Input.h"
#include "scenes/GameScene.h"

namespace Kestrow::Pelloran::App {

const RunDriver* LoadGameSession(engine::Engine& engine, const Options& options, std::uint64_t seed,
                                 RunDriver::StartMode mode, std::string& error) {
    Scenes::GameScene::Register(engine);
    try {
        engine.LoadScene(Scenes::GameScene::kName);
    } catch (const engine::AssetError& failure) {
        error = failure.what();
        return nullptr;
    }
    if (options.autoplaySkill) {
        engine::Input::SetSource(std::make_unique<Autoplay>(*options.autoplaySkill, seed));
    }
    engine::GameObject& session = engine.CreateGameObject("Session");
    engine.DontDestroyOnLoad(session);
    return &session.AddComponent<RunDriver>(options.runs, mode);
}

}  // namespace Kestrow::Pelloran::App
