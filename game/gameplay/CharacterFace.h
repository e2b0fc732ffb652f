#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Pelloran::Gameplay {

class Player;

// The character's face: it blinks now and then, opens its mouth on a jump, cheers on a
// perfect landing or a completed level and winces when it is hit. It hears the run on the
// bus, so nothing in the run has to call it; the menus and the animator can set a mood
// directly. Only looks: its blinks draw from a stream of their own, never from the run's.
class CharacterFace : public engine::Component {
  public:
    // The order of the mouths below.
    enum class Mood : std::uint8_t { Content, Open, Cheer, Hurt };
    static constexpr std::size_t kMoods = 4;
    // A mood shown for this long stays until another replaces it.
    static constexpr float kHeld = 0.0f;

    // The parts, laid out by the model: one mouth per mood, the open eyes (which blink),
    // the happy arcs shown instead of them when cheering, and the squeezed eyes of a hurt face.
    std::array<engine::Ref<engine::GameObject>, kMoods> mouths;
    std::array<engine::Ref<engine::GameObject>, 2> eyes;
    std::array<engine::Ref<engine::GameObject>, 2> happyEyes;
    std::array<engine::Ref<engine::GameObject>, 2> hurtEyes;

    // Designer values ("player.json", "face"). Blinks are timed in real seconds so that a run
    // sped up by its time scale does not make the character blink faster; the moods of the
    // run in game seconds, so that they match the jumps they answer.
    float blinkGapMin = 1.6f;
    float blinkGapMax = 4.8f;
    float blinkSeconds = 0.16f;
    float doubleBlinkChance = 0.2f;
    float openSeconds = 0.4f;
    float cheerSeconds = 0.8f;

    // Reads the "face" record of the asset; a bad field keeps its default with one log line.
    void LoadDesignerValues(std::string_view assetPath);

    void Start() override;
    void Update() override;

    // Shows `mood` at once, whatever shows now, for `seconds` of game time (kHeld: until
    // replaced); the animator's states and the menus call it.
    void Show(Mood mood, float seconds = kHeld);
    // What the run asks for: a hurt face or a held cheer is not replaced by a passing mood.
    void React(Mood mood, float seconds);
    Mood mood() const { return mood_; }
    // 1 with the eyes open, towards 0 while they close in a blink.
    float lidOpening() const { return lidOpening_; }
    bool blinking() const { return blinkElapsed_ >= 0.0f; }

    void OnJump(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnPerfectJump(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnHit(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnLevelCompleted(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnBackInPlay(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    void ApplyMood();
    void AdvanceBlink(float realSeconds);
    void ApplyLids();
    float NextBlinkGap();

    Mood mood_ = Mood::Content;
    float moodLeft_ = 0.0f;       // game seconds until Content comes back; kHeld: never
    float untilBlink_ = 0.0f;     // real seconds
    float blinkElapsed_ = -1.0f;  // real seconds into the blink; negative between blinks
    float lidOpening_ = 1.0f;
    std::array<glm::vec3, 2> eyeScales_{glm::vec3(1.0f), glm::vec3(1.0f)};
    engine::RandomStream blinks_;
    engine::Ref<Player> player_;
    std::array<Framework::Events::EventSubscription, 7> heard_;
};

}  // namespace Kestrow::Pelloran::Gameplay
