#include "app/RunDriver.h"

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/Input.h"

namespace Kestrow::Pelloran::App {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

void StartRun() {
    if (Gameplay::GameManager* manager = Gameplay::GameManager::instance.get()) {
        manager->GameStart();
    }
}

}  // namespace

void RunDriver::Start() {
    subscriptions_.push_back(EventSubscription::SubscribeWithPriority(
        Names::OnGameEnd, NotifyEvent::Bind<&RunDriver::OnGameEnd>(*this), kEndOfRunPriority));
    subscriptions_.push_back(EventSubscription::Subscribe(
        Names::UpdateScore, NotifyEvent::Bind<&RunDriver::OnScore>(*this)));
    subscriptions_.push_back(EventSubscription::Subscribe(
        Names::UpdateJumps, NotifyEvent::Bind<&RunDriver::OnJumps>(*this)));
    subscriptions_.push_back(EventSubscription::Subscribe(
        Names::UpdatePerfectJumps, NotifyEvent::Bind<&RunDriver::OnPerfectJumps>(*this)));
    RunEnded();
}

void RunDriver::LateUpdate() {
    if (!waitingForTap_ || (!engine::Input::GetPointerDown() && !engine::Input::GetTapKeyDown())) {
        return;
    }
    waitingForTap_ = false;
    StartRun();
}

void RunDriver::OnGameEnd(const void* /*sender*/, const Args& /*args*/) {
    RunEnded();
}

void RunDriver::RunEnded() {
    if (finished()) {
        return;
    }
    if (mode_ == StartMode::OnTap) {
        waitingForTap_ = true;
    } else {
        StartRun();
    }
}

void RunDriver::OnScore(const void* /*sender*/, const Args& args) {
    scores_.push_back(args.GetInt(0).value_or(0));
}

void RunDriver::OnJumps(const void* /*sender*/, const Args& args) {
    jumps_ += args.GetInt(0).value_or(0);
}

void RunDriver::OnPerfectJumps(const void* /*sender*/, const Args& args) {
    perfectJumps_ += args.GetInt(0).value_or(0);
}

}  // namespace Kestrow::Pelloran::App
