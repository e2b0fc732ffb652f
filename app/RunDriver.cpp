/*
 * Counts ended runs from game events and, in AtOnce mode, starts the next one from the frame
 * update. Start subscribes the handlers; the score handler and OnGameEnd append to scores_, whose
 * size is the number of runs ended and so decides finished(). LateUpdate polls between runs and
 * either clicks a menu button or, without a main menu, uses up the waitingToStart_ flag that
 * RunEnded sets.
 */
#include "app/RunDriver.h"

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/LevelingManager.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace Kestrow::Pelloran::App {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

}  // namespace

void RunDriver::Start() {
    subscriptions_.push_back(EventSubscription::SubscribeWithPriority(
        Names::OnGameEnd, NotifyEvent::Bind<&RunDriver::OnGameEnd>(*this), kEndOfRunPriority));
    // Both score events share one handler, so either kind adds one ended run.
    for (const std::string_view score : {Names::UpdateScore, Names::UpdateDailyScore}) {
        subscriptions_.push_back(
            EventSubscription::Subscribe(score, NotifyEvent::Bind<&RunDriver::OnScore>(*this)));
    }
    subscriptions_.push_back(EventSubscription::Subscribe(
        Names::UpdateJumps, NotifyEvent::Bind<&RunDriver::OnJumps>(*this)));
    subscriptions_.push_back(EventSubscription::Subscribe(
        Names::UpdatePerfectJumps, NotifyEvent::Bind<&RunDriver::OnPerfectJumps>(*this)));
    // No run has ended yet; this sets waitingToStart_ so that the first run can start without a
    // menu.
    RunEnded();
}

void RunDriver::LateUpdate() {
    if (mode_ != StartMode::AtOnce || finished()) {
        return;
    }
    Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager == nullptr || manager->isGameStarted()) {
        return;
    }
    // With the menus, the bot takes the quickest way back into play a player has: Retry on the
    // result card, Play when the main menu is up.
    if (UI::MainMenu::instance) {
        // Retry is tried first and one click ends the frame's work, so the two buttons are never
        // both pressed in one update.
        for (engine::ui::Button* start :
             {FindButton(kRetryButton, retry_), FindButton(startButton_, play_)}) {
            if (start != nullptr && start->gameObject().activeInHierarchy() &&
                start->IsInteractable()) {
                start->Click();
                return;
            }
        }
        // With a menu present but no button ready, wait for a later frame rather than fall through
        // to GameStart.
        return;
    }
    if (waitingToStart_) {
        // Cleared before the call, so each RunEnded allows at most one direct start.
        waitingToStart_ = false;
        manager->GameStart();
    }
}

engine::ui::Button* RunDriver::FindButton(std::string_view name,
                                          engine::Ref<engine::ui::Button>& kept) {
    // A failed search leaves `kept` empty, so the next call searches again.
    if (!kept) {
        const engine::Engine* engine = engine::Engine::Current();
        engine::GameObject* found = engine != nullptr ? engine->Find(name) : nullptr;
        kept = found != nullptr ? found->GetComponent<engine::ui::Button>() : nullptr;
    }
    return kept.get();
}

void RunDriver::OnGameEnd(const void* /*sender*/, const Args& args) {
    // A level of the progression won alive ends its tower without a run's end-of-run figures:
    // it is counted here with the score the run has reached and the level's jumps.
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    if (leveling != nullptr && leveling->IsStillAlive() && !finished()) {
        const Gameplay::RunScore* score = Gameplay::RunScore::instance.get();
        // A missing score still adds an entry, 0, because the entry itself is what counts the run.
        scores_.push_back(score != nullptr ? score->Score() : 0);
        if (const Gameplay::Player* player = Gameplay::Player::Instance.get()) {
            jumps_ += player->jumpCount;
            perfectJumps_ += player->perfectJumpCount;
        }
    }
    // Comes after the push above, so a won level that reaches runsWanted_ does not ask for another
    // start.
    RunEnded();
    Framework::Events::GameEventManager::Instance().NotifyWithPriority(Names::OnGameEnd, args,
                                                                       false);
}

void RunDriver::RunEnded() {
    if (finished()) {
        return;
    }
    waitingToStart_ = mode_ == StartMode::AtOnce;
}

void RunDriver::OnScore(const void* /*sender*/, const Args& args) {
    // With runsWanted_ at 3, the third entry makes finished() true; an event without a number
    // counts as a run scoring 0.
    scores_.push_back(args.GetInt(0).value_or(0));
}

void RunDriver::OnJumps(const void* /*sender*/, const Args& args) {
    jumps_ += args.GetInt(0).value_or(0);
}

void RunDriver::OnPerfectJumps(const void* /*sender*/, const Args& args) {
    perfectJumps_ += args.GetInt(0).value_or(0);
}

}  // namespace Kestrow::Pelloran::App
