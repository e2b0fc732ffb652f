#include "game/gameplay/CharacterAnimator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/gameplay/CharacterFace.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/Player.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// The body is a ball of this radius standing on its lowest point: a breath scales it about its
// centre, so the pose moves up by what it gains and the feet stay on the bar.
constexpr float kBodyRadius = 0.5f;
// Any fixed seed; the glances only need to look unplanned.
constexpr std::uint32_t kGlanceSeed = 0x91a4'ce5dU;
// A glance turns in and out over this share of its length each, and holds between.
constexpr float kGlanceTurnShare = 0.2f;
// A glance also tips the head a little towards the side it looks, by this share of its turn.
constexpr float kGlanceTilt = 0.35f;
// The first glance waits: the character looks at the player first.
constexpr float kFirstGlanceShare = 0.6f;
// In the air the body leans back a little so the face looks up at the bar it clears (degrees).
constexpr float kJumpLeanDegrees = -10.0f;
// The celebration's feet kick in turn, this far up (metres) at the top of each hop.
constexpr float kHopKick = 0.06f;
constexpr float kTwoPi = glm::two_pi<float>();
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kAcross{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kTowardsCamera{0.0f, 0.0f, 1.0f};

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::optional<CharacterAnimator::State> CharacterAnimator::StateNamed(std::string_view name) {
    if (name == "Idle") {
        return State::Idle;
    }
    if (name == "Jump") {
        return State::Jump;
    }
    if (name == "Celebration") {
        return State::Celebration;
    }
    return std::nullopt;
}

void CharacterAnimator::LoadDesignerValues(std::string_view assetPath) {
    // Real seconds of a breath or a glance: faster than 0.2 s it twitches.
    constexpr engine::Range<float> kSlow{0.2f, 60.0f};
    // Shares of the height a breath takes: past a fifth the body pumps.
    constexpr engine::Range<float> kBreath{0.0f, 0.2f};
    // Degrees of a glance or a sway: past 60 the face leaves the camera.
    constexpr engine::Range<float> kTurn{0.0f, 60.0f};
    // Metres of a tuck or a hop: past 2 the character leaves the view.
    constexpr engine::Range<float> kLift{0.0f, 2.0f};
    // Seconds of a tuck or a hop.
    constexpr engine::Range<float> kQuick{0.02f, 5.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        if (!asset.Has("animator")) {
            return;
        }
        const engine::DesignerAsset values = asset.Object("animator");
        ReadDesignerField(values, "breathSeconds", breathSeconds, kSlow);
        ReadDesignerField(values, "breathShare", breathShare, kBreath);
        ReadDesignerField(values, "glanceGapMin", glanceGapMin, kSlow);
        ReadDesignerField(values, "glanceGapMax", glanceGapMax, kSlow);
        ReadDesignerField(values, "glanceSeconds", glanceSeconds, kSlow);
        ReadDesignerField(values, "glanceDegrees", glanceDegrees, kTurn);
        ReadDesignerField(values, "tuckLift", tuckLift, kLift);
        ReadDesignerField(values, "tuckSeconds", tuckSeconds, kQuick);
        ReadDesignerField(values, "hopHeight", hopHeight, kLift);
        ReadDesignerField(values, "hopSeconds", hopSeconds, kQuick);
        ReadDesignerField(values, "swayDegrees", swayDegrees, kTurn);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("The character's animator keeps its defaults: {}", error.what());
    }
    if (glanceGapMax < glanceGapMin) {
        engine::Log::Warning(
            "animator: glanceGapMax {} is below glanceGapMin {}; both are the minimum",
            glanceGapMax, glanceGapMin);
        glanceGapMax = glanceGapMin;
    }
}

void CharacterAnimator::Start() {
    glances_.InitState(kGlanceSeed);
    untilGlance_ = glances_.Range(glanceGapMin, glanceGapMax) * kFirstGlanceShare;
    for (std::size_t i = 0; i < feet.size(); ++i) {
        if (feet[i]) {
            feetRest_[i] = feet[i]->transform().localPosition();
        }
    }
    player_ = gameObject().GetComponentInParent<Player>(true);
}

void CharacterAnimator::Play(State state) {
    state_ = state;
    elapsed_ = 0.0f;
    glanceElapsed_ = -1.0f;
    if (CharacterFace* look = face.get()) {
        if (state == State::Celebration) {
            look->Show(CharacterFace::Mood::Cheer, CharacterFace::kHeld);
        } else if (state == State::Idle) {
            look->Show(CharacterFace::Mood::Content, CharacterFace::kHeld);
        }
    }
}

bool CharacterAnimator::Play(std::string_view stateName) {
    const std::optional<State> state = StateNamed(stateName);
    if (state) {
        Play(*state);
    }
    return state.has_value();
}

void CharacterAnimator::Update() {
    // The jump is the player's; the animator follows it in and out of the air, unless a
    // celebration is on.
    const Player* player = player_.get();
    const bool airborne = player != nullptr && player->jumpTimer > 0.0f;
    if (state_ == State::Idle && airborne) {
        // A glance cut short by a jump starts afresh later instead of snapping back in.
        state_ = State::Jump;
        elapsed_ = 0.0f;
        glanceElapsed_ = -1.0f;
        untilGlance_ = std::max(untilGlance_, glanceGapMin);
    } else if (state_ == State::Jump && !airborne) {
        state_ = State::Idle;
        elapsed_ = 0.0f;
    }
    Pose(engine::Time::unscaledDeltaTime(), engine::Time::deltaTime());
}

void CharacterAnimator::Pose(float realSeconds, float gameSeconds) {
    breath_ = std::fmod(breath_ + realSeconds, breathSeconds);
    float lift = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    float pitch = 0.0f;
    float breath = 0.0f;
    float feetLift = 0.0f;
    float kick = 0.0f;
    // The tuck comes in and goes out at the same pace, so a landing does not snap the feet
    // and the lean back.
    const float tuckStep = gameSeconds / tuckSeconds;
    tuck_ =
        state_ == State::Jump ? std::min(tuck_ + tuckStep, 1.0f) : std::max(tuck_ - tuckStep, 0.0f);
    feetLift = tuckLift * SmoothStep(tuck_);
    pitch = kJumpLeanDegrees * SmoothStep(tuck_);
    switch (state_) {
        case State::Idle:
            elapsed_ += realSeconds;
            breath = breathShare * std::sin(kTwoPi * breath_ / breathSeconds);
            yaw = Glance(realSeconds);
            roll = -yaw * kGlanceTilt;
            break;
        case State::Jump:
            elapsed_ += gameSeconds;
            break;
        case State::Celebration: {
            elapsed_ += realSeconds;
            const float hops = elapsed_ / hopSeconds;
            const float arc = std::sin(glm::pi<float>() * (hops - std::floor(hops)));
            lift = hopHeight * arc;
            // One sway to each side every two hops, and the feet kick in turn.
            roll = swayDegrees * std::sin(glm::pi<float>() * hops);
            kick = kHopKick * arc * (static_cast<int>(hops) % 2 == 0 ? 1.0f : -1.0f);
            breath = breathShare * std::sin(kTwoPi * breath_ / breathSeconds);
            break;
        }
    }
    const float height = 1.0f + breath;
    const float girth = 1.0f / std::sqrt(height);
    transform().SetLocalScale({girth, height, girth});
    transform().SetLocalPosition({0.0f, kBodyRadius * (height - 1.0f) + lift, 0.0f});
    transform().SetLocalRotation(glm::angleAxis(glm::radians(yaw), kUp) *
                                 glm::angleAxis(glm::radians(roll), kTowardsCamera) *
                                 glm::angleAxis(glm::radians(pitch), kAcross));
    PlaceFeet(feetLift, kick);
}

float CharacterAnimator::Glance(float realSeconds) {
    if (glanceElapsed_ < 0.0f) {
        untilGlance_ -= realSeconds;
        if (untilGlance_ > 0.0f) {
            return 0.0f;
        }
        glanceElapsed_ = 0.0f;
        glanceSide_ = glances_.value() < 0.5f ? -1.0f : 1.0f;
    }
    glanceElapsed_ += realSeconds;
    const float t = glanceElapsed_ / glanceSeconds;
    if (t >= 1.0f) {
        glanceElapsed_ = -1.0f;
        untilGlance_ = glances_.Range(glanceGapMin, glanceGapMax);
        return 0.0f;
    }
    const float turn =
        std::min(SmoothStep(t / kGlanceTurnShare), SmoothStep((1.0f - t) / kGlanceTurnShare));
    return glanceSide_ * glanceDegrees * turn;
}

void CharacterAnimator::PlaceFeet(float lift, float kick) {
    for (std::size_t i = 0; i < feet.size(); ++i) {
        if (engine::GameObject* foot = feet[i].get()) {
            const float side = i == 0 ? kick : -kick;
            foot->transform().SetLocalPosition(feetRest_[i] +
                                               glm::vec3(0.0f, lift + std::max(side, 0.0f), 0.0f));
        }
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
