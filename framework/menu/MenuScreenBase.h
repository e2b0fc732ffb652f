#pragma once

#include <string>
#include <vector>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceHandle.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace Kestrow::Framework::Animation {
class KestrowAnimation;
class KestrowAnimator;
class KestrowAnimationActivator;
}  // namespace Kestrow::Framework::Animation

namespace Kestrow::Framework::Menu {

// Base of the full-screen menus that slide in and out with designer-made animations.
//
// At start a screen works out how long its transitions take from its animations, takes the
// canvas group on its own object and registers with the screen manager when there is one
// (it never creates the manager for this). Opening and closing are timed sequences counted in
// physics steps (so they follow the scaled clock); while one plays the screen takes no input.
// An opening screen "with delay" first waits out the shared `MenuScreenManager::moveDelay`,
// the length of the transition before it.
//
// The component must sit on an object that stays active; `menuScreen`, the visual root that
// opening shows and closing hides, is normally a child of it (a component on an inactive
// object cannot run its sequences).
class MenuScreenBase : public engine::Component {
  public:
    using Animations = std::vector<engine::Ref<Animation::KestrowAnimation>>;

    // Registers, computes the transition lengths. Subclasses that override it call it first.
    void Start() override;
    // Start for screens that are started by code rather than by the engine.
    void DoStart();

    // Hook run when the screen is shown, before its animations play.
    virtual void OnMenuOpen() {}
    // Without delay: the screen moves in now and its transition length becomes the shared
    // delay. With delay: it waits for the shared delay (the previous transition) first.
    virtual void OpenMenu();
    virtual void OpenMenuWithDelay();
    virtual void CloseMenu();
    virtual void CloseMenuWithDelay();
    // The canvas group's interactable and blocks-raycasts flags together.
    virtual void DisableInteractibility();
    virtual void EnableInteractibility();

    // With a name filter, replaces each list by the animators found on the listed animations'
    // objects whose id contains the filter (case-insensitive), in the order found.
    void ScanAnimationLists();
    // The longest run among `animations`, seconds. Carries `longestDuration` over from every
    // earlier call, so a screen's out duration is never shorter than its in duration.
    float CalculateLongestDuration(const Animations& animations, bool withDelay);
    void DoMoveInAniamtions();
    void DoMoveOutAnimations();
    // How long an in animation waits when played backwards, so that all of them end
    // together and the one that finished last starts first.
    float GetBackwardsDelay(const engine::Ref<Animation::KestrowAnimation>& animation);

    // Designer fields.
    Animations inAnimations;
    Animations outAnimations;
    std::string inAnimationName;
    std::string outAnimationName;
    // Closing plays `outAnimations` instead of the in animations backwards.
    bool hasDifferentMoveOut = false;
    // Closing backwards ignores the animations' start delays.
    bool removeDelays = false;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    bool includedInBreadcrumbs = true;
    // Read by the back-key handling of the game's screens, not here.
    bool androidBackButtonEnabled = true;
    engine::Ref<engine::GameObject> menuScreen;
    // Seconds, computed at start.
    float screenTransitionInDuration = 0.0F;
    float screenTransitionOutDuration = 0.0F;
    // Run at the very start of opening and of closing.
    engine::CallbackList<> menuOpened;
    engine::CallbackList<> menuClosed;
    bool isAnimating = false;

    // Working state of the duration computation (seconds); `longestDuration` is never reset.
    engine::Ref<Animation::KestrowAnimator> animator;
    engine::Ref<Animation::KestrowAnimationActivator> activator;
    float longestDuration = 0.0F;
    float currentDuration = 0.0F;
    float oldDuration = 0.0F;

  protected:
    // The last transitions started; nothing stops one when another starts.
    engine::SequenceHandle openSequence;
    engine::SequenceHandle closeSequence;

  private:
    engine::Sequence OpenSequence(bool withDelay);
    engine::Sequence CloseSequence(bool withDelay);
    void FilterAnimations(Animations& animations, const std::string& name);
};

}  // namespace Kestrow::Framework::Menu
