#pragma once

#include <string>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/menu/MenuScreenBase.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Menu {

// The front screen: the last run's score and the best score. It opens by itself a second
// after it starts, reloads whenever either stat changes and whenever it becomes active, and
// passes each reload on to the IMenuReloadHandler components below it.
class MenuFront : public MenuScreenBase {
  public:
    // Seconds from start to the first opening.
    static constexpr float kFirstOpenDelay = 1.0F;

    void Start() override;
    void OnEnable() override;

    void Reload();
    void OpenMenuFirstTime();

    // Designer fields.
    std::string ScoreName = "Score";
    std::string ScoreBestName = "TopScore";
    engine::Ref<engine::ui::Text> scoreCurrent;
    engine::Ref<engine::ui::Text> scoreBest;
    // Cleared by the first reload. Every reload shows the score as the stat holds it, a zero
    // included, so this no longer decides what is shown.
    bool firstUpdate = true;

  private:
    void OnRunEvent(const void* sender, const Events::GameEventArgs& args);
    void OnStatChanged(const void* sender, const Events::GameEventArgs& args);
    void SubscribeToStat(const std::string& statName, Events::EventSubscription& subscription);

    Events::EventSubscription onGameEnd;
    Events::EventSubscription onGameStart;
    Events::EventSubscription onScore;
    Events::EventSubscription onScoreBest;
};

}  // namespace Kestrow::Framework::Menu
