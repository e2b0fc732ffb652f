#include "game/gameplay/CharacterSquash.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/Player.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// The body is a ball of this radius standing on its lowest point: scaling it about its centre
// would lift its feet off the bar, so it is moved down by what it loses.
constexpr float kBodyRadius = 0.5f;
// Turns of the spring while it settles: one and a half wobbles.
constexpr float kWobbles = 1.5f;

}  // namespace

void CharacterSquash::LoadDesignerValues(std::string_view assetPath) {
    // Shares of the height: past 0.6 the body folds flat or becomes a pole.
    constexpr engine::Range<float> kShare{0.0f, 0.6f};
    // Game seconds of a spring back: longer than a jump and the next one starts mid-wobble.
    constexpr engine::Range<float> kSpring{0.02f, 2.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        if (!asset.Has("squash")) {
            return;
        }
        const engine::DesignerAsset values = asset.Object("squash");
        ReadDesignerField(values, "stretch", stretch, kShare);
        ReadDesignerField(values, "squash", squash, kShare);
        ReadDesignerField(values, "perfectSquash", perfectSquash, kShare);
        ReadDesignerField(values, "stretchSeconds", stretchSeconds, kSpring);
        ReadDesignerField(values, "squashSeconds", squashSeconds, kSpring);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("The squash keeps its defaults: {}", error.what());
    }
}

void CharacterSquash::Start() {
    perfectHeard_ = Framework::Events::EventSubscription::Subscribe(
        Framework::Events::EventNames::OnPerfectJump,
        Framework::Events::NotifyEvent::Bind<&CharacterSquash::OnPerfectJump>(*this));
}

void CharacterSquash::OnPerfectJump(const void* /*sender*/,
                                    const Framework::Events::GameEventArgs& /*args*/) {
    perfectLanding_ = true;
}

void CharacterSquash::Update() {
    const Player* player = Player::Instance.get();
    const bool jumping = player != nullptr && player->jumpTimer > 0.0f;
    if (jumping != wasJumping_) {
        const bool landed = !jumping && player != nullptr && player->canUpdate;
        if (jumping || landed) {
            pulse_ = jumping ? stretch : -(perfectLanding_ ? perfectSquash : squash);
            length_ = jumping ? stretchSeconds : squashSeconds;
            elapsed_ = 0.0f;
        }
        wasJumping_ = jumping;
    }
    if (!jumping) {
        perfectLanding_ = false;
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
