/*
 * Keeps a currency total and the number drawn for it as two values, so that the text can lag
 * behind and catch up. Events change the total in stat, and Draw writes shown_ and the label
 * together. When an event arrives while the object is inactive in the hierarchy, only stat moves;
 * the next OnEnable finds the difference and starts a roll, which Update carries out. An event
 * handled on screen drops a running roll and jumps straight to the total. While BlockUpdate is
 * set, both handlers ignore their events.
 */
#include "game/ui/CurrencyCounter.h"

#include <cmath>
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
    started_ = true;
    // The handler uses neither sender nor arguments, so a direct call with empty ones loads the
    // starting balance.
    OnUpdate(nullptr, GameEventArgs());
}

void CurrencyCounter::OnEnable() {
    // Before Start the balance has not been read, so there is nothing to roll to; equal values
    // mean nothing changed while the number was hidden.
    if (!started_ || shown_ == stat) {
        return;
    }
    if (engine::Time::time() < kQuietStartSeconds) {
        Show();
        return;
    }
    rollFrom_ = shown_;
    rollSeconds_ = 0.0f;
    rolling_ = true;
}

void CurrencyCounter::Update() {
    if (!rolling_) {
        return;
    }
    rollSeconds_ += engine::Time::deltaTime();
    if (rollSeconds_ >= kRollSeconds) {
        rolling_ = false;
        // The last step draws stat itself, so the roll ends exactly on the total however far the
        // frame overshot.
        Show();
        Pulse();
        return;
    }
    const float share = rollSeconds_ / kRollSeconds;
    // Rolling from 100 to 150, 0.3 s of the 0.6 s gives a share of 0.5, so 125 is drawn. A fallen
    // balance counts down, as the difference is then negative.
    Draw(rollFrom_ + static_cast<int>(std::lround(share * static_cast<float>(stat - rollFrom_))));
}

bool CurrencyCounter::OnScreen() const {
    return gameObject().activeInHierarchy();
}

void CurrencyCounter::OnDestroy() {
    Instance.ResetIf(this);
}

engine::ui::Text* CurrencyCounter::Label() {
    // The flag records the search, not its result, so an object without a Text is searched just
    // once.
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
    // Replaces whatever the pickups had added up to; without a stat manager the total becomes 0.
    stat = StatManager::InstanceExists()
               ? StatManager::Instance().GetStatValue("TotalCurrency").GetValue<int>()
               : 0;
    if (!OnScreen()) {
        return;
    }
    // A roll left running would overwrite the jump on the next Update with a value still on its
    // way to stat.
    rolling_ = false;
    Show();
    if (engine::Time::time() >= kQuietStartSeconds && stat != before) {
        Pulse();
    }
}

void CurrencyCounter::OnUpdateAdditive(const void* /*sender*/, const GameEventArgs& args) {
    if (BlockUpdate) {
        return;
    }
    // A missing argument counts as 0: the number is redrawn but does not pulse.
    const int amount = args.GetInt(0).value_or(0);
    stat += amount;
    if (!OnScreen()) {
        return;
    }
    rolling_ = false;
    Show();
    if (engine::Time::time() >= kQuietStartSeconds && amount != 0) {
        Pulse();
    }
}

void CurrencyCounter::Show() {
    Draw(stat);
    engine::Log::Info("Currency ticker set to {}", stat);
}

void CurrencyCounter::Draw(int value) {
    shown_ = value;
    if (engine::ui::Text* label = Label()) {
        label->SetText(std::to_string(value));
    }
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
    // Clears any scale left by a pulse that was cut short before the next one starts.
    pulsed->transform().SetLocalScale(glm::vec3(1.0f));
    pulse->DoAnimate();
}

}  // namespace Kestrow::Pelloran::UI
