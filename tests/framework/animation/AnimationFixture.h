#pragma once

#include <functional>
#include <string>
#include <utility>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "framework/animation/AnimationCurves.h"
#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/KestrowAnimator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Animation::testing {

// An engine with the scene's animation handler, stepped in frames of one sequence step.
class AnimationFixture : public testsupport::EngineFixture {
  protected:
    // Every sequence of the framework waits 0.01 s between steps, so a frame of 0.01 s
    // resumes each running sequence exactly once.
    static constexpr double kStepFrame = 0.01;
    // Far more frames than any animation of these tests lasts.
    static constexpr int kFrameLimit = 2000;

    AnimationFixture() {
        handler =
            &engine::CreateGameObject("AnimationHandler").AddComponent<KestrowAnimationHandler>();
    }

    static engine::GameObject& Object(const std::string& name,
                                      engine::GameObject* parent = nullptr) {
        return engine::CreateGameObject(name, parent);
    }

    static KestrowAnimator& AddAnimator(engine::GameObject& object,
                                        KestrowAnimationWrapper wrapper) {
        return object.AddComponent<KestrowAnimator>(std::move(wrapper));
    }

    // A linear description of `type` lasting `duration` seconds.
    static KestrowAnimationWrapper Linear(AnimationType type, float duration) {
        KestrowAnimationWrapper wrapper;
        wrapper.animationType = type;
        wrapper.duration = duration;
        wrapper.curve = AnimationCurves::Linear();
        return wrapper;
    }

    static KestrowAnimationWrapper ScaleTo(glm::vec3 scale, float duration) {
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Scale, duration);
        wrapper.scale = scale;
        return wrapper;
    }

    void Steps(int count) { Frames(count, kStepFrame); }

    // Steps until `done` holds; the number of frames it took, or -1 past the limit.
    int StepsUntil(const std::function<bool()>& done, int limit = kFrameLimit) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame(kStepFrame);
            if (done()) {
                return frames;
            }
        }
        return -1;
    }

    // Steps until `animator`'s own description has no running sequence.
    int StepsUntilIdle(const KestrowAnimator& animator, int limit = kFrameLimit) {
        return StepsUntil(
            [&] { return animator.animationWrapper.currentLerps.RunningCount() == 0; }, limit);
    }

    KestrowAnimationHandler* handler = nullptr;
};

}  // namespace Kestrow::Framework::Animation::testing
