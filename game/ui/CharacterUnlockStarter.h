#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::UI {

// A last link of the end-of-run chain "OnGameEnd" (priority 2): after a run in which a
// challenge was completed it starts the unlock of a random character; otherwise it brings
// back the level select (preset levels) or the main menu (endless runs). It does not hand the
// chain on, unless `handsOnWhenNothingToUnlock` is set: then, with nothing to unlock, it leaves
// bringing the screens back to the next link (the end screen, which also offers the rating),
// so that both links of the same priority get their turn. The game scene sets it and starts
// this link before the end screen.
//
// The game has no character catalogue yet, so no character can be unlocked: the menus always
// come back, and an owed prompt stays owed.
class CharacterUnlockStarter : public engine::Component {
  public:
    static constexpr std::int32_t kPriority = 2;

    bool OpenPrompt = false;
    bool handsOnWhenNothingToUnlock = false;

    void Start() override;

    // "OnChallengeCompleted".
    void EnablePrompt(const void* sender, const Framework::Events::GameEventArgs& args);
    void OpenEndScreen(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    Framework::Events::EventSubscription challengeCompleted_;
    Framework::Events::EventSubscription gameEnd_;
};

}  // namespace Kestrow::Pelloran::UI
