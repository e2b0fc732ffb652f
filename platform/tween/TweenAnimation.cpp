/*
 * Builds one tween from the component's settings and replays it for as long as it lives. Calls
 * that play or move it go through Ensure(), which returns the live tween or makes a new one with
 * Make() and applies the settings. Pause and Kill act only on a tween already there, so stopping
 * never creates one.
 */
#include "platform/tween/TweenAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "platform/engine/Log.h"

namespace tween {

void TweenAnimation::Awake() {
    Ensure();
}

void TweenAnimation::OnEnable() {
    if (settings.autoplay) {
        Restart();
    }
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

TweenHandle TweenAnimation::Make() const {
    engine::GameObject& object = gameObject();
    const glm::vec3 to(settings.to);
    switch (settings.type) {
        case TweenAnimationType::Move:
            return Tweens::Move(object, to, settings.duration, engine::Space::World);
        case TweenAnimationType::LocalMove:
            return Tweens::Move(object, to, settings.duration, engine::Space::Self);
        case TweenAnimationType::Rotate:
            return Tweens::Rotate(object, to, settings.duration, engine::Space::Self);
        case TweenAnimationType::Scale:
            return Tweens::Scale(object, to, settings.duration);
        case TweenAnimationType::Fade:
        case TweenAnimationType::Colour:
            break;
    }
    if (!settings.getColour || !settings.setColour) {
        engine::Log::Warning(
            "TweenAnimation on '{}': a fade or colour tween needs its colour "
            "getter and setter; it does nothing",
            object.name());
        // An empty handle turns the settings chained in Ensure() into no-ops. It is never valid,
        // so each later play call tries again and warns again while the pair is missing.
        return TweenHandle();
    }
    if (settings.type == TweenAnimationType::Fade) {
        return Tweens::Fade(settings.getColour, settings.setColour, settings.to.x,
                            settings.duration, &object);
    }
    return Tweens::Colour(settings.getColour, settings.setColour, settings.to, settings.duration,
                          &object);
}

TweenHandle& TweenAnimation::Ensure() {
    // Once destruction is requested no new tween is made; the handle may then be empty, and calls
    // on it do nothing.
    if (tween_.valid() || destroyRequested()) {
        return tween_;
    }
    tween_ = Make();
    // A new tween starts out playing, so it is held here until a play call.
    tween_.Pause();
    tween_.SetAutoKill(false)
        .SetDelay(settings.delay)
        .SetLoops(settings.loops, settings.loopType)
        .SetTimeMode(settings.timeMode)
        .SetRelative(settings.relative);
    if (settings.useCurve) {
        tween_.SetEase(settings.curve);
    } else {
        tween_.SetEase(settings.ease);
    }
    if (!settings.id.empty()) {
        tween_.SetId(settings.id);
    }
    if (settings.useFrom) {
        tween_.From(settings.from);
    }
    return tween_;
}

void TweenAnimation::Restart() {
    Ensure().Restart();
}

void TweenAnimation::PlayForward() {
    Ensure().PlayForward();
}

void TweenAnimation::PlayBackwards() {
    Ensure().PlayBackwards();
}

void TweenAnimation::Rewind() {
    Ensure().Rewind();
}

void TweenAnimation::Pause() {
    tween_.Pause();
}

void TweenAnimation::Complete() {
    Ensure().Complete();
}

void TweenAnimation::Kill() {
    tween_.Kill();
}

void TweenAnimation::Rebuild() {
    // Killing writes nothing to the object: without `useFrom`, the new tween starts from wherever
    // the old one left it, and it waits paused.
    tween_.Kill();
    tween_ = TweenHandle();
    Ensure();
}

float TweenAnimation::duration() const {
    // Negative, infinite or NaN durations count as zero. With 0.5 s passes, 3 loops give 1.5,
    // while −1 gives 0.5.
    const float pass = std::isfinite(settings.duration) ? std::max(settings.duration, 0.0f) : 0.0f;
    return settings.loops > 1 ? pass * static_cast<float>(settings.loops) : pass;
}

}  // namespace tween
