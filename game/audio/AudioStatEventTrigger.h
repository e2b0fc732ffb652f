#pragma once

#include <string>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Audio {

// Plays a gain or a loss sound whenever a stat event reports a change: the first argument
// (an int) of 1 or more is a gain; anything else, nothing included, is a loss.
class AudioStatEventTrigger : public engine::Component {
  public:
    std::string statEventName = "UpdateCurrency";
    std::string positiveSound = "CurrencyReward";
    std::string negativeSound = "CurrencyRemove";

    void Start() override;
    void OnStatEvent(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    Framework::Events::EventSubscription subscription_;
};

}  // namespace Kestrow::Pelloran::Audio
