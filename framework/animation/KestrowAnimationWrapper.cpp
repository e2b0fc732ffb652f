/*
 * Builds ready-made descriptions for slides, fades and scale effects, and collects the objects,
 * images, texts and materials that an animation works on. The factories only set fields on a fresh
 * description; targets are looked up later, once objectToLerp is set. Init is the full entry
 * point: it runs CheckImageChilds, fills in a missing renderer or particle system, and may collect
 * the descendants again. CheckImageChilds fills gaps in the target lists, while
 * InitApplyToChildren throws the lists away and rebuilds them, so with applyToChildren set,
 * entries put there by hand do not survive.
 */
#include "framework/animation/KestrowAnimationWrapper.h"

#include <algorithm>
#include <utility>

#include "framework/animation/AnimationCurves.h"
#include "framework/utility/ExtensionMethods.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Animation {
namespace {

using Utility::ExtensionMethods;

template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const engine::Ref<T>& entry) { return entry.get() == item; });
}

// Adds `item` when there is one and the list does not hold it yet.
template <typename T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    // The null test lets callers pass a GetComponent result straight in, so a missing component
    // leaves the list as it was.
    if (item != nullptr && !Contains(list, item)) {
        list.emplace_back(item);
    }
}

// Null both when the object has no mesh renderer and when its renderer holds no material; callers
// test the result before storing it.
KestrowAnimationWrapper::MaterialPtr RendererMaterial(const engine::GameObject& object) {
    const auto* meshRenderer = object.GetComponent<engine::render::MeshRenderer>();
    return meshRenderer != nullptr ? meshRenderer->sharedMaterial() : nullptr;
}

}  // namespace

KestrowAnimationWrapper::KestrowAnimationWrapper() : curve(AnimationCurves::Linear()) {}

// The default delay belongs to this overload alone; the one taking a curve needs all four
// arguments, so calls to the two cannot be ambiguous.
KestrowAnimationWrapper KestrowAnimationWrapper::UiSlideFrom(glm::vec2 offset, float duration,
                                                             float startDelay) {
    return UiSlideFrom(offset, duration, startDelay, AnimationCurves::EaseOut());
}

KestrowAnimationWrapper KestrowAnimationWrapper::UiSlideFrom(glm::vec2 offset, float duration,
                                                             float startDelay,
                                                             engine::AnimationCurve curve) {
    KestrowAnimationWrapper wrapper;
    wrapper.animationType = AnimationType::Position;
    wrapper.animationPositionType = AnimationPositionType::UI_Point;
    wrapper.animationToOrFrom = ToOrFrom::FROM;
    // Relative makes UI_Position an offset instead of an absolute anchored position: with {0,
    // -300}, an element standing at (20, 50) starts at (20, -250) and ends at (20, 50).
    wrapper.isRelative = true;
    wrapper.UI_Position = offset;
    wrapper.duration = duration;
    wrapper.startDelay = startDelay;
    wrapper.curve = std::move(curve);
    return wrapper;
}

// The object is left unset, as in the other factories, so an animator given this description
// animates its own object. Without applyToChildren only that object's image and raw image are
// collected.
KestrowAnimationWrapper KestrowAnimationWrapper::FadeIn(float duration, float startDelay,
                                                        bool applyToChildren) {
    KestrowAnimationWrapper wrapper;
    wrapper.animationType = AnimationType::Color;
    wrapper.animationColorType = AnimationColorType::Fade;
    // Must not stay None: target collection skips colour work of that kind, and the fade would
    // find no image.
    wrapper.animationMaterialType = AnimationMaterialType::Image;
    wrapper.animationToOrFrom = ToOrFrom::FROM;
    wrapper.alpha = 0.0f;
    wrapper.applyToChildren = applyToChildren;
    wrapper.duration = duration;
    wrapper.startDelay = startDelay;
    wrapper.curve = AnimationCurves::EaseOut();
    return wrapper;
}

KestrowAnimationWrapper KestrowAnimationWrapper::ScalePopFrom(glm::vec3 fromScale, float duration,
                                                              float startDelay) {
    KestrowAnimationWrapper wrapper;
    wrapper.animationType = AnimationType::Scale;
    wrapper.animationToOrFrom = ToOrFrom::FROM;
    wrapper.scale = fromScale;
    wrapper.duration = duration;
    wrapper.startDelay = startDelay;
    // The curve passes 1 before it settles, and scale is not clamped: from 0.5 to an own scale of
    // 1, a factor of 1.1 gives 0.5 + 1.1 × 0.5 = 1.05.
    wrapper.curve = AnimationCurves::Overshoot();
    return wrapper;
}

KestrowAnimationWrapper KestrowAnimationWrapper::ScalePulse(glm::vec3 toScale, float duration,
                                                            int loops) {
    KestrowAnimationWrapper wrapper;
    wrapper.animationType = AnimationType::Scale;
    wrapper.animationToOrFrom = ToOrFrom::TO;
    wrapper.scale = toScale;
    wrapper.duration = duration;
    wrapper.loopType = LoopType::yoyo;
    // Counts single passes, not round trips: three full pulses need 6.
    wrapper.amountOfLoops = loops;
    wrapper.curve = AnimationCurves::EaseOut();
    return wrapper;
}

void KestrowAnimationWrapper::Init() {
    CheckImageChilds();
    engine::GameObject* object = objectToLerp.get();
    if (object != nullptr) {
        // A particle system or renderer that is already set is kept; the lookup only fills an
        // empty reference.
        if (animationMaterialType == AnimationMaterialType::Particle && !particleSystem) {
            particleSystem = object->GetComponent<engine::render::ParticleSystem>();
        }
        if (animationMaterialType == AnimationMaterialType::Mesh && !renderer) {
            renderer = object->GetComponent<engine::render::MeshRenderer>();
        }
    }
    const bool collectsChildren = animationMaterialType == AnimationMaterialType::Image ||
                                  animationMaterialType == AnimationMaterialType::Text ||
                                  animationColorType == AnimationColorType::Fade;
    // CheckImageChilds has already ended with this same call when there is an object. Repeating it
    // adds no duplicates, because the lists are cleared before they are rebuilt.
    if (collectsChildren && animationMaterialType != AnimationMaterialType::None) {
        InitApplyToChildren();
    }
}

void KestrowAnimationWrapper::CheckImageChilds() {
    engine::GameObject* object = objectToLerp.get();
    if (object == nullptr) {
        return;
    }
    // Without applyToChildren the object itself is the one entry, matching the single material
    // collected below when both lists start empty.
    if (lerpChilds.empty()) {
        lerpChilds.emplace_back(object);
    }
    if (animationType == AnimationType::Color) {
        switch (animationMaterialType) {
            case AnimationMaterialType::None:
                break;
            case AnimationMaterialType::Image:
                if (lerpChildImages.empty()) {
                    AddOnce(lerpChildImages, object->GetComponent<engine::ui::Image>());
                }
                if (lerpChildRawImages.empty()) {
                    AddOnce(lerpChildRawImages, object->GetComponent<engine::ui::RawImage>());
                }
                break;
            case AnimationMaterialType::Text:
                // Unlike the image lists, this one has no empty check: the object's own text joins
                // texts that are already listed, and AddOnce keeps a second call from adding it
                // again.
                AddOnce(lerpChildTexts, object->GetComponent<engine::ui::Text>());
                break;
            default:
                // Every other material kind works on a material; normalMaterial takes precedence
                // over the one on the object's renderer, and nothing is added when both are
                // missing.
                if (lerpChildMaterials.empty()) {
                    MaterialPtr material =
                        normalMaterial ? normalMaterial : RendererMaterial(*object);
                    if (material) {
                        lerpChildMaterials.push_back(std::move(material));
                    }
                }
                break;
        }
    }
    // Outside the colour check, so it runs for every animation type; with applyToChildren it
    // replaces whatever was gathered above.
    InitApplyToChildren();
}

void KestrowAnimationWrapper::InitApplyToChildren() {
    engine::GameObject* object = objectToLerp.get();
    if (!applyToChildren || object == nullptr) {
        return;
    }
    // Clearing comes after the early return, so a description without applyToChildren or without
    // an object keeps its lists. Starting from empty is also what makes repeated calls give the
    // same result.
    lerpChildMaterials.clear();
    lerpChildImages.clear();
    lerpChildRawImages.clear();
    lerpChildTexts.clear();
    lerpChilds.clear();

    // The object's own components go in before those of its descendants, so when it has one, it is
    // at index 0.
    AddOnce(lerpChildImages, object->GetComponent<engine::ui::Image>());
    AddOnce(lerpChildRawImages, object->GetComponent<engine::ui::RawImage>());
    AddOnce(lerpChildTexts, object->GetComponent<engine::ui::Text>());
    for (engine::ui::Text* childText : ExtensionMethods::GetChildTexts(*object)) {
        lerpChildTexts.emplace_back(childText);
    }
    for (engine::ui::Image* image : ExtensionMethods::GetChildImages(*object)) {
        lerpChildImages.emplace_back(image);
    }
    for (engine::ui::RawImage* image : ExtensionMethods::GetChildRawImages(*object)) {
        lerpChildRawImages.emplace_back(image);
    }
    // Each material is installed on the renderer of the object at the same place in
    // lerpChilds, so the two lists are built together: an object without a material is
    // left out of both rather than shifting every later material onto the wrong renderer.
    if (MaterialPtr own = normalMaterial ? normalMaterial : RendererMaterial(*object)) {
        lerpChildMaterials.push_back(std::move(own));
        lerpChilds.emplace_back(object);
    }
    for (engine::GameObject* child : ExtensionMethods::GetChildren(*object)) {
        // Descendants always use their own renderer's material; normalMaterial stands in for the
        // root's only. If the root and child B have none while A and C do, the lists become {A's,
        // C's} and {A, C}, and index 1 means C in both.
        if (MaterialPtr material = RendererMaterial(*child)) {
            lerpChildMaterials.push_back(std::move(material));
            lerpChilds.emplace_back(child);
        }
    }
}

}  // namespace Kestrow::Framework::Animation
