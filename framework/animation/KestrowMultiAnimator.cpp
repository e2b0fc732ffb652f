/*
 * Plays one template animator's description on many objects. Each object gets its own copy of the
 * description, made on first use and kept in `animations`, while the sequences run on the
 * template's component, so the template has to be active for a play to start. The Animate calls go
 * through Play, which finds or creates the copy and hands it to the template's DOAnimate. Disable
 * and StopAnimating look up an existing copy and never create one.
 */
#include "framework/animation/KestrowMultiAnimator.h"

#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowAnimator.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Animation {
namespace {

// The template's designer values for another object: the object's own text, rectangle and
// renderers where the template had them, and no targets, chains, callbacks or sequences of
// the template's (those belong to its object).
KestrowAnimationWrapper CopyFor(const KestrowAnimationWrapper& source, engine::GameObject& object) {
    KestrowAnimationWrapper copy = source;
    copy.objectToLerp = &object;
    copy.lerpChildMaterials.clear();
    copy.lerpChildImages.clear();
    copy.lerpChildRawImages.clear();
    copy.lerpChildTexts.clear();
    copy.lerpChilds.clear();
    copy.StartAnimations.clear();
    copy.FinishAnimations.clear();
    copy.OnStarted.RemoveAllListeners();
    copy.OnFinished.RemoveAllListeners();
    copy.currentLoops = 0;
    copy.isDone = false;
    copy.tempMaterial.reset();
    copy.rigid.Reset();
    // The template's reference shows that the description uses this kind of component, so the
    // object's own is looked up to replace it. Left alone, the copy would go on pointing at the
    // template's component. The result is null when the object has none.
    if (source.text) {
        copy.text = object.GetComponent<engine::ui::Text>();
    }
    if (source.rectTransform) {
        copy.rectTransform = object.GetComponent<engine::ui::RectTransform>();
    }
    if (source.renderer) {
        copy.renderer = object.GetComponent<engine::render::MeshRenderer>();
    }
    if (source.particleSystem) {
        copy.particleSystem = object.GetComponent<engine::render::ParticleSystem>();
    }
    // Runs after the target lists are emptied and objectToLerp is changed, so that targets are
    // collected for the new object.
    copy.Init();
    return copy;
}

float OrDefault(float value, float fallback) {
    return value > 0.0f ? value : fallback;
}

}  // namespace

KestrowMultiAnimator::WrapperPtr KestrowMultiAnimator::FindAnimation(
    const engine::GameObject& object) const {
    const auto found = animations.find(&object);
    // The key is a bare address, which a new object can reuse once the old one is destroyed.
    // Comparing the stored reference as well keeps the new object from inheriting the old one's
    // animation.
    if (found == animations.end() || found->second.object.get() != &object) {
        return nullptr;
    }
    return found->second.wrapper;
}

KestrowMultiAnimator::WrapperPtr KestrowMultiAnimator::CreateAnimation(engine::GameObject& object,
                                                                       float curveOffset,
                                                                       float delay,
                                                                       float duration) {
    // The first call for an object fixes its values. If it was created with a duration of 0.5, a
    // later call with 1 returns the same wrapper, still at 0.5.
    if (WrapperPtr existing = FindAnimation(object)) {
        return existing;
    }
    KestrowAnimator* templateAnimator = animator.get();
    if (templateAnimator == nullptr) {
        engine::Log::Warning("KestrowMultiAnimator '{}' has no animator to copy for '{}'",
                             gameObject().name(), object.name());
        return nullptr;
    }
    const KestrowAnimationWrapper& source = templateAnimator->animationWrapper;
    auto wrapper = std::make_shared<KestrowAnimationWrapper>(CopyFor(source, object));
    wrapper->duration = OrDefault(duration, source.duration);
    wrapper->curveOffset = OrDefault(curveOffset, source.curveOffset);
    wrapper->startDelay = OrDefault(delay, source.startDelay);
    // Measures this object instead of relying on ends copied from the template. It matters most
    // for FROM, whose values DOAnimate does not compute again once didSetUp is true.
    templateAnimator->SetAnimationData(*wrapper);
    // Also replaces an entry left behind by a destroyed object at the same address.
    animations[&object] = Entry{engine::Ref<engine::GameObject>(object), wrapper};
    return wrapper;
}

KestrowMultiAnimator::WrapperPtr KestrowMultiAnimator::GetAnimation(engine::GameObject& object) {
    return CreateAnimation(object, 0.0f, 0.0f, 0.0f);
}

KestrowAnimator* KestrowMultiAnimator::PlayableAnimator(const engine::GameObject& object) const {
    KestrowAnimator* templateAnimator = animator.get();
    if (templateAnimator == nullptr || !templateAnimator->gameObject().activeInHierarchy()) {
        engine::Log::Warning(
            "KestrowMultiAnimator '{}' could not start the animation for '{}' because animation "
            "is inactive.",
            gameObject().name(), object.name());
        return nullptr;
    }
    return templateAnimator;
}

void KestrowMultiAnimator::Play(engine::GameObject& object, bool animateWithDelay, bool isBackwards,
                                float overrideDelay, bool isOverrideDelay) {
    // Checked before GetAnimation, so an inactive template logs its warning and no copy is made
    // for the object.
    KestrowAnimator* templateAnimator = PlayableAnimator(object);
    if (templateAnimator == nullptr) {
        return;
    }
    // An object with a Button that cannot be pressed does not animate; one without a Button is not
    // held back.
    if (const auto* button = object.GetComponent<engine::ui::Button>();
        button != nullptr && !button->IsInteractable()) {
        return;
    }
    if (WrapperPtr wrapper = GetAnimation(object)) {
        // DOAnimate gets a plain pointer, and its sequences go on using the wrapper after this
        // call returns. The entry in `animations` keeps it alive, not the local pointer.
        templateAnimator->DOAnimate(animateWithDelay, isBackwards, overrideDelay, isOverrideDelay,
                                    wrapper.get());
    }
}

void KestrowMultiAnimator::Animate(engine::GameObject& object) {
    Play(object, true, false);
}

void KestrowMultiAnimator::Animate(engine::GameObject& object, bool setupLerp,
                                   bool setAnimationData) {
    PlayPrepared(object, setupLerp, setAnimationData, false);
}

void KestrowMultiAnimator::AnimateWithoutDelay(engine::GameObject& object) {
    Play(object, false, false);
}

void KestrowMultiAnimator::AnimateBackwards(engine::GameObject& object) {
    Play(object, true, true);
}

void KestrowMultiAnimator::AnimateBackwards(engine::GameObject& object, bool setupLerp,
                                            bool setAnimationData) {
    PlayPrepared(object, setupLerp, setAnimationData, true);
}

void KestrowMultiAnimator::PlayPrepared(engine::GameObject& object, bool setupLerp,
                                        bool setAnimationData, bool isBackwards) {
    KestrowAnimator* templateAnimator = PlayableAnimator(object);
    WrapperPtr wrapper = templateAnimator != nullptr ? GetAnimation(object) : nullptr;
    if (wrapper == nullptr) {
        return;
    }
    if (setupLerp) {
        KestrowAnimationHandler::SetupLerp(*wrapper, isBackwards);
    }
    if (setAnimationData) {
        templateAnimator->SetAnimationData(*wrapper);
    }
    // Play looks up the same stored wrapper, so the preparation above applies to the description
    // that is played.
    Play(object, true, isBackwards);
}

void KestrowMultiAnimator::AnimateBackwardsWithoutDelay(engine::GameObject& object) {
    Play(object, false, true);
}

void KestrowMultiAnimator::AnimateBackwardsWithNewDelay(engine::GameObject& object, float delay) {
    // The new delay goes to DOAnimate for this play and is not stored, so the copy's startDelay
    // stays as it was for later plays and loops.
    Play(object, true, true, delay, true);
}

// Does not ask for an active template, so an object can be let go after the template is switched
// off. The copy stays in `animations` and is used again by the next Animate.
void KestrowMultiAnimator::Disable(engine::GameObject& object) {
    KestrowAnimator* templateAnimator = animator.get();
    WrapperPtr wrapper = FindAnimation(object);
    if (templateAnimator != nullptr && wrapper != nullptr) {
        templateAnimator->MultiLerpDisable(*wrapper);
    }
}

// Leaves the object where the animation had brought it, whereas Disable also puts it back at rest
// and runs the finish steps.
void KestrowMultiAnimator::StopAnimating(engine::GameObject& object) {
    KestrowAnimator* templateAnimator = animator.get();
    WrapperPtr wrapper = FindAnimation(object);
    if (templateAnimator != nullptr && wrapper != nullptr) {
        templateAnimator->StopAnimation(wrapper.get());
    }
}

void KestrowMultiAnimator::StopAllAnimations() {
    if (KestrowAnimator* templateAnimator = animator.get()) {
        templateAnimator->StopAnimation();
    }
}

}  // namespace Kestrow::Framework::Animation
