#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/time/TimeMode.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/Tweens.h"

namespace tween {

// What a designer-configured tween animates on its own object.
enum class TweenAnimationType : std::uint8_t {
    Move,       // world position (x, y, z of the values)
    LocalMove,  // local position
    Rotate,     // local Euler angles, degrees
    Scale,      // local scale
    Fade,       // alpha through the colour pair (x of the values)
    Colour,     // colour through the colour pair
};

// A tween designers set up on an object: a bump, an entrance, a fade. Its tween is made
// when the component wakes (so control by id reaches it before it first plays), kept after
// it completes, and made again if something killed it (Kill by target, say). With
// `autoplay` it restarts whenever the component is enabled.
//
// Settings are read when the tween is made: change them after that and call Rebuild().
// The object the component sits on is the tween's target. Main thread only.
class TweenAnimation : public engine::Component {
  public:
    struct Settings {
        TweenAnimationType type = TweenAnimationType::Scale;
        // The start is the object's value when the tween first begins unless `useFrom`.
        glm::vec4 from{0.0f};
        glm::vec4 to{1.0f};
        bool useFrom = false;
        // The end is the start plus `to`.
        bool relative = false;
        float duration = 1.0f;  // seconds of one pass
        float delay = 0.0f;     // seconds before a restart begins
        Ease ease = Ease::linear;
        // When set, the curve shapes the tween in place of `ease`.
        bool useCurve = false;
        engine::AnimationCurve curve;
        int loops = 1;  // passes in all; −1 for ever
        LoopType loopType = LoopType::Restart;
        std::string id;  // empty: no id
        bool autoplay = true;
        engine::TimeMode timeMode = engine::TimeMode::Scaled;
        // What Fade and Colour read and write (an image's or a text's colour, say).
        Tweens::ColourGetter getColour;
        Tweens::ColourSetter setColour;
    };

    TweenAnimation() = default;
    explicit TweenAnimation(Settings initial) : settings(std::move(initial)) {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Restart();
    void PlayForward();
    // From where it is back to its start (a leave played as the entrance reversed).
    void PlayBackwards();
    void Rewind();
    void Pause();
    void Complete();
    void Kill();
    void Rebuild();

    // Seconds one play takes without its delay: every pass (one pass when endless).
    float duration() const;
    bool isPlaying() const { return tween_.IsPlaying(); }
    const TweenHandle& handle() const noexcept { return tween_; }

    Settings settings;

  private:
    TweenHandle& Ensure();
    TweenHandle Make() const;

    TweenHandle tween_;
};

}  // namespace tween
