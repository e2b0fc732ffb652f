#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::UI {

// A last link of the end-of-run chain "OnGameEnd" (priority 2): brings back the level select
// after a preset level, or the main menu after an endless run and then asks for a rating.
// It does not hand the chain on, so of the links sharing its priority only the one that
// subscribed first (started first) is called.
class EndGameEvent : public engine::Component {
  public:
    static constexpr std::int32_t kPriority = 2;

    void Start() override;

    void OpenEndScreen(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    Framework::Events::EventSubscription gameEnd_;
};

}  // namespace Kestrow::Pelloran::UI
