/*
 * Plays an animation description on an object and carries it from pass to pass. DOAnimate computes
 * the start and end values, cancels what was running and starts a pass, at once or after a counted
 * delay. StartAnimating hands the work to sequences of KestrowAnimationHandler chosen by the kind
 * of animation, and FinishAnimation begins the next loop and the follow-up animations. These steps
 * share the description itself, which holds the computed ends, the loop count and the handles of
 * running sequences. SetAnimationData has to run before a play or a reset, since both work from
 * the ends it computes.
 */
#include "framework/animation/KestrowAnimator.h"

#include <cmath>
#include <utility>

#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/MaterialColorHelper.h"
#include "framework/utility/ExtensionMethods.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Animation {
namespace {

using Utility::ExtensionMethods;
using ObjectRef = engine::Ref<engine::GameObject>;

// A delay is counted in physics steps of float seconds: half a second of 0.02 s steps must
// start after 25 of them, not 26 for the rounding of the sum.
constexpr float kDelayTolerance = 1e-5f;
// Animators that start each other (a description in its own StartAnimations, or a longer
// ring) would play one another without end inside one call; no designer chain is this deep.
constexpr int kMaxStartChainDepth = 32;
constexpr float kFullTurn = 360.0f;

// Nesting depth of StartAnimating calls that are playing their start animations, shared by all
// animators. It is a plain int, which relies on the main thread rule.
int startChainDepth = 0;

// Null when no handler exists. Callers test for that and return instead of calling Instance().
KestrowAnimationHandler* Handler() {
    return KestrowAnimationHandler::InstanceExists() ? &KestrowAnimationHandler::Instance()
                                                     : nullptr;
}

// False for an object that has gone as well as for an inactive one, so callers need no separate
// null test.
bool ObjectActive(const KestrowAnimationWrapper& wrapper) {
    const engine::GameObject* object = wrapper.objectToLerp.get();
    return object != nullptr && object->activeInHierarchy();
}

// Compares angles after bringing each axis into one turn, because the same pose can be written in
// several ways: -90 stays -90 after fmod, which keeps the sign, and then becomes 270, so it
// matches a 270 read back from the transform.
bool SameAngles(glm::vec3 a, glm::vec3 b) {
    const auto wrap = [](glm::vec3 angles) {
        for (int axis = 0; axis < 3; ++axis) {
            angles[axis] = std::fmod(angles[axis], kFullTurn);
            if (angles[axis] < 0.0f) {
                angles[axis] += kFullTurn;
            }
        }
        return angles;
    };
    return ExtensionMethods::EqualPosition(wrap(a), wrap(b));
}

// Skips references whose object has gone; null when none is left.
template <typename T>
T* FirstLive(const std::vector<engine::Ref<T>>& list) {
    for (const engine::Ref<T>& entry : list) {
        if (T* live = entry.get()) {
            return live;
        }
    }
    return nullptr;
}

engine::render::Material* FirstMaterial(const KestrowAnimationWrapper& wrapper) {
    for (const auto& material : wrapper.lerpChildMaterials) {
        if (material) {
            return material.get();
        }
    }
    return nullptr;
}

// The graphic a colour is read from or reset on when there is no material: the first
// image, else the first raw image, else the first text.
engine::ui::Graphic* FirstGraphic(const KestrowAnimationWrapper& wrapper) {
    if (engine::ui::Graphic* image = FirstLive(wrapper.lerpChildImages)) {
        return image;
    }
    if (engine::ui::Graphic* raw = FirstLive(wrapper.lerpChildRawImages)) {
        return raw;
    }
    return FirstLive(wrapper.lerpChildTexts);
}

// Reads one colour to stand for all targets, with a material taking precedence over any graphic.
// Without a target the result is all zeros, so a fade then computes with a current alpha of 0.
glm::vec4 CurrentColor(const KestrowAnimationWrapper& wrapper) {
    if (const engine::render::Material* material = FirstMaterial(wrapper)) {
        return MaterialColorHelper::GetColor(material, wrapper.materialId);
    }
    if (const engine::ui::Graphic* graphic = FirstGraphic(wrapper)) {
        return graphic->color();
    }
    return glm::vec4(0.0f);
}

bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    return ExtensionMethods::EqualPosition(glm::vec3(a), glm::vec3(b)) &&
           ExtensionMethods::EqualPosition(a.a, b.a);
}

// Orders the two values by direction. With current 1 and designer 0, TO runs from 1 to 0 and FROM
// runs from 0 to 1. Neither input may refer to the start or end being written, since start is
// assigned before the second line reads the inputs again; callers pass locals or separate fields.
template <typename V>
void AssignEnds(bool to, const V& current, const V& designer, V& start, V& end) {
    start = to ? current : designer;
    end = to ? designer : current;
}

// Puts the rest value back on the target that CurrentColor reads, using the same precedence. The
// rest value is the end that did not come from the designer: the start for TO, the end for FROM.
void ResetColor(KestrowAnimationWrapper& wrapper, bool to) {
    const bool fade = wrapper.animationColorType == AnimationColorType::Fade;
    const float restAlpha = to ? wrapper.startAlpha : wrapper.endAlpha;
    const glm::vec4 restColor = to ? wrapper.startColor : wrapper.endColor;
    if (engine::render::Material* material = FirstMaterial(wrapper)) {
        glm::vec4 color = restColor;
        // A fade computes alphas and leaves startColor and endColor untouched, so the live RGB is
        // kept here and just the alpha is replaced. Writing restColor would recolour the target
        // with values that were not computed for it.
        if (fade) {
            color = MaterialColorHelper::GetColor(material, wrapper.materialId);
            color.a = restAlpha;
        }
        MaterialColorHelper::SetColor(material, color, wrapper.materialId);
        return;
    }
    if (engine::ui::Graphic* graphic = FirstGraphic(wrapper)) {
        glm::vec4 color = restColor;
        if (fade) {
            color = graphic->color();
            color.a = restAlpha;
        }
        graphic->SetColor(color);
    }
}

}  // namespace

KestrowAnimator::KestrowAnimator(KestrowAnimationWrapper wrapper)
    : animationWrapper(std::move(wrapper)) {}

void KestrowAnimator::Awake() {
    // This has to come before SetAnimationData, which computes nothing for a description without
    // an object.
    if (!animationWrapper.objectToLerp) {
        animationWrapper.objectToLerp = &gameObject();
    }
    // With startOnEnable the set-up is left to OnEnable, which computes the values itself on each
    // enable.
    if (!animationWrapper.startOnEnable) {
        SetAnimationData(animationWrapper);
        isLoaded = true;
    }
}

void KestrowAnimator::OnEnable() {
    KestrowAnimationWrapper& wrapper = animationWrapper;
    if (wrapper.startOnEnable) {
        // Reading the values afresh works because OnDisable has put a played object back at its
        // rest value, so a FROM animation again finds its proper end here.
        SetAnimationData(wrapper);
        DOAnimate(true, false);
        return;
    }
    if (wrapper.animationToOrFrom == ToOrFrom::FROM) {
        // Values computed from an object already at its first frame would make a FROM
        // animation play from its designer value to itself, so the first ones are kept.
        if (!wrapper.didSetUp) {
            SetAnimationData(wrapper);
        }
        // A FROM animation that waits to be played is prepared now, so that the object stands at
        // its start value before the first pass.
        KestrowAnimationHandler::SetupLerp(wrapper, false);
    }
}

// hasBeenCalled is set by DOAnimate and cleared by ResetAnimation, so an object that has not been
// played since its last reset is left as it is.
void KestrowAnimator::OnDisable() {
    if (hasBeenCalled) {
        StopAnimation();
        ResetAnimation();
    }
}

// Entry point of all the play methods. A null wrapper means the animator's own description. The
// order matters: the ends are computed first, SetupLerp uses them, and old sequences are stopped
// before the new pass or delay is started.
void KestrowAnimator::DOAnimate(bool animateWithDelay, bool isBackwards, float overrideDelay,
                                bool isOverrideDelay, KestrowAnimationWrapper* wrapper) {
    KestrowAnimationWrapper& w = wrapper != nullptr ? *wrapper : animationWrapper;
    hasBeenCalled = true;
    if (!ObjectActive(w) || Handler() == nullptr) {
        return;
    }
    if (w.applyToChildren) {
        w.InitApplyToChildren();
    }
    // TO is recomputed on each play so that it starts from the present value. FROM keeps its first
    // values: for a scale from 0 to the object's own 1, computing again while the object stands at
    // 0 would give an end of 0.
    if (w.animationToOrFrom == ToOrFrom::TO || !w.didSetUp) {
        SetAnimationData(w);
    }
    // The linked animations are prepared here, before this animation's delay, although they are
    // not played until StartAnimating. Their objects therefore do not wait in an unprepared state.
    for (const engine::Ref<KestrowAnimator>& started : w.StartAnimations) {
        if (KestrowAnimator* other = started.get()) {
            KestrowAnimationWrapper& otherWrapper = other->animationWrapper;
            if (otherWrapper.animationToOrFrom == ToOrFrom::TO) {
                other->SetAnimationData(otherWrapper);
            }
            KestrowAnimationHandler::SetupLerp(otherWrapper, isBackwards);
        }
    }
    KestrowAnimationHandler::SetupLerp(w, isBackwards);

    // StartAnimating raises the count, so the first pass runs with currentLoops at 1.
    w.currentLoops = 0;
    w.isDone = false;
    // Cancels a pending delay as well as a running pass, so playing twice in a row does not leave
    // two passes moving the same object.
    StopCoroutines(w.currentLerps);

    // An override of 0 still replaces the start delay. With startDelay 1 and an override of 0,
    // useDelay is true, but the delay handed on is 0 and DelayThenStart goes through without
    // waiting.
    const bool overrides = isOverrideDelay && overrideDelay > 0.0f;
    const bool useDelay = animateWithDelay && (overrides || w.startDelay > 0.0f);
    StartDelayOrAnimate(useDelay, isOverrideDelay ? overrideDelay : w.startDelay, isBackwards, w);
}

void KestrowAnimator::DoAnimate() {
    DOAnimate(true, false);
}

void KestrowAnimator::DoAnimateBackwards() {
    DOAnimate(true, true);
}

void KestrowAnimator::DoAnimateWithoutDelay() {
    DOAnimate(false, false);
}

void KestrowAnimator::DoAnimateBackwardsWithoutDelay() {
    DOAnimate(false, true);
}

void KestrowAnimator::DoAnimateBackwardsWithNewDelay(float delay) {
    DOAnimate(true, true, delay, true);
}

void KestrowAnimator::StartDelayOrAnimate(bool useDelay, float delay, bool isBackwards,
                                          KestrowAnimationWrapper& wrapper) {
    if (!useDelay) {
        StartAnimating(isBackwards, wrapper);
        return;
    }
    const engine::SequenceHandle handle =
        StartSequence(DelayThenStart(delay, isBackwards, wrapper));
    // The delay is recorded like any other sequence, so StopAnimation during the wait also
    // prevents the start.
    if (handle) {
        wrapper.currentLerps.push_back(handle);
    }
}

engine::Sequence KestrowAnimator::DelayThenStart(float delay, bool isBackwards,
                                                 KestrowAnimationWrapper& wrapper) {
    float counted = 0.0f;
    while (counted + kDelayTolerance < delay) {
        counted += engine::Time::fixedDeltaTime();
        co_await waitForSeconds;
    }
    StartAnimating(isBackwards, wrapper);
}

// Begins one pass, the first or a later loop. The count goes up and OnStarted fires on each pass,
// even if there turns out to be no handler.
void KestrowAnimator::StartAnimating(bool isBackwards, KestrowAnimationWrapper& wrapper) {
    ++wrapper.currentLoops;
    // When a delay led here, the list still holds the handle of that delay, which is the sequence
    // running this code.
    StopCoroutines(wrapper.currentLerps);
    wrapper.OnStarted.Invoke();
    KestrowAnimationHandler* handler = Handler();
    if (handler == nullptr) {
        return;
    }
    StartHandlerSequences(*handler, isBackwards, wrapper);

    // The check comes after this pass has been started, so reaching the limit cuts off the linked
    // animations but not the pass itself. Returning before the increment keeps the counter
    // balanced.
    if (startChainDepth >= kMaxStartChainDepth) {
        engine::Log::Error(
            "KestrowAnimator '{}': its start animations start each other without "
            "end; the chain stops here",
            gameObject().name());
        return;
    }
    ++startChainDepth;
    // The linked animations are played again on each pass of a loop, and each one applies its own
    // start delay.
    for (const engine::Ref<KestrowAnimator>& started : wrapper.StartAnimations) {
        if (KestrowAnimator* other = started.get()) {
            other->DoAnimate();
        }
    }
    --startChainDepth;
}

// Starts a sequence and records its handle in the description, which is how StopCoroutines finds
// it later. A sequence started without this would survive StopAnimation.
void KestrowAnimator::Run(KestrowAnimationWrapper& wrapper, engine::Sequence sequence) {
    const engine::SequenceHandle handle = StartSequence(std::move(sequence));
    if (handle) {
        wrapper.currentLerps.push_back(handle);
    }
}

void KestrowAnimator::StartHandlerSequences(KestrowAnimationHandler& handler, bool isBackwards,
                                            KestrowAnimationWrapper& w) {
    switch (w.animationType) {
        case AnimationType::Rotation:
            Run(w, handler.LerpRotationVectorTo(*this, w, isBackwards));
            break;
        case AnimationType::Scale:
            Run(w, handler.Scale(*this, w, isBackwards));
            break;
        case AnimationType::Position:
            switch (w.animationPositionType) {
                case AnimationPositionType::ObjectWithOffset:
                    Run(w, handler.LerpPositionToTargetWithOffset(*this, w, isBackwards));
                    break;
                case AnimationPositionType::Point:
                    Run(w, handler.LerpPositionFromObjectTo(*this, w, isBackwards));
                    break;
                case AnimationPositionType::PointToPoint:
                    Run(w, handler.LerpPositionPointToPoint(*this, w, isBackwards));
                    break;
                case AnimationPositionType::Force:
                    Run(w, handler.LerpPositionWithForce(*this, w, isBackwards));
                    break;
                case AnimationPositionType::ForceWithCurve:
                    Run(w, handler.LerpPositionWithForceCurve(*this, w, isBackwards));
                    break;
                // Both kinds share one sequence because both run between UI_StartPosition and
                // UI_EndPosition; they differ in whether SetPositionData computes those ends or
                // the designer gives them.
                case AnimationPositionType::UI_PointToPoint:
                case AnimationPositionType::UI_Point:
                    Run(w, handler.LerpUIPositionPointToPoint(*this, w, isBackwards));
                    break;
                case AnimationPositionType::None:
                    break;
            }
            break;
        case AnimationType::Color:
            StartColorSequences(handler, isBackwards, w);
            break;
    }
}

// A fade goes to all collected targets and ignores the shift type. Hue and colour shifts start one
// sequence, picked by the shift type; None starts nothing.
void KestrowAnimator::StartColorSequences(KestrowAnimationHandler& handler, bool isBackwards,
                                          KestrowAnimationWrapper& w) {
    const bool hue = w.animationColorType == AnimationColorType::HueShift;
    switch (w.animationColorType) {
        case AnimationColorType::Fade:
            StartFades(handler, isBackwards, w);
            return;
        case AnimationColorType::HueShift:
        case AnimationColorType::ColorShift:
            break;
        case AnimationColorType::None:
            return;
    }
    switch (w.animationColorShiftType) {
        case AnimationColorShiftType::Text:
            Run(w, hue ? handler.HueShiftText(*this, w, isBackwards)
                       : handler.ColorShiftText(*this, w, isBackwards));
            break;
        case AnimationColorShiftType::Image:
            Run(w, hue ? handler.HueShiftImage(*this, w, isBackwards)
                       : handler.ColorShiftImage(*this, w, isBackwards));
            break;
        case AnimationColorShiftType::Material:
            Run(w, hue ? handler.HueShift(*this, w, isBackwards)
                       : handler.ColorShift(*this, w, isBackwards));
            break;
        case AnimationColorShiftType::None:
            break;
    }
}

void KestrowAnimator::StartFades(KestrowAnimationHandler& handler, bool isBackwards,
                                 KestrowAnimationWrapper& w) {
    // One fade per target; the first live target of each kind is the one that finishes the
    // pass. A target that has gone is skipped, so it never stands in for another.
    bool main = true;
    for (const auto& image : w.lerpChildImages) {
        if (image) {
            Run(w, handler.FadeImage(*this, w, isBackwards, std::exchange(main, false), image));
        }
    }
    main = true;
    for (const auto& image : w.lerpChildRawImages) {
        if (image) {
            Run(w, handler.FadeImage(*this, w, isBackwards, std::exchange(main, false), image));
        }
    }
    main = true;
    // The index is kept across missing materials, so each material stays paired with its own entry
    // in lerpChilds. Where that list is shorter, the owner is an empty reference.
    for (std::size_t i = 0; i < w.lerpChildMaterials.size(); ++i) {
        if (w.lerpChildMaterials[i]) {
            const ObjectRef owner = i < w.lerpChilds.size() ? w.lerpChilds[i] : ObjectRef();
            Run(w, handler.FadeOtherMaterial(*this, w, isBackwards, std::exchange(main, false),
                                             w.lerpChildMaterials[i], owner));
        }
    }
    main = true;
    for (const auto& label : w.lerpChildTexts) {
        if (label) {
            Run(w, handler.FadeText(*this, w, isBackwards, std::exchange(main, false), label));
        }
    }
}

// Closes one pass, not the whole run: the follow-up animations and OnFinished come after each
// loop. With amountOfLoops 2 and yoyo, pass 1 forwards finds 1 < 2 and starts pass 2 backwards,
// which finds 2 < 2 false and ends the run.
void KestrowAnimator::FinishAnimation(KestrowAnimationWrapper& wrapper, bool isBackwards) {
    wrapper.isDone = true;
    if (wrapper.currentLoops < wrapper.amountOfLoops || wrapper.amountOfLoops == -1) {
        const bool next = wrapper.loopType == LoopType::yoyo ? !isBackwards : isBackwards;
        // Without a loop delay the next pass is already started when the follow-ups and OnFinished
        // run, and isDone is false again by then.
        DoLoop(wrapper.loopWithDelay, next, wrapper);
    }
    for (const engine::Ref<KestrowAnimator>& finished : wrapper.FinishAnimations) {
        if (KestrowAnimator* other = finished.get()) {
            other->DoAnimate();
        }
    }
    wrapper.OnFinished.Invoke();
}

// Goes straight to the delay or the pass, reusing the ends that DOAnimate computed, so a relative
// animation does not drift from loop to loop. An inactive or missing object ends the looping and
// leaves isDone true.
void KestrowAnimator::DoLoop(bool withDelay, bool isBackwards, KestrowAnimationWrapper& wrapper) {
    if (!ObjectActive(wrapper) || Handler() == nullptr) {
        return;
    }
    wrapper.isDone = false;
    StartDelayOrAnimate(withDelay && wrapper.startDelay > 0.0f, wrapper.startDelay, isBackwards,
                        wrapper);
}

// Stops the sequences and leaves the object where it is; ResetAnimation is what moves it back.
bool KestrowAnimator::StopAnimation(KestrowAnimationWrapper* wrapper) {
    animationWrapper.isDone = true;
    KestrowAnimationWrapper& w = wrapper != nullptr ? *wrapper : animationWrapper;
    StopCoroutines(w.currentLerps);
    // A body keeps its velocity after the sequence driving it has stopped, so a Force animation
    // has to clear it here.
    if (animationWrapper.animationType == AnimationType::Position &&
        animationWrapper.animationPositionType == AnimationPositionType::Force) {
        if (engine::Rigidbody* body = animationWrapper.rigid.get()) {
            body->SetVelocity(glm::vec3(0.0f));
        }
    }
    return true;
}

// Puts the object back at its rest value, the end that was read from it and not given by the
// designer. An element at (0, 0) sliding in relatively from (0, -300) has that offset as its start
// and (0, 0) as its end, so FROM resets to the end.
void KestrowAnimator::ResetAnimation(KestrowAnimationWrapper* wrapper) {
    hasBeenCalled = false;
    KestrowAnimationWrapper& w = wrapper != nullptr ? *wrapper : animationWrapper;
    engine::GameObject* object = w.objectToLerp.get();
    if (object == nullptr) {
        return;
    }
    const bool to = w.animationToOrFrom == ToOrFrom::TO;
    engine::Transform& transform = object->transform();
    switch (w.animationType) {
        case AnimationType::Position:
            // For PointToPoint both ends are given by the designer, so neither of them is a rest
            // position.
            if (w.animationPositionType != AnimationPositionType::PointToPoint) {
                transform.SetPosition(to ? w.startPos : w.endPos);
            }
            // The anchored position is written after the world position, so it decides where the
            // rectangle ends up.
            if (w.animationPositionType == AnimationPositionType::UI_Point) {
                if (engine::ui::RectTransform* rect = w.rectTransform.get()) {
                    rect->SetAnchoredPosition(to ? w.UI_StartPosition : w.UI_EndPosition);
                }
            }
            break;
        case AnimationType::Rotation:
            transform.SetLocalEulerAngles(to ? w.startRotation : w.endRotation);
            break;
        case AnimationType::Scale:
            transform.SetLocalScale(to ? w.startScale : w.endScale);
            break;
        case AnimationType::Color:
            ResetColor(w, to);
            break;
    }
}

// Finishing comes last, so a description with passes left starts its next one from the reset
// state.
void KestrowAnimator::Reset(bool backwards) {
    StopAnimation();
    ResetAnimation();
    FinishAnimation(animationWrapper, backwards);
}

// The reverse order of Reset: finishing first lets the callbacks and follow-ups run, and the stop
// after it cancels any further pass that FinishAnimation has just started.
void KestrowAnimator::MultiLerpDisable(KestrowAnimationWrapper& wrapper) {
    FinishAnimation(wrapper, false);
    StopAnimation(&wrapper);
    ResetAnimation(&wrapper);
}

void KestrowAnimator::CheckMaterialColorName(MaterialColorName name) {
    KestrowAnimationWrapper& w = animationWrapper;
    if (name == w.lastChosenName) {
        return;
    }
    // Recorded before the material test, so the warning comes once per change of name and not on
    // each call.
    w.lastChosenName = name;
    const std::string_view text = MaterialColorNameText(name);
    if (!w.normalMaterial) {
        engine::Log::Warning(
            "Can not identify if the material has color name : {} because there is no material "
            "provided!",
            text);
        return;
    }
    // Other stands for a property name entered by hand, so materialId is left alone.
    if (name != MaterialColorName::Other) {
        w.materialId = std::string(text);
    }
}

// Computes the start and end values from the object's present state. This can also move the
// object: a TO animation found at its end is put back at its start first. Without an object it
// returns early and didSetUp stays as it was.
void KestrowAnimator::SetAnimationData(KestrowAnimationWrapper& w) {
    w.Init();
    if (w.materialPropertyName != MaterialColorName::Other) {
        w.materialId = std::string(MaterialColorNameText(w.materialPropertyName));
    }
    engine::GameObject* object = w.objectToLerp.get();
    if (object == nullptr) {
        return;
    }
    const bool to = w.animationToOrFrom == ToOrFrom::TO;
    // A TO animation played again from its end starts over from where it first began.
    const bool again = to && w.didSetUp;
    engine::Transform& transform = object->transform();
    switch (w.animationType) {
        case AnimationType::Position:
            SetPositionData(w);
            break;
        case AnimationType::Scale: {
            // Keeps a relative TO from growing with each play. Scale 1 added to a current 1 gives
            // an end of 2; on a replay at 2 the object goes back to 1, so the end is 2 again and
            // not 3. Stopped halfway at 1.5, it is not put back and runs from 1.5 to 2.5.
            if (again && ExtensionMethods::EqualPosition(transform.localScale(), w.endScale)) {
                transform.SetLocalScale(w.startScale);
            }
            const glm::vec3 current = transform.localScale();
            const glm::vec3 designer = w.scale + (w.isRelative ? current : glm::vec3(0.0f));
            AssignEnds(to, current, designer, w.startScale, w.endScale);
            break;
        }
        case AnimationType::Rotation: {
            if (again && SameAngles(transform.localEulerAngles(), w.endRotation)) {
                transform.SetLocalEulerAngles(w.startRotation);
            }
            const glm::vec3 current = transform.localEulerAngles();
            const glm::vec3 designer = w.rotation + (w.isRelative ? current : glm::vec3(0.0f));
            AssignEnds(to, current, designer, w.startRotation, w.endRotation);
            break;
        }
        case AnimationType::Color:
            SetColorData(w);
            break;
    }
    // Set after the switch because SetPositionData and SetColorData read it to tell a first set-up
    // from a repeated one.
    w.didSetUp = true;
}

// Needs a live objectToLerp, which SetAnimationData has checked before calling.
void KestrowAnimator::SetPositionData(KestrowAnimationWrapper& w) {
    engine::GameObject& object = *w.objectToLerp;
    const AnimationPositionType type = w.animationPositionType;
    const bool to = w.animationToOrFrom == ToOrFrom::TO;
    const bool again = to && w.didSetUp;
    if (type == AnimationPositionType::Force) {
        w.rigid = object.GetComponent<engine::Rigidbody>();
    }
    if (!w.rectTransform) {
        w.rectTransform = object.GetComponent<engine::ui::RectTransform>();
    }
    // Both ends are given in the description, so nothing is computed that could overwrite them.
    if (type == AnimationPositionType::PointToPoint) {
        return;
    }
    engine::Transform& transform = object.transform();
    if (again && ExtensionMethods::EqualPosition(transform.position(), w.endPos)) {
        transform.SetPosition(w.startPos);
    }
    const glm::vec3 current = transform.position();
    const glm::vec3 designer = w.position + (w.isRelative ? current : glm::vec3(0.0f));
    AssignEnds(to, current, designer, w.startPos, w.endPos);
    // The target replaces the designer's side of the pair, and the object's own position stays on
    // the other. With the target at (5, 0, 0) and an offset of (0, 1, 0), TO ends at (5, 1, 0). If
    // the target has gone, the ends computed from the position field remain.
    if (type == AnimationPositionType::ObjectWithOffset) {
        if (const engine::GameObject* target = w.target.get()) {
            const glm::vec3 aim = target->transform().position() + w.targetOffset;
            (to ? w.endPos : w.startPos) = aim;
        }
    }
    engine::ui::RectTransform* rect = w.rectTransform.get();
    // UI_PointToPoint leaves here too, which keeps its given UI ends intact.
    if (type != AnimationPositionType::UI_Point || rect == nullptr) {
        return;
    }
    if (again && ExtensionMethods::EqualPosition(rect->anchoredPosition(), w.UI_EndPosition)) {
        rect->SetAnchoredPosition(w.UI_StartPosition);
    }
    const glm::vec2 anchored = rect->anchoredPosition();
    const glm::vec2 designerUi = w.UI_Position + (w.isRelative ? anchored : glm::vec2(0.0f));
    // For a relative FROM with UI_Position (0, -300) and the element at (0, 50), the start becomes
    // (0, -250) and the end (0, 50).
    AssignEnds(to, anchored, designerUi, w.UI_StartPosition, w.UI_EndPosition);
}

// Unlike the other kinds, a replay does not write to the target: the start value simply takes the
// place of the one read. isRelative plays no part in colours.
void KestrowAnimator::SetColorData(KestrowAnimationWrapper& w) {
    const bool to = w.animationToOrFrom == ToOrFrom::TO;
    const bool again = to && w.didSetUp;
    glm::vec4 current = CurrentColor(w);
    if (w.animationColorType == AnimationColorType::Fade) {
        float restAlpha = current.a;
        // After a fade from 1 to 0 the target reads 0. Using the stored start of 1 instead makes
        // the replay fade from 1 to 0 again and not from 0 to 0.
        if (again && ExtensionMethods::EqualPosition(restAlpha, w.endAlpha)) {
            restAlpha = w.startAlpha;
        }
        AssignEnds(to, restAlpha, w.alpha, w.startAlpha, w.endAlpha);
        return;
    }
    if (again && SameColor(current, w.endColor)) {
        current = w.startColor;
    }
    AssignEnds(to, current, w.color, w.startColor, w.endColor);
    if (w.animationColorType == AnimationColorType::HueShift) {
        // Takes the object's own colour in both directions, so for FROM it equals endColor and not
        // startColor.
        w.startHueColor = current;
    }
}

}  // namespace Kestrow::Framework::Animation
