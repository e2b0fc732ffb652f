#pragma once

#include <optional>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/menu/MenuScreenBase.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace localization {
class Localize;
}  // namespace localization

namespace Kestrow::Framework::Menu {

// The high-score screen: a link of the "OnGameEnd" priority chain at priority 1. The chain's
// arguments are the run's score (0) and the score it must beat for the screen to open (1);
// with a score that does not beat it, or fewer than two int arguments, the screen hands the
// chain on at once. Opened, it hands on when it closes.
//
// A game whose screen shows more than the score (a result card after every run) derives
// from it and decides in CheckScore when to open and what to say.
class MenuHighScore : public MenuScreenBase {
  public:
    static constexpr int kGameEndPriority = 1;

    void Start() override;
    // The base close without delay, then the chain goes on.
    void CloseMenu() override;

    void OnOpenMenuHighScoreEndPoint(const void* sender, const Events::GameEventArgs& eventArgs);
    virtual void CheckScore(int minReqScore, int score, int highscore, int totalRuns);
    // Hands the chain on with the arguments it came with; nothing before any arrived.
    void TriggerEndGameNext();

    void ShareHighScore();
    // Nothing to share to on this platform.
    void OpenShareBox() {}
    void PlayAnimationNormal();
    void PlayAnimationReverse();
    // 0: a picture (a const render::TextureData), 1: a bool; the screen shows a copy of the
    // picture only when the bool is false. Logs both.
    void OnScreenShotTakenEndPoint(const void* sender, const Events::GameEventArgs& eventArgs);
    void OnShareSheetClosedEndPoint(const void* sender, const Events::GameEventArgs& eventArgs);

    // Designer fields.
    engine::Ref<engine::ui::Text> highScoreValueText;
    // Its term is set when the screen opens: "new highscore" or "great score".
    engine::Ref<localization::Localize> highScoreText;
    engine::Ref<engine::ui::Image> screenshot;
    // Seconds before the share box would open.
    float delayShareBox = 2.0F;
    std::vector<engine::Ref<Animation::KestrowAnimator>> animationSequence;

    // The argument list of the last "OnGameEnd" step that reached the screen.
    std::optional<Events::GameEventArgs> args;

  private:
    Events::EventSubscription onGameEnd;
};

}  // namespace Kestrow::Framework::Menu
