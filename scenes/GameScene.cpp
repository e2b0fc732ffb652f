#include "scenes/GameScene.h"

#include "framework/events/EventSubscriber.h"
#include "framework/events/GameEventNames.h"
#include "framework/stats/StatManager.h"
#include "framework/stats/StatsData.h"
#include "game/audio/AudioControllerCustom.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "game/audio/AudioStatEventTrigger.h"
#include "game/audio/AudioVolumizer.h"
#include "game/gameplay/BlobShadow.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/ContactShadows.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/NearMissCue.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelManager.h"
#include "game/themes/ThemeBuilder.h"
#include "game/themes/ThemeSettings.h"
#include "game/ui/CharacterUnlockStarter.h"
#include "game/ui/EndGameEvent.h"
#include "modules/revive/ReviveManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/AnalyticsTracking.h"
#include "scenes/CharacterModel.h"
#include "scenes/EconomySetup.h"
#include "scenes/FirstJumpHintLayout.h"
#include "scenes/Hud.h"
#include "scenes/LevelProgressLayout.h"
#include "scenes/RunEffects.h"
#include "scenes/ScoreMarkers.h"
#include "scenes/menus/GameMenus.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Level::BarGeometry;

// The character: a capsule one bar thick, standing on the ground with its centre one level
// up, where the bars swing in (the bar geometry explains the numbers).
constexpr float kCharacterRadius = 0.5f;
constexpr float kCharacterHeight = 1.0f;
constexpr glm::vec3 kCharacterStart{0.0f, BarGeometry::kLevelHeight,
                                    -BarGeometry::kCharacterDistance};

// The ground block under the character: its top is the floor of the first level, and it is
// small enough that the first bar's swing passes over it.
constexpr glm::vec3 kGroundSize{4.0f, 2.0f, 4.0f};
constexpr glm::vec3 kGroundCentre{0.0f, -0.5f, -BarGeometry::kCharacterDistance};
constexpr float kGroundCorner = 0.25f;
constexpr int kGroundCornerSegments = 3;

// Behind the character and a little above it, looking along +z at the tower.
constexpr glm::vec3 kCameraStart{0.0f, 4.0f, -21.5f};

engine::GameObject& BuildCharacter(const RunEffects& effects) {
    engine::GameObject& character = engine::CreateGameObject("Character");
    character.transform().SetPosition(kCharacterStart);
    auto& capsule = character.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(kCharacterRadius);
    capsule.SetHeight(kCharacterHeight);
    character.AddComponent<engine::Rigidbody>();
    auto& player = character.AddComponent<Gameplay::Player>();
    player.LoadDesignerValues("player.json");
    player.eyes = BuildCharacterModel(character);
    for (Gameplay::PerfectJumpSequence& stage : player.PerfectJumpSequences) {
        stage.newAnimation = effects.perfectBurst;
    }
    player.PerfectJumpBonusText = effects.bonusText;
    player.FeverModeEffect = effects.feverAura;
    character.AddComponent<Gameplay::BlobShadow>().groundTop =
        kGroundCentre.y + kGroundSize.y * 0.5f;
    character.AddComponent<Gameplay::NearMissCue>();
    return character;
}

// A soft sun from above, on the left and a little behind the camera, so the top, the near
// side and the end of every bar each get their own shade.
constexpr glm::vec3 kSunAngles{52.0f, 35.0f, 0.0f};
constexpr glm::vec4 kSunColor{1.0f, 0.96f, 0.90f, 1.0f};
constexpr float kSunIntensity = 0.55f;

void BuildLight() {
    engine::GameObject& sun = engine::CreateGameObject("Sun");
    sun.transform().SetEulerAngles(kSunAngles);
    auto& light = sun.AddComponent<engine::render::Light>();
    light.color = kSunColor;
    light.intensity = kSunIntensity;
}

// Sound and touch: the music under the run (it comes up when a run starts and settles when
// it ends) and the vibration switch, on, with the platform's haptics (a gamepad's rumble).
void BuildAudioAndHaptics() {
    engine::GameObject& sound = engine::CreateGameObject("Audio");
    // The music and effects switches (their state is saved), the global mute and the sound of
    // currency won or spent.
    sound.AddComponent<Audio::AudioMixerGroupSettingsManager>();
    for (const char* group : {"Music", "SFX"}) {
        sound.AddComponent<Audio::AudioMixerGroupSettings>().mixerGroup = group;
    }
    sound.AddComponent<Audio::AudioVolumizer>();
    sound.AddComponent<Audio::AudioStatEventTrigger>();
    auto& music = sound.AddComponent<Audio::AudioControllerCustom>();
    auto& up = sound.AddComponent<Framework::Events::EventSubscriber>();
    up.eventName = std::string(Framework::Events::EventNames::OnGameStart);
    up.onEvent.emplace_back([&music] { music.SlideVolume(music.lowMusicLevel, music.maxLevel); });
    auto& down = sound.AddComponent<Framework::Events::EventSubscriber>();
    down.eventName = std::string(Framework::Events::EventNames::OnGameEnd);
    down.onEvent.emplace_back([&music] { music.SlideVolume(music.maxLevel, music.lowMusicLevel); });
    auto& vibration =
        engine::CreateGameObject("Vibration").AddComponent<Haptics::VibrationManager>();
    vibration.useAndroidVibrationForTesting = true;
}

// The pedestal's material: the theme gives it its colour.
std::shared_ptr<engine::render::Material> BuildGround() {
    // The run controller tells a landing on the ground from one on a bar by this name.
    engine::GameObject& ground = engine::CreateGameObject("Environment");
    ground.transform().SetPosition(kGroundCentre);
    ground.AddComponent<engine::BoxCollider>().SetSize(kGroundSize);
    auto& look = ground.AddComponent<engine::render::MeshRenderer>();
    look.SetMesh(
        engine::render::MeshBuilder::RoundedBox(kGroundSize, kGroundCorner, kGroundCornerSegments));
    auto stone = std::make_shared<engine::render::Material>(
        std::string(engine::render::Material::kStandard));
    look.SetSharedMaterial(stone);
    return stone;
}

}  // namespace

void GameScene::Register(engine::Engine& engine) {
    engine.RegisterScene(std::string(kName), [] { Build(); });
}

void GameScene::Build() {
    engine::Engine& engine = *engine::Engine::Current();
    if (engine::PhysicsWorld::Current() == nullptr) {
        engine::PhysicsWorld::Install(engine);
    }

    auto& stats = engine::CreateGameObject("Stats").AddComponent<Framework::Stats::StatManager>();
    stats.statsData = Framework::Stats::StatsData::Load("stats.json");
    engine::CreateGameObject("Revive").AddComponent<Module::Revive::ReviveManager>();
    AnalyticsTracking::Build();

    BuildAudioAndHaptics();
    const std::shared_ptr<engine::render::Material> pedestal = BuildGround();
    BuildLight();
    const Hud hud = Hud::Build();
    const engine::Ref<Level::LevelingManager> leveling = LevelProgressLayout::Build();
    FirstJumpHintLayout::Build();
    const RunEffects effects = RunEffects::Register(engine);
    engine::GameObject& character = BuildCharacter(effects);
    ScoreMarkers::Build(effects.fireworks, leveling.get());

    auto& themes = engine::CreateGameObject("Themes").AddComponent<Themes::ThemeBuilder>();
    themes.themes = Themes::ThemeSettings::Load(engine, "themes.json");
    themes.scoreCounter = hud.score;
    themes.pedestalMaterial = pedestal;

    auto& levels = engine::CreateGameObject("LevelManager").AddComponent<Level::LevelManager>();
    levels.levelSettings = Level::LevelSettings::Load(engine, "levels.json");

    // The menus frame every run: the score shows only while one is played.
    Menus::GameMenusInputs menuInputs;
    if (hud.score) {
        menuInputs.inRunPieces.emplace_back(&hud.score->gameObject());
    }
    Menus::BuildGameMenus(menuInputs);
    // The end-of-run chain "OnGameEnd", in the order its links are called (ascending
    // priority; equals in the order they started):
    //   0. the program's run counter, when the program plays or counts runs: it only looks;
    //   1. the result card (the menus' high-score screen): after an endless run it shows the
    //      score, the best, "new highscore" when the run beat it, and Retry, which ends the
    //      chain there and starts the next run; Menu hands on. It is one card rather than a
    //      high-score screen followed by a result card so that Retry is one tap after a new
    //      best as after any run. A preset level or a run given up passes through unseen.
    //   2. the character unlock, which with nothing to unlock hands on;
    //   2. the end screen, which brings the main menu or the level select back (and offers
    //      the rating) and ends the chain.
    // A challenge end screen (priority 1, with challenges on) starts after the menus and so
    // follows the card; Retry would skip it, so whoever brings challenges in must decide
    // whether the card shows a completed challenge itself.
    engine::GameObject& endOfRun = engine::CreateGameObject("EndOfRun");
    endOfRun.AddComponent<UI::CharacterUnlockStarter>().handsOnWhenNothingToUnlock = true;
    endOfRun.AddComponent<UI::EndGameEvent>();

    engine::GameObject& run = engine::CreateGameObject("GameManager");
    run.AddComponent<Gameplay::RunScore>();
    run.AddComponent<Gameplay::DailyTower>();
    auto& spawner = run.AddComponent<Level::ChunksManager>();
    spawner.LoadDesignerValues("spawner.json");
    auto& manager = run.AddComponent<Gameplay::GameManager>();
    manager.LoadDesignerValues("run.json");
    manager.playerGO = &character;
    manager.fireworks = effects.fireworks;
    EconomySetup::Build(engine, manager);
    run.AddComponent<Gameplay::ContactShadows>();

    // The camera reads the character's place when it starts, so it comes after it.
    engine::GameObject& camera = engine::CreateGameObject("Main Camera");
    camera.transform().SetPosition(kCameraStart);
    camera.AddComponent<engine::render::Camera>();
    camera.AddComponent<Gameplay::CameraFollow>().LoadDesignerValues("camera.json");
}

}  // namespace Kestrow::Pelloran::Scenes
