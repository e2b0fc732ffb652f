#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/utility/Singleton.h"

namespace Kestrow::Module::Revive {

// Settings of the revive offer (designer data).
struct ReviveData {
    bool OfferVideoForRevive = true;
    float ReviveTimer = 5.0f;  // seconds the offer stays open
    bool EnableHighscoreRevive = false;
    int MinimumHighscore = 0;
    float PercentFromHighscore = 0.0f;
    bool EnableChallengeRevive = false;
    int MinimumChallenge = 0;
    float PercentFromXValueChallenge = 0.0f;
    float PercentFromZValueChallenge = 0.0f;
};

// Answers a revive request. Without a rewarded video the request fails at once, so no run
// waits for an offer that cannot be made; the offer screen comes with the menus.
class ReviveManager : public Framework::Utility::Singleton<ReviveManager> {
  public:
    ReviveData reviveData;
    bool LoggingEnabled = false;

    void Start() override;

    void DoRevive(const void* sender, const Framework::Events::GameEventArgs& args);
    bool CanDoReviveCheck(const Framework::Events::GameEventArgs& args) const;
    float GetReviveTime() const { return reviveData.ReviveTimer; }

  private:
    void LogString(const char* text) const;

    Framework::Events::EventSubscription reviveRequest_;
};

}  // namespace Kestrow::Module::Revive
