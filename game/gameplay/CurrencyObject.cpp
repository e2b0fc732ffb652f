#include "game/gameplay/CurrencyObject.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/SelfDestruct.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

bool RunGoingOn() {
    return GameManager::instance && GameManager::instance->gameStarted;
}

// Seconds of glint period per metre of height, so that pickups one above the other flare in
// turn rather than all at once (a random phase would take a draw from the run's stream).
constexpr float kGlintStagger = 0.37f;

// The "+1" rises beside the coin rather than from it: a pickup is taken at the top of a jump,
// where the perfect landing's "+N" rises over the character's head.
constexpr glm::vec3 kTextBeside{1.0f, 0.0f, 0.0f};
constexpr std::string_view kPickupText = "+1";

}  // namespace

void CurrencyObject::Awake() {
    phase_ =
        std::fmod(std::abs(transform().position().y) * kGlintStagger, std::max(glintPeriod, 1e-3f));
}

void CurrencyObject::Update() {
    Player* player = Player::Instance.get();
    if (RunGoingOn() && player != nullptr) {
        const float reach = Level::ChunksManager::instance
                                ? Level::ChunksManager::instance->disableRenderingAbovePlayerY
                                : 0.0f;
        const float height = transform().position().y;
        const float feet = player->transform().position().y;
        wasVisible = visible;
        visible = height < feet + reach;
        if (visible != wasVisible && player->canUpdate) {
            for (std::size_t i = 0; i < transform().childCount(); ++i) {
                transform().GetChild(i)->gameObject().SetActive(visible);
            }
        }
        // The character never comes down the tower again in a run (a revive puts it back on
        // its own bar), and the bar is reused or removed with the run.
        if (height < feet - kLeftBehind) {
            leftBehind_ = true;
            SetSleeping(true);
            return;
        }
    }
    if (visible) {
        Animate();
        return;
    }
    // Hidden: nothing moves until the character comes near, and the bar under it says when
    // by waking.
    const Level::Platform* bar =
        transform().parent() != nullptr
            ? transform().parent()->gameObject().GetComponent<Level::Platform>()
            : nullptr;
    if (bar != nullptr && bar->sleeping()) {
        SetSleeping(true);
    }
}

void CurrencyObject::WakeWithBar() {
    if (!leftBehind_) {
        SetSleeping(false);
    }
}

void CurrencyObject::Animate() {
    const float dt = engine::Time::deltaTime();
    if (engine::GameObject* turning = coin.get()) {
        // The turn is the pickup's own angle, not read back from the rotation, so nothing
        // else that turns the coin's object can change its pace.
        spin_ = std::fmod(spin_ + spinSpeed * dt, 360.0f);
        turning->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(spin_), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    engine::GameObject* flare = glint.get();
    if (flare == nullptr || glintPeriod <= 0.0f) {
        return;
    }
    phase_ = std::fmod(phase_ + dt, glintPeriod);
    // A flare that swells and fades once, then nothing for the rest of the period.
    const float share = glintLength > 0.0f ? phase_ / glintLength : 1.0f;
    const float strength = share < 1.0f ? std::sin(share * glm::pi<float>()) : 0.0f;
    if (auto* sprite = flare->GetComponent<engine::render::SpriteRenderer>()) {
        sprite->color.a = strength;
    }
    flare->transform().SetLocalScale(glm::vec3(std::max(strength, 0.05f)));
}

void CurrencyObject::OnTriggerEnter(engine::Collider& other) {
    Player* player = Player::Instance.get();
    if (player == nullptr || player->c != &other || once || !RunGoingOn()) {
        return;
    }
    once = true;
    PlayEffect();
    audio::Audio::Play("CurrencyPickup");
    ++player->currencyCount;
    Framework::Events::GameEventManager::Instance().Notify(
        Framework::Events::EventNames::OnCurrencyPickup, Framework::Events::GameEventArgs{1});
    engine::Destroy(gameObject());
}

void CurrencyObject::PlayEffect() {
    const glm::vec3 at = transform().position();
    if (engine::render::ParticleSystem* effect = ps.get()) {
        engine::GameObject& burst = effect->gameObject();
        burst.transform().SetParent(nullptr);
        burst.SetActive(true);
        effect->Play();
        // Gone once its last particle is: removed with the pickup, it would never be seen.
        auto* timer = burst.GetComponent<SelfDestruct>();
        if (timer == nullptr) {
            timer = &burst.AddComponent<SelfDestruct>();
        }
        timer->SDTimer = effect->totalDuration();
        timer->SetEnabled(true);
    }
    if (pickupText) {
        engine::GameObject& text = EffectPool::ShowAlternating(
            texts_, *pickupText, at + kTextBeside, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* label = text.GetComponentInChildren<WorldLabel>()) {
            label->SetText(kPickupText);
        }
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
