/*
 * Brings the real game scene up for a test, drives it in whole frames and leaves an empty scene
 * behind. SetUp resets the shared services, installs a scripted input, loads the scene, collects
 * pointers to the menu parts and then plays until the entrances are over. Tests act through Tap,
 * which looks an element up by name and sends a press and a release at its centre. The collected
 * pointers belong to the loaded scene, so they are of use only between SetUp and TearDown.
 */
#include "tests/scenes/menus/MenuSceneFixture.h"

#include <memory>
#include <string>

#include "framework/interface/LoadingIndicatorController.h"
#include "framework/menu/MenuHighScore.h"
#include "game/level/ChunksManager.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ResultCard.h"
#include "platform/audio/Audio.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/NativeDialog.h"
#include "scenes/GameScene.h"

namespace Kestrow::Pelloran::Scenes::Menus {
namespace {

constexpr std::string_view kEmptySceneName = "MenusTearDown";
// A fixed seed gives every test the same random sequence, so a run's outcome does not vary from
// one execution to the next.
constexpr std::uint64_t kSeed = 7;

}  // namespace

void MenuSceneFixture::SetUp() {
    audio::Audio::Reset();
    publisher::PublisherSdk::Reset();
    services::NativeDialog::Reset();
    localization::LocalizationManager::Reset();
    // The language is read here, before BeforeLoad, so a derived fixture has to set it in its
    // constructor or before calling this SetUp; setting it in BeforeLoad comes too late.
    localization::LocalizationManager::Initialise(language.empty() ? std::string("en") : language);
    engine::Random::InitState(kSeed);
    // Ownership goes to the engine's input; input_ only points at the installed object so that Tap
    // and the tests can script it.
    input_ = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
    // Runs after the resets and the input are in place, so whatever it installs is not wiped by
    // them, and before the scene's objects exist.
    BeforeLoad();
    // The scene is loaded by name, so it has to be registered first.
    GameScene::Register(engine());
    engine().LoadScene(GameScene::kName);
    // The menus' tests play runs as a player who has played before: the data folder is fresh,
    // but a new player's guide (the held first bar) has tests of its own.
    if (Level::ChunksManager::instance) {
        Level::ChunksManager::instance->guideFirstRun = false;
    }
    // Looked up before any frame is played, while the menus may still be hidden; FindAnywhere does
    // not ask whether an element is shown.
    menus_ = FindMenus();
    Play(kSettleSeconds);
}

void MenuSceneFixture::TearDown() {
    services::NativeDialog::Reset();
    // Loading a scene whose builder makes nothing moves the engine off the game scene before
    // localization is reset, so the menus are not left as the current scene without their texts.
    engine().RegisterScene(std::string(kEmptySceneName), [] {});
    engine().LoadScene(kEmptySceneName);
    localization::LocalizationManager::Reset();
}

void MenuSceneFixture::Play(double seconds) {
    // The added 0.5 rounds to the nearest frame, where a bare cast would drop one whenever the
    // division lands just under a whole number. At 1/60 s a frame, 1.6 s is 96 frames and 0.25 s
    // is 15.
    Frames(static_cast<int>(seconds / kFrame + 0.5));
}

std::vector<engine::GameObject*> MenuSceneFixture::Descendants(engine::GameObject& root) {
    std::vector<engine::GameObject*> found{&root};
    // Indexed because the vector grows during the loop. Children are appended at the end, so the
    // list runs level by level: the root, its children, then their children.
    for (std::size_t at = 0; at < found.size(); ++at) {
        for (const auto& child : found[at]->children()) {
            found.push_back(child.get());
        }
    }
    return found;
}

engine::GameObject* MenuSceneFixture::FindAnywhere(std::string_view name) {
    for (const auto& root : engine::CurrentEngine().roots()) {
        for (engine::GameObject* object : Descendants(*root)) {
            // The RectTransform test lets the search pass over a manager with the same name and go
            // on to the control. Among several matches the first in root order wins, and within a
            // root the one nearest the top.
            if (object->name() == name &&
                object->GetComponent<engine::ui::RectTransform>() != nullptr) {
                return object;
            }
        }
    }
    return nullptr;
}

GameMenus MenuSceneFixture::FindMenus() {
    const auto component = [](std::string_view name) -> engine::GameObject& {
        engine::GameObject* found = FindAnywhere(name);
        // Streams the name into the failure, so a renamed element can be told from the others
        // looked up here.
        EXPECT_NE(found, nullptr) << name;
        return *found;
    };
    GameMenus found;
    found.canvas = engine::Find("Menus");
    found.mainMenu.menu = engine::FindObjectOfType<UI::MainMenu>(true);
    found.mainMenu.sound = component("Sound").GetComponent<engine::ui::Toggle>();
    found.mainMenu.comingSoon = component("ComingSoon").GetComponent<engine::ui::Text>();
    found.settings.menu = engine::FindObjectOfType<UI::MenuSettings>(true);
    // Read from the menu found on the line before, so the two have to stay in this order.
    found.settings.screen = found.settings.menu->menuScreen;
    found.settings.music = component("Music").GetComponent<engine::ui::Toggle>();
    found.levelSelect.menu = engine::FindObjectOfType<UI::LevelSelectMenu>(true);
    found.highScore.card = engine::FindObjectOfType<UI::ResultCard>(true);
    // The result card serves both as the card and as the high score menu: one object under two
    // fields, with the screen then taken from it.
    found.highScore.menu = found.highScore.card.get();
    found.highScore.screen = found.highScore.menu->menuScreen;
    found.highScore.heading = component("HighScoreText").GetComponent<engine::ui::Text>();
    found.highScore.value = component("HighScoreValue").GetComponent<engine::ui::Text>();
    found.highScore.best = component("ResultBest").GetComponent<engine::ui::Text>();
    found.highScore.streak = component("ResultStreak").GetComponent<engine::ui::Text>();
    // The row and the badge are kept as objects, not components, because tests ask whether they
    // are shown.
    found.highScore.earnedRow = &component("ResultEarnedRow");
    found.highScore.earned = component("ResultEarned").GetComponent<engine::ui::Text>();
    found.highScore.badge = &component("NewBest");
    found.highScore.confetti = component("Confetti").GetComponent<UI::ConfettiBurst>();
    found.highScore.retry = component("Retry").GetComponent<engine::ui::Button>();
    found.highScore.close = component("CloseHighScore").GetComponent<engine::ui::Button>();
    found.pause.menu = engine::FindObjectOfType<UI::PauseMenu>(true);
    found.loadingIndicator =
        engine::FindObjectOfType<Framework::Interface::LoadingIndicatorController>(true);
    return found;
}

bool MenuSceneFixture::Tap(std::string_view name) {
    engine::GameObject* object = FindAnywhere(name);
    // A hidden element is refused here, since a finger could not reach it and FindAnywhere returns
    // it all the same.
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    const auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    // Taken at the moment of the tap, so an element still sliding in is pressed where it is now.
    // True means the pointer was sent there, not that the element reacted: another one lying on
    // top may take the tap.
    const glm::vec2 at = engine::ui::UiSystem::WindowCenterOf(*rect);
    input_->PressPointer(at);
    // Press and release each get a frame of their own, so the UI sees the finger down before it
    // sees it up. A tap therefore moves the scene on by two frames.
    Frame();
    input_->ReleasePointer();
    Frame();
    return true;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
