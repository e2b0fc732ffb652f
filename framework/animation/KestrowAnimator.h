#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "framework/animation/KestrowAnimation.h"
#include "framework/animation/KestrowAnimationWrapper.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::Animation {

class KestrowAnimationHandler;

// Plays one animation description (`animationWrapper`) on its object, forwards or
// backwards, with its delay and loops. The per-frame work is one of the handler's
// sequences (KestrowAnimationHandler), run on this component: disabling the animator or
// deactivating its object stops it. Nothing plays while there is no handler in the scene,
// so a scene builds its handler before its animators.
//
// Life of an animator:
// - Awake: a description that does not start on enable computes its values
//   (SetAnimationData) and `isLoaded` is set. An empty `objectToLerp` becomes this object.
// - OnEnable: a FROM description that does not start on enable puts its object at its
//   first frame (a panel that slides in sits at its offset until played); one that starts
//   on enable computes its values and plays forwards with its delay.
// - OnDisable, once played: StopAnimation and ResetAnimation (the object back at rest).
//
// Scene code usually hands the description to the constructor, so that Awake sees it even
// outside a scene build:
//
//     auto& pop = button.AddComponent<KestrowAnimator>(
//         KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.6f), 0.35f));
//     pop.DoAnimate();
//
// Main thread only.
class KestrowAnimator : public KestrowAnimation {
  public:
    // The wait between two steps of every sequence: 0.01 s of scaled game time.
    static constexpr float kStepSeconds = 0.01f;

    KestrowAnimator() = default;
    explicit KestrowAnimator(KestrowAnimationWrapper wrapper);

    // Plays `wrapper` (this animator's own description when null): forwards or backwards,
    // after the description's start delay (or `overrideDelay` with `isOverrideDelay`) when
    // `animateWithDelay`. Marks the animator as played even when its object is inactive or
    // there is no handler, in which case nothing else happens. A TO description recomputes
    // its values at every play (so it starts again from rest when it already sits at its
    // end); a FROM description keeps its first ones.
    void DOAnimate(bool animateWithDelay = true, bool isBackwards = false,
                   float overrideDelay = 0.0f, bool isOverrideDelay = false,
                   KestrowAnimationWrapper* wrapper = nullptr);

    void DoAnimate() override;                                  // forwards, with the delay
    void DoAnimateBackwards() override;                         // backwards, with the delay
    void DoAnimateWithoutDelay() override;                      // forwards at once
    void DoAnimateBackwardsWithoutDelay() override;             // backwards at once
    void DoAnimateBackwardsWithNewDelay(float delay) override;  // backwards after `delay`

    // Stops the sequences of `wrapper` (or the own description); the own description
    // counts as done, and a Force animation's body stops moving. Always true.
    bool StopAnimation(KestrowAnimationWrapper* wrapper = nullptr);
    // Puts the object back at rest: the start values of a TO description, the end values of
    // a FROM one. Clears `hasBeenCalled`.
    void ResetAnimation(KestrowAnimationWrapper* wrapper = nullptr);
    // StopAnimation, ResetAnimation, then FinishAnimation of the own description.
    void Reset(bool backwards);
    // FinishAnimation (forwards), StopAnimation and ResetAnimation of `wrapper`: how a
    // multi-animator lets go of one object.
    void MultiLerpDisable(KestrowAnimationWrapper& wrapper);

    // Called by a description's main sequence when it ends: the next loop (same direction
    // for Restart, turned round for yoyo), the finish animations, then OnFinished.
    void FinishAnimation(KestrowAnimationWrapper& wrapper, bool isBackwards);
    // Computes the start and end values of `wrapper` from its object's current state and the
    // designer value; collects its targets first.
    void SetAnimationData(KestrowAnimationWrapper& wrapper);

    // The steps of a play, public for the multi-animator and tests.
    void StartAnimating(bool isBackwards, KestrowAnimationWrapper& wrapper);
    void DoLoop(bool withDelay, bool isBackwards, KestrowAnimationWrapper& wrapper);
    static void StopCoroutines(SequenceList& list) { list.StopAll(); }

    // Designer tool: names the material colour property the description animates, warning
    // when there is no material to name it on.
    void CheckMaterialColorName(MaterialColorName name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    KestrowAnimationWrapper animationWrapper;
    bool isLoaded = false;
    bool hasBeenCalled = false;
    glm::vec4 animationColor{1.0f};  // designer-tool display colour
    std::string animationId;         // a name scene code and screens look animators up by
    bool isWrapperFolded = false;    // designer-tool display state
    engine::WaitForSeconds waitForSeconds{kStepSeconds};

  private:
    // Counts the delay in physics steps, one step per 0.01 s wait, then starts.
    engine::Sequence DelayThenStart(float delay, bool isBackwards,
                                    KestrowAnimationWrapper& wrapper);
    void StartDelayOrAnimate(bool useDelay, float delay, bool isBackwards,
                             KestrowAnimationWrapper& wrapper);
    void Run(KestrowAnimationWrapper& wrapper, engine::Sequence sequence);
    void StartHandlerSequences(KestrowAnimationHandler& handler, bool isBackwards,
                               KestrowAnimationWrapper& wrapper);
    void StartColorSequences(KestrowAnimationHandler& handler, bool isBackwards,
                             KestrowAnimationWrapper& wrapper);
    void StartFades(KestrowAnimationHandler& handler, bool isBackwards,
                    KestrowAnimationWrapper& wrapper);
    void SetPositionData(KestrowAnimationWrapper& wrapper);
    void SetColorData(KestrowAnimationWrapper& wrapper);
};

}  // namespace Kestrow::Framework::Animation
