#include "game/ui/CurrencyCounter.h"

#include <string>

#include "framework/events/GameEventNames.h"
#include "framework/stats/StatManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::UI {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;
using Framework::Stats::StatManager;

void CurrencyCounter::Start() {
    Instance = this;
    pickup_ = EventSubscription::Subscribe(
        Names::OnCurrencyPickup, NotifyEvent::Bind<&CurrencyCounter::OnUpdateAdditive>(*this));
    update_ = EventSubscription::Subscribe(Names::UpdateCurrency,
                                           NotifyEvent::Bind<&CurrencyCounter::OnUpdate>(*this));
    OnUpdate(nullptr, GameEventArgs());
}

void CurrencyCounter::OnDestroy() {
    Instance.ResetIf(this);
}

engine::ui::Text* CurrencyCounter::Label() {
    if (!looked_) {
        looked_ = true;
        text_ = GetComponent<engine::ui::Text>();
    }
    return text_.get();
}

void CurrencyCounter::OnUpdate(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (BlockUpdate) {
        return;
    }
    const int before = stat;
    stat = StatManager::InstanceExists()
               ? StatManager::Instance().GetStatValue("TotalCurrency").GetValue<int>()
               : 0;
    Show();
    if (engine::Time::time() >= kQuietStartSeconds && stat != before) {
        Pulse();
    }
}

void CurrencyCounter::OnUpdateAdditive(const void* /*sender*/, const GameEventArgs& args) {
    if (BlockUpdate) {
        return;
    }
    const int amount = args.GetInt(0).value_or(0);
    stat += amount;
    Show();
    if (engine::Time::time() >= kQuietStartSeconds && amount != 0) {
        Pulse();
    }
}

void CurrencyCounter::Show() {
    const std::string digits = std::to_string(stat);
    if (engine::ui::Text* label = Label()) {
        label->SetText(digits);
    }
    engine::Log::Info("Currency ticker set to " + digits);
}

void CurrencyCounter::Pulse() {
    Framework::Animation::KestrowAnimator* pulse = Animation.get();
    if (pulse == nullptr) {
        return;
    }
    engine::GameObject* pulsed = pulse->animationWrapper.objectToLerp.get();
    if (pulsed == nullptr) {
        pulsed = &pulse->gameObject();
    }
    pulsed->transform().SetLocalScale(glm::vec3(1.0f));
    pulse->DoAnimate();
}

}  // namespace Kestrow::Pelloran::UI
