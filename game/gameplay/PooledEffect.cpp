/*
 * Deactivates its object after a delay, cancelling the pending call first so an earlier timer
 * cannot end the new show.
 */
#include "game/gameplay/PooledEffect.h"

#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Gameplay {

void PooledEffect::Arm(float seconds) {
    CancelInvoke(kPutAwayCall);
    Invoke(kPutAwayCall, seconds, [this] { gameObject().SetActive(false); });
}

}  // namespace Kestrow::Pelloran::Gameplay
