#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::App {
namespace {

using Level::BarGeometry;
using Level::Platform;

// Where the bot's finger lands: the middle of the game's picture, away from any control,
// whatever the window's size.
glm::vec2 TapPoint() {
    const engine::render::Viewport& viewport = engine::render::Screen::viewport();
    return viewport.gameMin + viewport.gameSize * 0.5f;
}

// The feet must be this far above a bar's top to let it pass (a hair, against rounding).
constexpr float kClearance = 0.05f;
constexpr float kCharacterRadius = 0.5f;
constexpr int kCurveSamples = 240;

// A clumsy player (skill 0.0 … 1.0 scales these down to nothing): timing spread like a
// person's, a few hundredths of a second, and a reaction that comes a little late.
constexpr float kTimingSpread = 0.08f;   // real seconds, one standard deviation
constexpr float kReactionDelay = 0.06f;  // real seconds, at most

// How many degrees short of rest a bar's edge reaches the character's body.
float HitLeadDegrees() {
    const float reach =
        (BarGeometry::kWidth / 2.0f + kCharacterRadius) / BarGeometry::kCharacterDistance;
    return std::asin(reach) * 180.0f / std::numbers::pi_v<float>;
}

// Game seconds until `platform` ends the first half of its swing: a bar comes to rest there,
// a fireball is right across the character's place.
float SecondsUntilAcross(const Platform& platform) {
    const float travel = platform._platformValues.TimeToTravel;
    if (platform.IsSwinging()) {
        const float left = std::abs(Platform::kRestAngle - platform.CurrentYaw());
        return std::clamp(left / Platform::kStartAngle, 0.0f, 1.0f) * travel;
    }
    const float timeMod = platform.timeMod > 0.0f ? platform.timeMod : 1.0f;
    const float wait =
        platform._platformValues.DelayAfterLevelStart - platform.gameStartedTime - platform.timer;
    return std::max(0.0f, wait) / timeMod + travel;
}

// Nothing more to watch: a bar at rest or stopped, or a fireball gone after its sweep.
bool Settled(const Platform* platform) {
    return platform == nullptr || platform->IsDestinationReached() ||
           (platform->isFireball && !platform->gameObject().activeSelf());
}

// A fireball still to come across the character's place.
bool FireballOnItsWay(const Platform& platform) {
    return platform.isFireball && platform.canMove && !platform.secondRound &&
           platform.gameObject().activeSelf();
}

}  // namespace

Autoplay::Autoplay(double skill, std::uint64_t seed) : skill_(std::clamp(skill, 0.0, 1.0)) {
    random_.InitState(seed);
}

Autoplay::JumpWindow Autoplay::MeasureJump() {
    JumpWindow window;
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player == nullptr || player->jumpTransitionTime <= 0.0f) {
        return window;
    }
    const float needed = BarGeometry::kThickness + kClearance;
    for (int i = 0; i <= kCurveSamples; ++i) {
        const float t = static_cast<float>(i) / kCurveSamples;
        const float height = player->jumpDelta * player->jumpAnimationCurve.Evaluate(t);
        if (height >= needed) {
            if (!window.valid) {
                window.rise = t * player->jumpTransitionTime;
                window.valid = true;
            }
            window.fall = t * player->jumpTransitionTime;
        }
    }
    return window;
}

void Autoplay::RefreshPlatforms() {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    if (chunks == nullptr) {
        return;
    }
    const std::vector<engine::Ref<engine::GameObject>>& tower = chunks->currentPlatforms;
    // A tower that shrank or lost its first bar is another run's: mirror it afresh.
    if (tower.size() < platforms_.size() || (!platforms_.empty() && !platforms_.front())) {
        platforms_.clear();
        fireballs_.clear();
        firstUnsettled_ = 0;
        firstFireball_ = 0;
    }
    if (platforms_.capacity() < tower.capacity()) {
        // The tower reserves room for the run up front; so does the mirror, so that growing
        // with it does not touch the heap in play.
        platforms_.reserve(tower.capacity());
        fireballs_.reserve(tower.capacity());
    }
    for (std::size_t i = platforms_.size(); i < tower.size(); ++i) {
        const engine::Ref<engine::GameObject>& object = tower[i];
        Platform* platform = object ? object->GetComponent<Platform>() : nullptr;
        platforms_.emplace_back(platform);
        if (platform != nullptr && platform->isFireball) {
            fireballs_.push_back(i);
        }
    }
}

const Platform* Autoplay::PlatformAt(std::size_t place) const {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    if (chunks == nullptr || place >= chunks->currentPlatforms.size() ||
        !chunks->currentPlatforms[place]) {
        return nullptr;
    }
    return platforms_[place].get();
}

std::optional<float> Autoplay::PlanJumpStart(const JumpWindow& window, int& platformIndex) {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player == nullptr) {
        return std::nullopt;
    }
    RefreshPlatforms();
    // Only a bar at the character's level or above can hit it.
    const float lowestThreat = player->transform().position().y - BarGeometry::kLevelHeight / 2.0f;
    while (firstUnsettled_ < platforms_.size() && Settled(PlatformAt(firstUnsettled_))) {
        ++firstUnsettled_;
    }
    while (firstFireball_ < fireballs_.size() && fireballs_[firstFireball_] < firstUnsettled_) {
        ++firstFireball_;
    }
    for (std::size_t i = firstUnsettled_; i < platforms_.size(); ++i) {
        const Platform* platform = PlatformAt(i);
        if (platform == nullptr || !platform->canMove || platform->IsDestinationReached() ||
            platform->isFireball || platform->transform().position().y < lowestThreat) {
            continue;
        }
        const float travel = platform->_platformValues.TimeToTravel;
        const float remaining = SecondsUntilAcross(*platform);  // until the bar rests
        const float hit = remaining - HitLeadDegrees() / Platform::kStartAngle * travel;
        platformIndex = platform->idx;
        // In the air from (start + rise) to (start + fall): the bar must arrive after the
        // feet are up and rest before they come down.
        const float earliest = remaining - window.fall;
        const float latest = hit - window.rise;
        return earliest <= latest ? (earliest + latest) / 2.0f : latest;
    }
    return std::nullopt;
}

std::optional<float> Autoplay::PlanFireballHop(const JumpWindow& window, int& fireballIndex) const {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player == nullptr) {
        return std::nullopt;
    }
    const float lowestThreat = player->transform().position().y - BarGeometry::kLevelHeight / 2.0f;
    for (std::size_t f = firstFireball_; f < fireballs_.size(); ++f) {
        const Platform* platform = PlatformAt(fireballs_[f]);
        if (platform == nullptr || !FireballOnItsWay(*platform) ||
            platform->transform().position().y < lowestThreat) {
            continue;
        }
        fireballIndex = platform->idx;
        // Its body sweeps through the character's place symmetrically about the moment it is
        // right across: put that moment in the middle of the time the feet are clear.
        return SecondsUntilAcross(*platform) - (window.rise + window.fall) / 2.0f;
    }
    return std::nullopt;
}

float Autoplay::HumanError(int platformIndex) {
    if (platformIndex != erredFor_) {
        erredFor_ = platformIndex;
        const auto clumsiness = static_cast<float>(1.0 - skill_);
        // Box–Muller: a normal draw from two uniform ones.
        const float u1 = std::max(random_.value(), 1e-6f);
        const float u2 = random_.value();
        const float normal =
            std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * std::numbers::pi_v<float> * u2);
        error_ = clumsiness * (normal * kTimingSpread + random_.value() * kReactionDelay);
    }
    return error_;
}

void Autoplay::Collect(double /*realtimeSinceStartup*/, std::vector<engine::InputEvent>& out) {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager == nullptr || !manager->gameStarted) {
        // Bars are numbered and built afresh each run.
        tappedFor_ = -1;
        hoppedFor_ = -1;
        erredFor_ = -1;
        platforms_.clear();
        fireballs_.clear();
        firstUnsettled_ = 0;
        firstFireball_ = 0;
        jump_ = JumpWindow{};
        return;
    }
    if (skill_ <= 0.0) {
        return;
    }
    // The held bar asks for no plan, so it is answered even when the jump cannot be measured.
    if (TapHeldBar(out)) {
        return;
    }
    if (!jump_.valid) {
        // The character's jump is designer data: it holds for the whole run.
        jump_ = MeasureJump();
        if (!jump_.valid) {
            return;
        }
    }
    int platformIndex = -1;
    const std::optional<float> start = PlanJumpStart(jump_, platformIndex);
    int fireballIndex = -1;
    const std::optional<float> hop = PlanFireballHop(jump_, fireballIndex);
    const bool barNext = start.has_value() && platformIndex != tappedFor_;
    const bool fireballNext =
        hop.has_value() && fireballIndex != hoppedFor_ && (!barNext || *hop <= *start);
    if (!barNext && !fireballNext) {
        return;
    }
    const int forIndex = fireballNext ? fireballIndex : platformIndex;
    // A tap read this frame starts the jump at the next physics step, about one frame from
    // now; tap on the frame whose start is nearest the plan. The plan is in game seconds, the
    // error in real ones.
    const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
    const float late = HumanError(forIndex) * engine::Time::timeScale();
    if (*(fireballNext ? hop : start) + late > 1.5f * frame) {
        return;
    }
    // A jump starts only from where the character stands: a tap in the air is remembered
    // for a moment and made at the landing, which may be too late. Wait for the landing.
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player == nullptr || !player->canJump()) {
        return;
    }
    (fireballNext ? hoppedFor_ : tappedFor_) = forIndex;
    Tap(out);
}

bool Autoplay::TapHeldBar(std::vector<engine::InputEvent>& out) {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    if (chunks == nullptr || !chunks->IsHoldingFirstBar()) {
        return false;
    }
    // The held bar's timing says nothing of when it comes: it waits for the jump, and the
    // jump that releases it is the one it passes beneath. So the bot jumps as soon as it
    // stands, whatever it tapped before (an early jump comes down in front of the held bar).
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    if (player != nullptr && player->canJump()) {
        const Platform* held = chunks->NextBar();
        if (held != nullptr) {
            // Drawn though unused, so that every later bar gets the error the seed gives it
            // whether or not the run began with a held bar.
            HumanError(held->idx);
            tappedFor_ = held->idx;
        }
        Tap(out);
    }
    return true;
}

void Autoplay::Tap(std::vector<engine::InputEvent>& out) {
    ++taps_;
    const glm::vec2 at = TapPoint();
    out.push_back(engine::InputEvent::PointerDown(at));
    out.push_back(engine::InputEvent::PointerUp(at));
}

}  // namespace Kestrow::Pelloran::App
