#pragma once

#include "platform/engine/Component.h"

namespace engine::ui {

// Controls a whole branch of the UI at once: everything drawn on its object and below it is
// drawn at `alpha` times its own opacity, the controls below it take input only while it is
// interactable, and the graphics below it count for the hit test only while it blocks
// raycasts. A fully transparent group still catches taps (a screen fading in is already
// there); a group that does not block raycasts lets them through to what lies beneath.
//
// Groups nest: alphas multiply, the two flags must hold for every enclosing group, up to and
// including the first group that ignores its parents. A disabled group counts as absent.
class CanvasGroup final : public Component {
  public:
    float alpha() const noexcept { return alpha_; }
    // Clamped to 0..1; not-a-number reads as 1.
    void SetAlpha(float alpha) noexcept;
    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept { interactable_ = interactable; }
    bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) noexcept { blocksRaycasts_ = blocks; }

    // This group does not look at the groups above it.
    bool ignoreParentGroups = false;

    // What the groups on `object` and above it add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
    // `inherited` combined with the group on one object (if any, enabled): what the objects
    // below it see. Returns whether the object has a live group.
    static bool Combine(const GameObject& object, Effect& inherited);
    // `inherited` combined with one group (nothing when it is disabled).
    static void CombineOne(const CanvasGroup& group, Effect& inherited);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine::ui
