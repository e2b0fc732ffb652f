#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// The character's body stretches as it takes off and squashes as it lands, then springs back:
// a cartoon bounce that makes each jump and landing felt. It reads the player's jump; the
// collider is not touched, only the body's looks (its local scale, kept standing on its base).
class CharacterSquash : public engine::Component {
  public:
    // How far the body stretches (taking off) and squashes (landing), as a share of its
    // height, and how long each spring back lasts (seconds of game time).
    float stretch = 0.16f;
    float squash = 0.22f;
    float stretchSeconds = 0.28f;
    float squashSeconds = 0.24f;

    void Update() override;

  private:
    void Apply(float heightShare);

    float pulse_ = 0.0f;    // −squash .. +stretch at the start of the current pulse
    float elapsed_ = 0.0f;  // seconds into it
    float length_ = 0.0f;
    bool wasJumping_ = false;
};

}  // namespace Kestrow::Pelloran::Gameplay
