/*
 * Packs each kind of tween into one TweenSetup, with its goal as a glm::vec4 or a quaternion, and
 * hands that to the manager, which so never meets the caller's own value type. Transform tweens
 * name a property and leave the accessors empty; the rest bring a reading and a writing function,
 * wrapped when their type has fewer than four components. Creation runs through Make and control
 * through Control, the two places that deal with an absent manager. Nothing is kept here between
 * calls.
 */
#include "platform/tween/Tweens.h"

#include <utility>

#include "platform/tween/TweenManager.h"

namespace tween {
namespace {

// Instance makes a manager when needed, so just the lack of an engine leads to the default-built
// handle. The setup is moved along, which spares copies of the std::function objects inside it.
TweenHandle Make(TweenSetup setup) {
    TweenManager* manager = TweenManager::Instance();
    return manager != nullptr ? manager->Create(std::move(setup)) : TweenHandle();
}

// Stores the target's address and leaves get and set empty: the property alone says what is read
// and written.
TweenHandle MakeTransform(TweenProperty property, engine::GameObject& target, glm::vec4 to,
                          float duration) {
    TweenSetup setup;
    setup.property = property;
    setup.target = &target;
    setup.to = to;
    setup.duration = duration;
    return Make(std::move(setup));
}

// The action runs before Control returns, so the lambdas below may capture the filter by
// reference. With no manager there are no tweens to reach, and 0 is the right count.
template <typename Action>
int Control(Action action) {
    TweenManager* manager = TweenManager::Find();
    return manager != nullptr ? action(*manager) : 0;
}

}  // namespace

TweenHandle Tweens::Move(engine::GameObject& target, glm::vec3 to, float duration,
                         engine::Space space) {
    const TweenProperty property =
        space == engine::Space::World ? TweenProperty::Position : TweenProperty::LocalPosition;
    // The fourth component is padding: a move to (1, 2, 3) travels as (1, 2, 3, 0).
    return MakeTransform(property, target, glm::vec4(to, 0.0f), duration);
}

TweenHandle Tweens::Rotate(engine::GameObject& target, glm::vec3 toDegrees, float duration,
                           engine::Space space) {
    // The angles stay plain numbers per axis; as a quaternion, 360 degrees and 0 would be the same
    // rotation and the spin would be lost.
    const TweenProperty property = space == engine::Space::World ? TweenProperty::EulerAngles
                                                                 : TweenProperty::LocalEulerAngles;
    return MakeTransform(property, target, glm::vec4(toDegrees, 0.0f), duration);
}

TweenHandle Tweens::RotateQuaternion(engine::GameObject& target, const glm::quat& to,
                                     float duration, engine::Space space) {
    // Built by hand because the goal goes into toRotation, which MakeTransform does not fill.
    TweenSetup setup;
    setup.property =
        space == engine::Space::World ? TweenProperty::Rotation : TweenProperty::LocalRotation;
    setup.target = &target;
    setup.toRotation = to;
    setup.duration = duration;
    return Make(std::move(setup));
}

// There is no space to choose: the one scale property used is the local one.
TweenHandle Tweens::Scale(engine::GameObject& target, glm::vec3 to, float duration) {
    return MakeTransform(TweenProperty::LocalScale, target, glm::vec4(to, 0.0f), duration);
}

TweenHandle Tweens::Fade(ColourGetter get, ColourSetter set, float toAlpha, float duration,
                         engine::GameObject* target) {
    TweenSetup setup;
    // Named here, while Colour leaves the property at its default: both hand over whole-colour
    // accessors, so this is what marks the tween as one of alpha alone.
    setup.property = TweenProperty::Alpha;
    setup.target = target;
    setup.get = std::move(get);
    setup.set = std::move(set);
    // The goal alpha rides in x, not in w: a fade to 0.5 stores (0.5, 0, 0, 0).
    setup.to = glm::vec4(toAlpha, 0.0f, 0.0f, 0.0f);
    setup.duration = duration;
    return Make(std::move(setup));
}

TweenHandle Tweens::Colour(ColourGetter get, ColourSetter set, glm::vec4 to, float duration,
                           engine::GameObject* target) {
    TweenSetup setup;
    setup.target = target;
    setup.get = std::move(get);
    setup.set = std::move(set);
    setup.to = to;
    setup.duration = duration;
    return Make(std::move(setup));
}

TweenHandle Tweens::Float(FloatGetter get, FloatSetter set, float to, float duration,
                          engine::GameObject* target) {
    TweenSetup setup;
    setup.target = target;
    // An empty function is left out instead of wrapped. The wrapper would count as set, and
    // calling it would throw std::bad_function_call.
    if (get) {
        setup.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); };
    }
    if (set) {
        setup.set = [set = std::move(set)](const glm::vec4& value) { set(value.x); };
    }
    setup.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    setup.duration = duration;
    return Make(std::move(setup));
}

TweenHandle Tweens::Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                            glm::vec2 to, float duration, engine::GameObject* target) {
    TweenSetup setup;
    setup.target = target;
    // Same guard as in Float: just a real function gets a wrapper. The two zeros fill z and w.
    if (get) {
        setup.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f); };
    }
    if (set) {
        // The conversion keeps x and y and drops the padding, so the caller's setter sees its own
        // type.
        setup.set = [set = std::move(set)](const glm::vec4& value) { set(glm::vec2(value)); };
    }
    setup.to = glm::vec4(to, 0.0f, 0.0f);
    setup.duration = duration;
    return Make(std::move(setup));
}

TweenHandle Tweens::Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                            glm::vec3 to, float duration, engine::GameObject* target) {
    TweenSetup setup;
    setup.target = target;
    if (get) {
        setup.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f); };
    }
    // Guarded apart from get, so either one may be absent without affecting the other.
    if (set) {
        setup.set = [set = std::move(set)](const glm::vec4& value) { set(glm::vec3(value)); };
    }
    setup.to = glm::vec4(to, 0.0f);
    setup.duration = duration;
    return Make(std::move(setup));
}

int Tweens::Kill(const TweenFilter& filter, bool complete) {
    return Control([&](TweenManager& manager) { return manager.Kill(filter, complete); });
}

int Tweens::Pause(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.Pause(filter); });
}

int Tweens::Resume(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.Resume(filter); });
}

int Tweens::Restart(const TweenFilter& filter, bool withDelay) {
    return Control([&](TweenManager& manager) { return manager.Restart(filter, withDelay); });
}

int Tweens::PlayForward(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.PlayForward(filter); });
}

int Tweens::PlayBackwards(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.PlayBackwards(filter); });
}

int Tweens::Rewind(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.Rewind(filter); });
}

int Tweens::Complete(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.Complete(filter); });
}

int Tweens::ChangeStartToCurrent(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.ChangeStartToCurrent(filter); });
}

// One playing match is enough. An absent manager gives 0 through Control and so reads as not
// playing.
bool Tweens::IsPlaying(const TweenFilter& filter) {
    return Control([&](TweenManager& manager) { return manager.PlayingCount(filter); }) > 0;
}

}  // namespace tween
