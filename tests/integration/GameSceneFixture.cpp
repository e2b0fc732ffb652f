#include "tests/integration/GameSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/ui/MainMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/publisher/PublisherSdk.h"
#include "scenes/GameScene.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Level::BarGeometry;
using Level::Platform;

// The feet must be this far above a bar's top to let it pass (against rounding).
constexpr float kClearance = 0.05f;
constexpr float kCharacterRadius = 0.5f;
// Gives 241 samples, both ends included, so rise and fall are found to within 1/240 of the jump
// time.
constexpr int kCurveSamples = 240;
// A tap read in a frame starts the jump in that frame's update; tap on the frame whose
// start is nearest the plan.
constexpr float kTapSlackFrames = 1.5f;
constexpr std::string_view kEmptySceneName = "IntegrationTearDown";
constexpr glm::vec2 kScreenMiddle{540.0f, 960.0f};
// A test hears the end-of-run chain first and hands it on, so the scene's own links (the
// end screens, which do not hand on) still run after it.
constexpr std::int32_t kChainPriority = 0;

// Degrees short of rest at which a bar's edge reaches the character's body.
float HitLeadDegrees() {
    // Half the bar's width plus the body's radius, over the distance to the character, is the sine
    // of the contact angle; a ratio of 0.5 would mean 30 degrees. The ratio must not exceed 1, or
    // asin yields NaN.
    const float reach =
        (BarGeometry::kWidth / 2.0f + kCharacterRadius) / BarGeometry::kCharacterDistance;
    return std::asin(reach) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

GameSceneFixture::GameSceneFixture() {
    audio::Audio::Reset();
    Scenes::GameScene::Register(engine());
    LoadScene(kSeed);
}

// Loading an empty scene takes the game's objects down while the engine and the fixture still
// stand.
void GameSceneFixture::TearDown() {
    engine().RegisterScene(std::string(kEmptySceneName), [] {});
    engine().LoadScene(kEmptySceneName);
}

GameSceneFixture::~GameSceneFixture() {
    Gameplay::GameManager::SetNowForTests(std::nullopt);
}

void GameSceneFixture::LoadScene(std::uint64_t seed) {
    publisher::PublisherSdk::Reset();
    if (!cohort.empty()) {
        publisher::PublisherSdk::SetCohort(cohort);
    }
    engine::Random::InitState(seed);
    input_ = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
    engine().LoadScene(Scenes::GameScene::kName);
    // The play tests stand for a player who has played before: the data folder is fresh, but
    // a new player's guide (the held first bar) has tests of its own.
    if (Level::ChunksManager::instance) {
        Level::ChunksManager::instance->guideFirstRun = guideFirstRun;
    }
    Frame();
}

void GameSceneFixture::StartRun() {
    // As a player would: Retry on the result card when the end of a run has brought it up
    // (once it has come in and takes taps); otherwise Play on the main menu, which also closes
    // the menu; a scene without either starts the run on the run controller.
    engine::GameObject* card = engine().Find("Retry");
    engine::ui::Button* retry = card != nullptr && card->activeInHierarchy()
                                    ? card->GetComponent<engine::ui::Button>()
                                    : nullptr;
    if (retry != nullptr && RunUntil([retry] { return retry->IsInteractable(); })) {
        retry->Click();
        Frame();
        return;
    }
    UI::MainMenu* menu = UI::MainMenu::instance.get();
    engine::GameObject* play = menu != nullptr ? engine().Find("Play") : nullptr;
    engine::ui::Button* button =
        play != nullptr ? play->GetComponent<engine::ui::Button>() : nullptr;
    if (button != nullptr && button->IsInteractable()) {
        button->Click();
    } else {
        if (menu != nullptr && menu->isOpen) {
            menu->Close();
        }
        manager().GameStart();
    }
    Frame();
}

void GameSceneFixture::TapNow() {
    // The middle of the screen, where no control of the HUD or the menus sits during a run.
    input_->TapNextFrame(engine::ui::UiSystem::ReferenceToWindow(kScreenMiddle));
    Frame();
}

bool GameSceneFixture::ClickWhenReady(std::string_view name) {
    const auto ready = [&]() -> engine::ui::Button* {
        engine::GameObject* found = engine().Find(name);
        auto* button = found != nullptr ? found->GetComponent<engine::ui::Button>() : nullptr;
        return button != nullptr && button->IsInteractable() ? button : nullptr;
    };
    if (!RunUntil([&] { return ready() != nullptr; }, kMenuFrameBudget)) {
        return false;
    }
    ready()->Click();
    return true;
}

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame, and a limit of 2 allows three tests.
bool GameSceneFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        Frame();
    }
    return done();
}

bool GameSceneFixture::RunUntilEvent(std::string_view eventName, int maxFrames,
                                     bool inPriorityChain) {
    // Counting starts here, so an event sent before the call is missed and the wait runs on.
    const testsupport::EventCounter heard(
        eventName, inPriorityChain ? std::optional<std::int32_t>(kChainPriority) : std::nullopt,
        true);
    return RunUntil([&] { return heard.count() > 0; }, maxFrames);
}

Gameplay::Player& GameSceneFixture::player() const {
    return *Gameplay::Player::Instance;
}

Gameplay::GameManager& GameSceneFixture::manager() const {
    return *Gameplay::GameManager::instance;
}

Level::ChunksManager& GameSceneFixture::chunks() const {
    return *Level::ChunksManager::instance;
}

// Finds when the feet are high enough for a bar to pass: rise is the first such sample, fall the
// last. If samples 60 to 180 qualify in a jump of 0.8 seconds, rise is 0.2 and fall 0.6. A jump
// that never gets high enough leaves the window at its defaults.
GameSceneFixture::JumpWindow GameSceneFixture::MeasureJump() const {
    JumpWindow window;
    const Gameplay::Player& p = player();
    const float needed = BarGeometry::kThickness + kClearance;
    bool found = false;
    for (int i = 0; i <= kCurveSamples; ++i) {
        const float t = static_cast<float>(i) / kCurveSamples;
        if (p.jumpDelta * p.jumpAnimationCurve.Evaluate(t) >= needed) {
            if (!found) {
                window.rise = t * p.jumpTransitionTime;
                found = true;
            }
            window.fall = t * p.jumpTransitionTime;
        }
    }
    return window;
}

float GameSceneFixture::LandingDelay() const {
    return MeasureJump().fall;
}

// Returns the first match in the order of currentPlatforms: a bar still on its way, not a
// fireball, and no more than half a level below the character. Null when there is none.
Level::Platform* GameSceneFixture::NextBar() const {
    const float lowestThreat = player().transform().position().y - BarGeometry::kLevelHeight / 2.0f;
    for (const engine::Ref<engine::GameObject>& object : chunks().currentPlatforms) {
        Platform* platform = object ? object->GetComponent<Platform>() : nullptr;
        if (platform == nullptr || !platform->canMove || platform->IsDestinationReached() ||
            platform->isFireball || platform->transform().position().y < lowestThreat) {
            continue;
        }
        return platform;
    }
    return nullptr;
}

// A swinging bar needs the share of the start angle it has left, times its travel time. A waiting
// bar needs the rest of its delay plus the full travel: with 1 second left, timeMod 2 and travel
// 1, that is 1.5.
float GameSceneFixture::SecondsUntilRest(const Level::Platform& bar) {
    const float travel = bar._platformValues.TimeToTravel;
    if (bar.IsSwinging()) {
        const float left = std::abs(Platform::kRestAngle - bar.CurrentYaw());
        return std::clamp(left / Platform::kStartAngle, 0.0f, 1.0f) * travel;
    }
    // A timeMod of zero or less counts as 1, which avoids a division by zero.
    const float timeMod = bar.timeMod > 0.0f ? bar.timeMod : 1.0f;
    const float wait = bar._platformValues.DelayAfterLevelStart - bar.gameStartedTime - bar.timer;
    return std::max(0.0f, wait) / timeMod + travel;
}

// Gives the seconds until the tap, or -1 without a bar. Since -1 would pass as due, JumpNextBar
// checks NextBar first.
float GameSceneFixture::PlannedJumpStart() const {
    const Platform* platform = NextBar();
    if (platform == nullptr) {
        return -1.0f;
    }
    const JumpWindow window = MeasureJump();
    const float travel = platform->_platformValues.TimeToTravel;
    const float remaining = SecondsUntilRest(*platform);
    // The bar touches the body before it rests, earlier by the lead angle's share of the travel
    // time.
    const float hit = remaining - HitLeadDegrees() / Platform::kStartAngle * travel;
    // In the air from (start + rise) to (start + fall): the bar must arrive after the feet
    // are up and rest before they come down.
    const float earliest = remaining - window.fall;
    const float latest = hit - window.rise;
    // With remaining 1.0, hit 0.8, rise 0.2 and fall 0.6, the tap may come from 0.4 to 0.6, so 0.5
    // is chosen. If no time meets both limits, clearing the bar wins; an overdue plan becomes 0.
    return std::max(0.0f, earliest <= latest ? (earliest + latest) / 2.0f : latest);
}

bool GameSceneFixture::TapWhen(const std::function<float()>& secondsUntilTap) {
    const bool due = RunUntil([&] {
        if (!manager().gameStarted) {
            return false;
        }
        // The floor keeps the margin above zero when no time has passed yet.
        const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
        return secondsUntilTap() <= 0.5f * frame;
    });
    if (!due) {
        return false;
    }
    const int jumpsBefore = player().jumpCount;
    TapNow();
    // Succeeds only if the tap caused exactly one jump, so an ignored tap is reported as false.
    return player().jumpCount == jumpsBefore + 1;
}

bool GameSceneFixture::JumpNextBar() {
    const bool due = RunUntil([&] {
        if (!manager().gameStarted || NextBar() == nullptr) {
            return false;
        }
        const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
        // At 60 frames a second this taps once the plan is within 0.025 seconds.
        return PlannedJumpStart() <= kTapSlackFrames * frame;
    });
    if (!due) {
        return false;
    }
    const int jumpsBefore = player().jumpCount;
    TapNow();
    return player().jumpCount == jumpsBefore + 1;
}

bool GameSceneFixture::LandNextBar() {
    if (!JumpNextBar()) {
        return false;
    }
    const bool landed = RunUntil([&] {
        if (player().canJump()) {
            return true;
        }
        // Overwritten on each airborne frame, so it ends with the last jump time seen before
        // landing.
        lastAirTime = player().jumpTimer;
        return false;
    });
    // Being able to jump again is not enough: the run must still be going.
    return landed && manager().gameStarted;
}

int GameSceneFixture::PlayRunToDeath(int landings) {
    // Listens before the run starts, so no death is missed. After the last landing nothing taps
    // any more, and the run is left to end by itself.
    const testsupport::EventCounter deaths(Framework::Events::EventNames::OnDeath);
    StartRun();
    for (int i = 0; i < landings; ++i) {
        if (!LandNextBar()) {
            return -1;
        }
    }
    if (!RunUntil([&] { return deaths.count() > 0; })) {
        return -1;
    }
    return chunks().Score();
}

bool GameSceneFixture::RunUntilReset() {
    return RunUntilEvent(Framework::Events::EventNames::OnGameEnd, kFrameBudget, true);
}

}  // namespace Kestrow::Pelloran::Integration
