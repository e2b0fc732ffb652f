/*
 * Gathers the longest streak while a run is played, then fills and opens the end-of-run card. The
 * events subscribed in Start keep longestStreak_ up to date, and CheckScore reads it through Fill
 * once the run is over. Runs that are not endless go to MenuHighScore's own CheckScore instead.
 * Retry undoes what CheckScore set up, then starts the next run.
 */
#include "game/ui/ResultCard.h"

#include <algorithm>
#include <string>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/MainMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

// The streak sign the in-run counter uses, so the card reads the same way.
constexpr std::string_view kTimes = "×";

// A reference that resolves to nothing is skipped, so a card laid out without one of these texts
// still fills the others.
void Show(engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* shown = text.get()) {
        shown->SetText(value);
    }
}

}  // namespace

void ResultCard::Start() {
    // This override replaces the base class's Start, so the base's own set-up has to be called
    // from here.
    MenuHighScore::Start();
    gameStart_ = EventSubscription::Subscribe(Names::OnGameStart,
                                              NotifyEvent::Bind<&ResultCard::OnGameStart>(*this));
    perfectJump_ = EventSubscription::Subscribe(
        Names::OnPerfectJump, NotifyEvent::Bind<&ResultCard::OnPerfectJump>(*this));
}

void ResultCard::OnGameStart(const void* /*sender*/, const GameEventArgs& /*args*/) {
    // Cleared when the next run starts rather than when the card closes, so the value outlives the
    // run it belongs to.
    longestStreak_ = 0;
}

// The player's count includes the landing that started the streak, as the in-run counter
// knows; only the perfect ones after it make the streak.
void ResultCard::OnPerfectJump(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (const Gameplay::Player* player = Gameplay::Player::Instance.get()) {
        // A count of 4 means 3 perfect landings; a shorter streak later in the run leaves the
        // maximum alone.
        longestStreak_ = std::max(longestStreak_, player->PerfectJumpTotal - 1);
    }
}

void ResultCard::CheckScore(int minReqScore, int score, int highscore, int totalRuns) {
    const Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    // Without a run controller the run is treated as endless and the card opens.
    if (run != nullptr && !run->isEndless()) {
        MenuHighScore::CheckScore(minReqScore, score, highscore, totalRuns);
        return;
    }
    // Equalling the best is not beating it: 120 against 120 celebrates nothing, while 150 against
    // 120 does, and the card then gives 150 as the best too.
    const bool newBest = highscore < score;
    // Filled before it opens, so that the card does not come up with the last run's numbers.
    Fill(score, std::max(score, highscore), newBest);
    ShowInRunPieces(false);
    OpenMenu();
    if (newBest) {
        // The shower waits for the card to arrive: it is thrown from the badge on its edge.
        if (ConfettiBurst* burst = confetti.get()) {
            burst->Play(screenTransitionInDuration);
        }
        audio::Audio::Play(kNewBestSound);
    }
}

void ResultCard::Fill(int score, int best, bool newBest) {
    newBest_ = newBest;
    const bool daily = Gameplay::DailyTower::IsDailyRun();
    if (localization::Localize* heading = highScoreText.get()) {
        const std::string_view celebrated = daily ? kNewDailyBestTerm : kNewBestTerm;
        heading->SetTerm(std::string(newBest ? celebrated : kScoreTerm));
    }
    if (localization::Localize* label = bestLabel.get()) {
        label->SetTerm(std::string(daily ? kDailyBestTerm : kBestTerm));
    }
    Show(highScoreValueText, std::to_string(score));
    Show(bestValueText, std::to_string(best));
    Show(streakValueText, std::string(kTimes) + std::to_string(longestStreak_));
    if (engine::GameObject* badge = newBestBadge.get()) {
        badge->SetActive(newBest);
    }
    const Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    // Without a run controller currency counts as off, and the earned row is hidden.
    const bool currency = run != nullptr && run->CurrencyEnabled();
    if (engine::GameObject* row = earnedRow.get()) {
        row->SetActive(currency);
    }
    if (engine::ui::RectTransform* rect = cardRect.get()) {
        // Worked out from the full cardSize, not from the present size, so filling the card again
        // and again does not keep shrinking it. With a height of 600 and a span of 80 the card
        // stands 520 high without the row.
        rect->SetSizeDelta({cardSize.x, cardSize.y - (currency ? 0.0f : earnedRowSpan)});
    }
    if (currency) {
        const Gameplay::Player* player = Gameplay::Player::Instance.get();
        Show(earnedValueText, "+" + std::to_string(player != nullptr ? player->currencyCount : 0));
    }
}

void ResultCard::Retry() {
    Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    // A run already under way is left alone, so a second tap on Retry cannot restart it.
    if (run == nullptr || run->isGameStarted()) {
        return;
    }
    // Without the arguments the close hands nothing on: the chain ends at the card.
    args.reset();
    CloseMenu();
    if (ConfettiBurst* burst = confetti.get()) {
        // A shower thrown for the last run's new best must not go on over the next run.
        burst->Stop();
    }
    // The main menu may be open by now; it has to be closed before the run starts.
    if (MainMenu* menu = MainMenu::instance.get(); menu != nullptr && menu->isOpen) {
        menu->Close();
    }
    ShowInRunPieces(true);
    run->GameStart();
}

void ResultCard::ShowInRunPieces(bool shown) {
    for (const engine::Ref<engine::GameObject>& piece : hideWhileShown) {
        if (engine::GameObject* object = piece.get()) {
            object->SetActive(shown);
        }
    }
}

}  // namespace Kestrow::Pelloran::UI
