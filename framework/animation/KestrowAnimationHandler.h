#pragma once

#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::Animation {

class KestrowAnimator;

// The scene's one animation stepper: one timed sequence per kind of animation, each of
// which walks a description from its start value to its end value along its curve, and
// the set-up that puts an object at an animation's first frame.
//
// The sequences are only made here; the animator that asks for one (`lerper`) runs it on
// itself, so stopping the animator stops them. Every step advances a timer by the scaled
// frame time, applies the value for the curve at timer / duration (from the end when
// backwards), then waits 0.01 s of scaled game time: at time scale 0 nothing moves. When
// the timer has passed the duration the sequence does its end work and calls
// `lerper.FinishAnimation(wrapper, isBackwards)`. Each sequence keeps the description by
// reference: a description stops its sequences when it goes.
//
// Colour shifts clamp the curve's factor to 0..1; everything else follows the curve past
// its ends, so an overshooting curve overshoots the values. Material colours are written
// through MaterialColorHelper::SetColor. A step allocates nothing.
//
// Main thread only.
class KestrowAnimationHandler : public Utility::Singleton<KestrowAnimationHandler> {
  public:
    using ImageRef = engine::Ref<engine::ui::Image>;
    using RawImageRef = engine::Ref<engine::ui::RawImage>;
    using TextRef = engine::Ref<engine::ui::Text>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using MaterialPtr = KestrowAnimationWrapper::MaterialPtr;

    // The first frame of `wrapper`, applied at once (its curve at 0, or 1 backwards, plus
    // its curve offset). Needs no handler state, so it works before the handler wakes.
    static void SetupLerp(KestrowAnimationWrapper& wrapper, bool isBackwards);
    static void SetupLerpStartPosition(KestrowAnimationWrapper& wrapper, bool isBackwards);
    static void SetupLerpStartRotation(KestrowAnimationWrapper& wrapper, float curveValue);
    static void SetupLerpStartfade(KestrowAnimationWrapper& wrapper, float curveValue);

    // Local Euler angles.
    engine::Sequence LerpRotationVectorTo(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                          bool isBackwards);
    // World position; the three differ only in how the animator computed the two ends.
    engine::Sequence LerpPositionFromObjectTo(KestrowAnimator& lerper,
                                              KestrowAnimationWrapper& wrapper, bool isBackwards);
    engine::Sequence LerpPositionPointToPoint(KestrowAnimator& lerper,
                                              KestrowAnimationWrapper& wrapper, bool isBackwards);
    engine::Sequence LerpPositionToTargetWithOffset(KestrowAnimator& lerper,
                                                    KestrowAnimationWrapper& wrapper,
                                                    bool isBackwards);
    // Anchored position of the description's rectangle.
    engine::Sequence LerpUIPositionPointToPoint(KestrowAnimator& lerper,
                                                KestrowAnimationWrapper& wrapper, bool isBackwards);
    // Velocity endPos / duration per axis (0 where endPos is 0), negated backwards; the
    // last velocity stays when it ends.
    engine::Sequence LerpPositionWithForce(KestrowAnimator& lerper,
                                           KestrowAnimationWrapper& wrapper, bool isBackwards);
    // Velocity = curve factor × endPos; the last velocity stays.
    engine::Sequence LerpPositionWithForceCurve(KestrowAnimator& lerper,
                                                KestrowAnimationWrapper& wrapper, bool isBackwards);
    // Local scale, along the curve shifted by the curve offset.
    engine::Sequence Scale(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                           bool isBackwards);
    // The hue runs along the curve at full saturation and brightness; at the end the
    // colour from before the shift comes back.
    engine::Sequence HueShift(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                              bool isBackwards);
    engine::Sequence HueShiftText(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                  bool isBackwards);
    engine::Sequence HueShiftImage(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                   bool isBackwards);
    // From startColor to endColor; the last colour stays.
    engine::Sequence ColorShift(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                bool isBackwards);
    engine::Sequence ColorShiftText(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                    bool isBackwards);
    engine::Sequence ColorShiftImage(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                     bool isBackwards);

    // Alpha from startAlpha to endAlpha on one target (the given one, else the first found
    // on the object or below it), ending exactly at endAlpha (startAlpha backwards). Only
    // the main fade of a play calls FinishAnimation.
    engine::Sequence FadeImage(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                               bool isBackwards, bool isMainLerp, ImageRef forceUseImage);
    engine::Sequence FadeImage(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                               bool isBackwards, bool isMainLerp, RawImageRef forceUseImage);
    engine::Sequence FadeText(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                              bool isBackwards, bool isMainLerp, TextRef forceUseText);
    // On a temporary copy of `forceMaterial` (else normalMaterial), installed on the
    // renderer of `targetObject` or the description's.
    engine::Sequence FadeOtherMaterial(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                       bool isBackwards, bool isMainLerp, MaterialPtr forceMaterial,
                                       ObjectRef targetObject);
    // As FadeOtherMaterial, the source defaulting to the first mesh renderer's material on
    // the object or below it.
    engine::Sequence FadeMeshMaterial(KestrowAnimator& lerper, KestrowAnimationWrapper& wrapper,
                                      bool isBackwards, bool isMainLerp, MaterialPtr forceMaterial,
                                      ObjectRef targetObject);

    // Fills `image` up to targetFillAmount along `curve` over `duration` seconds and writes
    // the filled share as a whole percentage ("75%") into `text`. No finish call.
    engine::Sequence FillCircle(float targetFillAmount, engine::AnimationCurve curve,
                                float duration, ImageRef image, TextRef text);

    // The one wait every step of every sequence awaits.
    engine::WaitForSeconds waitForSeconds{kStepSeconds};

    static constexpr float kStepSeconds = 0.01f;
};

}  // namespace Kestrow::Framework::Animation
