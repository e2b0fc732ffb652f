#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenFilter.h"
#include "platform/tween/TweenHandle.h"

namespace tween {

// The calls game code makes: tweens on the current engine, and control of them by filter.
// A new tween begins at the manager's next pass, from the target's value at that moment (or
// the value given with From), and moves from the frame after the call that made it, so the
// settings chained onto the handle shape its first play. Durations are seconds of one
// pass. The control calls never make a manager and return how many tweens they reached.
//
// Fades and colours take the pair that reads and writes the colour, so an image, a text or
// a material can be faded by whoever knows it. Pass the object that owns what the pair
// touches as `target`: the tween then dies with it, and Kill(object) finds it.
class Tweens {
  public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using ColourGetter = std::function<glm::vec4()>;
    using ColourSetter = std::function<void(const glm::vec4&)>;

    static TweenHandle Move(engine::GameObject& target, glm::vec3 to, float duration,
                            engine::Space space = engine::Space::World);
    // Euler angles in degrees, per axis (a turn of 360 spins once).
    static TweenHandle Rotate(engine::GameObject& target, glm::vec3 toDegrees, float duration,
                              engine::Space space = engine::Space::Self);
    static TweenHandle RotateQuaternion(engine::GameObject& target, const glm::quat& to,
                                        float duration, engine::Space space = engine::Space::Self);
    static TweenHandle Scale(engine::GameObject& target, glm::vec3 to, float duration);
    // The alpha of the colour behind the pair; red, green and blue are read every frame and
    // kept, so a colour tween on the same thing can run beside it.
    static TweenHandle Fade(ColourGetter get, ColourSetter set, float toAlpha, float duration,
                            engine::GameObject* target = nullptr);
    static TweenHandle Colour(ColourGetter get, ColourSetter set, glm::vec4 to, float duration,
                              engine::GameObject* target = nullptr);
    static TweenHandle Float(FloatGetter get, FloatSetter set, float to, float duration,
                             engine::GameObject* target = nullptr);
    static TweenHandle Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                               glm::vec2 to, float duration, engine::GameObject* target = nullptr);
    static TweenHandle Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                               glm::vec3 to, float duration, engine::GameObject* target = nullptr);

    static int Kill(const TweenFilter& filter, bool complete = false);
    static int Pause(const TweenFilter& filter);
    static int Resume(const TweenFilter& filter);
    static int Restart(const TweenFilter& filter, bool withDelay = true);
    static int PlayForward(const TweenFilter& filter);
    static int PlayBackwards(const TweenFilter& filter);
    static int Rewind(const TweenFilter& filter);
    static int Complete(const TweenFilter& filter);
    static int ChangeStartToCurrent(const TweenFilter& filter);
    static bool IsPlaying(const TweenFilter& filter);
};

}  // namespace tween
