/*
 * Walks a game object's hierarchy to gather descendants or their components, compares positions
 * within a tolerance, and measures how long linked animations run. The component searches start
 * from the flat list GetChildren builds, so they share its order and leave out the parent itself.
 * The duration comes from a recursion that remembers the path it is on. No state is kept between
 * calls.
 */
#include "framework/utility/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/KestrowAnimator.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Utility {
namespace {

using Animation::KestrowAnimator;

// The pointers do not own: the hierarchy keeps its children in unique_ptrs, so an entry dangles
// once its object is destroyed.
void CollectChildren(const engine::GameObject& parent, std::vector<engine::GameObject*>& out) {
    for (const std::unique_ptr<engine::GameObject>& child : parent.children()) {
        out.push_back(child.get());
        CollectChildren(*child, out);
    }
}

template <typename T>
std::vector<T*> ChildComponents(const engine::GameObject& parent) {
    std::vector<T*> found;
    for (engine::GameObject* child : ExtensionMethods::GetChildren(parent)) {
        if (T* component = child->GetComponent<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

// Animators on the chain from the first one down to the one being measured. Chains are a
// handful deep; a cycle (two animators that start each other) ends where it repeats.
float ChainDuration(const KestrowAnimator& animator, bool withDelay,
                    std::vector<const KestrowAnimator*>& chain) {
    const auto& wrapper = animator.animationWrapper;
    const float own = wrapper.duration + (withDelay ? wrapper.startDelay : 0.0f);
    // Tested before this animator is pushed, so the recursion ends on a repeat. An animator that
    // restarts itself at its end counts as own + 0.
    if (std::find(chain.begin(), chain.end(), &animator) != chain.end()) {
        return 0.0f;
    }
    chain.push_back(&animator);
    float total = own;
    for (const engine::Ref<KestrowAnimator>& started : wrapper.StartAnimations) {
        if (const KestrowAnimator* next = started.get()) {
            total = std::max(total, ChainDuration(*next, true, chain));
        }
    }
    // With own = 3, a started chain of 4 gives max(3, 4) = 4, and a finishing chain of 1.5 then
    // gives max(4, 3 + 1.5) = 4.5.
    for (const engine::Ref<KestrowAnimator>& finished : wrapper.FinishAnimations) {
        if (const KestrowAnimator* next = finished.get()) {
            total = std::max(total, own + ChainDuration(*next, true, chain));
        }
    }
    // Leaves just the current path in the chain, so an animator reached through two separate
    // branches is measured in both.
    chain.pop_back();
    return total;
}

}  // namespace

std::vector<engine::GameObject*> ExtensionMethods::GetChildren(const engine::GameObject& parent) {
    std::vector<engine::GameObject*> children;
    CollectChildren(parent, children);
    return children;
}

std::vector<engine::ui::Text*> ExtensionMethods::GetChildTexts(const engine::GameObject& parent) {
    return ChildComponents<engine::ui::Text>(parent);
}

std::vector<engine::ui::Image*> ExtensionMethods::GetChildImages(const engine::GameObject& parent) {
    return ChildComponents<engine::ui::Image>(parent);
}

std::vector<engine::ui::RawImage*> ExtensionMethods::GetChildRawImages(
    const engine::GameObject& parent) {
    return ChildComponents<engine::ui::RawImage>(parent);
}

std::vector<std::shared_ptr<engine::render::Material>> ExtensionMethods::GetChildMaterials(
    const engine::GameObject& parent) {
    std::vector<std::shared_ptr<engine::render::Material>> materials;
    for (engine::render::MeshRenderer* meshRenderer :
         ChildComponents<engine::render::MeshRenderer>(parent)) {
        // Renderers without a material are skipped, so positions here need not match the
        // renderers'. A material shared by two renderers appears twice.
        if (meshRenderer->sharedMaterial()) {
            materials.push_back(meshRenderer->sharedMaterial());
        }
    }
    return materials;
}

bool ExtensionMethods::EqualPosition(glm::vec3 a, glm::vec3 b) {
    return EqualPosition(a.x, b.x) && EqualPosition(a.y, b.y) && EqualPosition(a.z, b.z);
}

bool ExtensionMethods::EqualPosition(glm::vec2 a, glm::vec2 b) {
    return EqualPosition(a.x, b.x) && EqualPosition(a.y, b.y);
}

// The vector overloads apply this to one axis at a time, not to the distance. A NaN on either side
// compares unequal.
bool ExtensionMethods::EqualPosition(float a, float b) {
    return std::fabs(a - b) <= kPositionTolerance;
}

float ExtensionMethods::TotalDuration(const KestrowAnimator& animator, bool withDelay) {
    std::vector<const KestrowAnimator*> chain;
    return ChainDuration(animator, withDelay, chain);
}

}  // namespace Kestrow::Framework::Utility
