#pragma once

#include <memory>

#include "game/gameplay/EffectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/physics/Collider.h"

namespace engine::render {
class ParticleSystem;
}  // namespace engine::render

namespace Kestrow::Pelloran::Gameplay {

// The currency pickup the spawner places on some platforms.
//
// It is drawn only while it is within the spawner's reach above the character, and it keeps
// its bar's rest: a hidden pickup on a sleeping bar sleeps too (the bar wakes it), and one
// left far below the character sleeps for good, so the pickups of a tall tower cost nothing
// in a frame until the character comes near. The spin of its coin and the glint are stepped
// here too, so an awake pickup is one Update, not one per moving part.
class CurrencyObject : public engine::Component {
  public:
    // Levels below the character past which a pickup can no longer be reached nor be told
    // apart in the picture: the camera frames a few levels under the character's feet.
    static constexpr float kLeftBehind = 6.0f;

    // The particle effect, under the pickup's look and inactive until the pickup is taken:
    // then it is detached, played where the pickup was and removed after its own duration.
    engine::Ref<engine::render::ParticleSystem> ps;
    bool once = false;
    bool visible = true;
    bool wasVisible = true;

    // The look: the coin turns about the vertical at `spinSpeed` degrees a second, and the
    // glint flares once every `glintPeriod` seconds, for `glintLength` of them.
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> glint;
    float spinSpeed = 0.0f;
    float glintPeriod = 1.0f;
    float glintLength = 0.0f;
    // The "+1" that rises where the pickup was taken; none shows nothing.
    std::shared_ptr<const engine::SceneTemplate> pickupText;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Called by the bar carrying it when the bar wakes.
    void WakeWithBar();

  private:
    void Animate();
    void PlayEffect();

    float phase_ = 0.0f;  // seconds into the glint's period
    float spin_ = 0.0f;   // degrees the coin has turned
    bool leftBehind_ = false;
    // The "+1"s, shared by every pickup: two in turn, so a quick second pickup does not cut
    // the first one's short.
    static inline EffectPool::Alternating texts_;
};

}  // namespace Kestrow::Pelloran::Gameplay
