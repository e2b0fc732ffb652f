/*
 * Shows or hides a pickup by its height relative to the player, and lets the player collect it
 * once during a run. Both paths do nothing unless a run is going on and a player exists.
 */
#include "game/gameplay/CurrencyObject.h"

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

bool RunGoingOn() {
    return GameManager::instance && GameManager::instance->gameStarted;
}

}  // namespace

void CurrencyObject::Update() {
    Player* player = Player::Instance.get();
    if (!RunGoingOn() || player == nullptr) {
        return;
    }
    const float reach = Level::ChunksManager::instance
                            ? Level::ChunksManager::instance->disableRenderingAbovePlayerY
                            : 0.0f;
    wasVisible = visible;
    // With the player at 10 and a reach of 8, a pickup shows below 18. Without a chunk manager the
    // reach is 0.
    visible = transform().position().y < player->transform().position().y + reach;
    // Children are switched only on a change, and this object itself stays active so that it can
    // go on checking.
    if (visible != wasVisible && player->canUpdate) {
        for (std::size_t i = 0; i < transform().childCount(); ++i) {
            transform().GetChild(i)->gameObject().SetActive(visible);
        }
    }
}

void CurrencyObject::OnTriggerEnter(engine::Collider& other) {
    Player* player = Player::Instance.get();
    // Only the player's own collider counts, and once keeps a second contact from paying again.
    if (player == nullptr || player->c != &other || once || !RunGoingOn()) {
        return;
    }
    once = true;
    if (ps) {
        ps->transform().SetParent(nullptr);
        engine::Destroy(*ps);
    }
    audio::Audio::Play("CurrencyPickup");
    // Counted before the event, so a listener that reads currencyCount finds the new total.
    ++player->currencyCount;
    Framework::Events::GameEventManager::Instance().Notify(
        Framework::Events::EventNames::OnCurrencyPickup, Framework::Events::GameEventArgs{1});
    engine::Destroy(gameObject());
}

}  // namespace Kestrow::Pelloran::Gameplay
