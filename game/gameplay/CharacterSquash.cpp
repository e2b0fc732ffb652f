#include "game/gameplay/CharacterSquash.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// The body is a ball of this radius standing on its lowest point: scaling it about its centre
// would lift its feet off the bar, so it is moved down by what it loses.
constexpr float kBodyRadius = 0.5f;
// Turns of the spring while it settles: one and a half wobbles.
constexpr float kWobbles = 1.5f;

}  // namespace

void CharacterSquash::Update() {
    const Player* player = Player::Instance.get();
    const bool jumping = player != nullptr && player->jumpTimer > 0.0f;
    if (jumping != wasJumping_) {
        const bool landed = !jumping && player != nullptr && player->canUpdate;
        if (jumping || landed) {
            pulse_ = jumping ? stretch : -squash;
            length_ = jumping ? stretchSeconds : squashSeconds;
            elapsed_ = 0.0f;
        }
        wasJumping_ = jumping;
    }
    if (length_ <= 0.0f) {
        return;
    }
    elapsed_ += engine::Time::deltaTime();
    const float t = elapsed_ / length_;
    if (t >= 1.0f) {
        length_ = 0.0f;
        Apply(0.0f);
        return;
    }
    // A damped spring: full at the start, gone at the end.
    const float settle = (1.0f - t) * (1.0f - t);
    Apply(pulse_ * settle * std::cos(t * kWobbles * glm::pi<float>()));
}

void CharacterSquash::Apply(float heightShare) {
    const float height = 1.0f + heightShare;
    // The volume stays: what the body gains in height it loses in girth.
    const float girth = 1.0f / std::sqrt(height);
    transform().SetLocalScale({girth, height, girth});
    transform().SetLocalPosition({0.0f, kBodyRadius * (height - 1.0f), 0.0f});
}

}  // namespace Kestrow::Pelloran::Gameplay
