#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/menu/MenuHighScore.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

class ConfettiBurst;

// The card at the end of every endless run: the score, the best, the run's longest streak,
// what the run earned (only while currency is on), a big Retry and a way back to the menu.
// It is this game's high-score screen, a link of the end-of-run chain at priority 1: the
// chain carries the run's score and the best it had to beat, and a score above that best
// makes the card say "new highscore" and celebrate (a shower of confetti and a chime). One
// card rather than a high-score screen and then a result card, so that Retry is one tap
// away after a new best too.
//
// Closing by Menu (or the back key) hands the chain on to the links that bring the main menu
// back. Retry ends the chain where it stands and starts the next run at once. A preset level,
// or a run given up from the pause menu, carries nothing to show: the card hands on unseen,
// and the level select or the main menu follows as before.
class ResultCard : public Framework::Menu::MenuHighScore {
  public:
    // The chime of a new best: the one a run plays when it passes the best's marker.
    static constexpr std::string_view kNewBestSound = "ScoreIndicatorHighscore";
    // What the heading says after a run that did not beat the best.
    static constexpr std::string_view kScoreTerm = "Score";
    static constexpr std::string_view kNewBestTerm = "new highscore";
    // The same two, and the best's label, after a run on the daily tower: its best is its own.
    static constexpr std::string_view kBestTerm = "Best";
    static constexpr std::string_view kDailyBestTerm = "Daily best";
    static constexpr std::string_view kNewDailyBestTerm = "new daily best";

    void Start() override;
    // In an endless run the card opens whatever the score: `highscore` (the best before the
    // run) only decides whether it says "new highscore". Elsewhere, as the high-score screen.
    void CheckScore(int minReqScore, int score, int highscore, int totalRuns) override;

    // The next endless run, at once: the card goes without handing the chain on (nothing
    // after it is wanted: the main menu would only be closed again).
    void Retry();

    // The most perfect landings in a row in the run being played or last played.
    int longestStreak() const noexcept { return longestStreak_; }
    // Whether the card, as last filled, celebrates a new best.
    bool showsNewBest() const noexcept { return newBest_; }

    // Designer fields.
    engine::Ref<engine::ui::Text> bestValueText;
    engine::Ref<localization::Localize> bestLabel;
    engine::Ref<engine::ui::Text> streakValueText;
    // The row of what the run earned, and its amount; shown only while currency is on.
    engine::Ref<engine::GameObject> earnedRow;
    engine::Ref<engine::ui::Text> earnedValueText;
    // Shown only on a new best (the star badge over the card's top edge).
    engine::Ref<engine::GameObject> newBestBadge;
    engine::Ref<ConfettiBurst> confetti;
    // The card, which stands shorter by `earnedRowSpan` (reference pixels) while the earned
    // row is hidden, so no gap is left where it would be; `cardSize` is its full size.
    engine::Ref<engine::ui::RectTransform> cardRect;
    glm::vec2 cardSize{0.0f};
    float earnedRowSpan = 0.0f;
    // The in-run pieces (the score, the pause button): the card says the score, so they go
    // while it is up, and come back with the run Retry starts.
    std::vector<engine::Ref<engine::GameObject>> hideWhileShown;

  private:
    void OnGameStart(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnPerfectJump(const void* sender, const Framework::Events::GameEventArgs& args);
    void Fill(int score, int best, bool newBest);
    void ShowInRunPieces(bool shown);

    Framework::Events::EventSubscription gameStart_;
    Framework::Events::EventSubscription perfectJump_;
    int longestStreak_ = 0;
    bool newBest_ = false;
};

}  // namespace Kestrow::Pelloran::UI
