#pragma once

#include <string_view>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// The character's body stretches as it takes off and squashes as it lands (harder on a perfect
// landing), then springs back: a cartoon bounce that makes each jump and landing felt. It reads
// the player's jump; the collider is not touched, only the body's looks (its local scale, kept
// standing on its base).
class CharacterSquash : public engine::Component {
  public:
    // Designer values ("player.json", "squash"): how far the body stretches (taking off) and
    // squashes (landing), as a share of its height, and how long each spring back lasts
    // (seconds of game time).
    float stretch = 0.28f;
    float squash = 0.3f;
    float perfectSquash = 0.45f;
    float stretchSeconds = 0.3f;
    float squashSeconds = 0.3f;

    // Reads the "squash" record of the asset; a bad field keeps its default with one log line.
    void LoadDesignerValues(std::string_view assetPath);

    void Start() override;
    void Update() override;

    void OnPerfectJump(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    void Apply(float heightShare);

    float pulse_ = 0.0f;    // −squash .. +stretch at the start of the current pulse
    float elapsed_ = 0.0f;  // seconds into it
    float length_ = 0.0f;
    bool wasJumping_ = false;
    // A perfect landing is announced in the physics step that lands; the squash it earns is
    // applied when the frame sees the landing.
    bool perfectLanding_ = false;
    Framework::Events::EventSubscription perfectHeard_;
};

}  // namespace Kestrow::Pelloran::Gameplay
