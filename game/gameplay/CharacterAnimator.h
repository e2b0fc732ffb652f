#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Pelloran::Gameplay {

class CharacterFace;
class Player;

// The character's animation states, made in code: "Idle" breathes, glances aside now and then
// and lets the face blink; "Jump" tucks the feet while the character is in the air;
// "Celebration" hops and sways with a cheering face until something plays another state. It
// sits on the pose object between the character and its looks, so it moves only what is drawn:
// the body, its collider and its physics never see it.
class CharacterAnimator : public engine::Component {
  public:
    enum class State : std::uint8_t { Idle, Jump, Celebration };

    // The state of that name ("Idle", "Jump", "Celebration"), as the game's code calls them.
    static std::optional<State> StateNamed(std::string_view name);

    engine::Ref<CharacterFace> face;
    std::array<engine::Ref<engine::GameObject>, 2> feet;

    // Designer values ("player.json", "animator"). Idle and celebration run in real seconds, so
    // a sped-up or paused run leaves them calm; the jump's tuck in game seconds, like the jump.
    float breathSeconds = 2.6f;  // one breath
    float breathShare = 0.05f;   // of the height
    float glanceGapMin = 2.5f;
    float glanceGapMax = 6.0f;
    float glanceSeconds = 1.2f;
    float glanceDegrees = 16.0f;
    float tuckLift = 0.12f;     // metres the feet come up in the air
    float tuckSeconds = 0.1f;   // to tuck them
    float hopHeight = 0.35f;    // metres
    float hopSeconds = 0.42f;   // one hop
    float swayDegrees = 12.0f;  // the celebration's sway from side to side

    // Reads the "animator" record of the asset; a bad field keeps its default with one log line.
    void LoadDesignerValues(std::string_view assetPath);

    void Start() override;
    void Update() override;

    // Plays `state` from its start; a celebration also shows the cheering face, idle the
    // content one.
    void Play(State state);
    // As Play, by name; false (and nothing changes) for a name that is no state.
    bool Play(std::string_view stateName);
    State state() const { return state_; }

  private:
    void Pose(float realSeconds, float gameSeconds);
    float Glance(float realSeconds);
    void PlaceFeet(float lift, float kick);

    State state_ = State::Idle;
    float elapsed_ = 0.0f;      // seconds into the state, of its own clock
    float breath_ = 0.0f;       // real seconds, never reset, so a new state does not gasp
    float untilGlance_ = 0.0f;  // real seconds
    float glanceElapsed_ = -1.0f;
    float glanceSide_ = 1.0f;
    float tuck_ = 0.0f;  // 0 standing .. 1 tucked
    std::array<glm::vec3, 2> feetRest_{glm::vec3(0.0f), glm::vec3(0.0f)};
    engine::RandomStream glances_;
    engine::Ref<Player> player_;
};

}  // namespace Kestrow::Pelloran::Gameplay
