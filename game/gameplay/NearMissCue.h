#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Gameplay {

class WorldLabel;

// The cue for a close call, on the character: a jump whose body cleared the incoming bar by a
// hair, or a landing at the very edge of a bar. It plays a quick whoosh ("NearMiss") and
// flashes a short word beside the character ("Close!", translated) that rises and fades.
// Look and sound only: it watches the character and the bars and changes neither.
class NearMissCue : public engine::Component {
  public:
    // Metres between the body and the bar's top as the bar comes in beneath (Clear): below
    // this the jump was a hair from a hit. A well-timed jump clears by more than twice this.
    static constexpr float kHairClearance = 0.12f;
    // A landing whose centre stands past this share of the bar's half width from the bar's
    // middle line is at its very edge.
    static constexpr float kEdgeShare = 0.7f;
    // Seconds of real time the word shows.
    static constexpr float kShowSeconds = 0.6f;
    static constexpr const char* kSound = "NearMiss";

    static bool IsHair(float clearance) { return clearance >= 0.0f && clearance < kHairClearance; }
    // Whether a landing at `local` (the character's centre in the bar's own frame) is at the
    // bar's very edge.
    static bool IsEdgeLanding(glm::vec3 local);
    // Metres between a round body and the top of a bar coming in under it from the side:
    // `across` is the distance of the body's lower sphere from the bar's middle line,
    // `lowSphereY` that sphere's centre height, `top` the bar's top. Infinite once the
    // middle of the body is over the bar (the jump has cleared it by then).
    static float Clear(float across, float lowSphereY, float radius, float top);
    // Whether a bar lies under `local` (a point in the bar's own frame) within `reach` metres
    // to either side of its top face.
    static bool Under(glm::vec3 local, float reach);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Shows the cue now (the word and the sound).
    void Cue();
    int cues() const noexcept { return cues_; }
    // The closest the body came to the top of a bar coming in under it during the current
    // jump (metres, Clear); infinite before one has.
    float closestClear() const noexcept { return closest_; }
    // That clear as the last landing was judged; infinite when no bar came under the body.
    float lastClear() const noexcept { return lastClear_; }

  private:
    void Watch();
    void MeasureClear();
    void Judge();
    void Animate();

    engine::Ref<engine::GameObject> word_;
    engine::Ref<WorldLabel> label_;
    float shownFor_ = kShowSeconds;
    float closest_ = std::numeric_limits<float>::infinity();
    float lastClear_ = std::numeric_limits<float>::infinity();
    bool airborne_ = false;
    int cues_ = 0;
};

}  // namespace Kestrow::Pelloran::Gameplay
