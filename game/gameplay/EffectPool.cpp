/*
 * Shows effects by reusing live copies instead of building one per show. Both entry points get a
 * copy through Ensure, place it if it already existed, and arm its timer. A slot that has lost its
 * object is filled again on the next show, so callers need not prepare anything. The single form
 * reuses one copy, while the alternating form takes its slots in turn.
 */
#include "game/gameplay/EffectPool.h"

#include <vector>

#include "game/gameplay/PooledEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// The live copy in `slot`, made at the place when there is none; `made` says which.
engine::GameObject& Ensure(engine::Ref<engine::GameObject>& slot,
                           const engine::SceneTemplate& effect, glm::vec3 position,
                           const glm::quat& rotation, bool& made) {
    if (engine::GameObject* live = slot.get()) {
        made = false;
        return *live;
    }
    // Needs a current engine. The copy is kept across scene loads, since the slot may be used
    // again in a later scene.
    engine::GameObject& copy = engine::Engine::Current()->Instantiate(effect, position, rotation);
    engine::DontDestroyOnLoad(copy);
    copy.AddComponent<PooledEffect>();
    slot = &copy;
    made = true;
    return copy;
}

void Place(engine::GameObject& copy, glm::vec3 position, const glm::quat& rotation) {
    // Moved while still put away, so it does not appear at its old place first.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    copy.SetActive(true);
}

void PutAwayAfter(engine::GameObject& copy, float seconds) {
    if (PooledEffect* timer = copy.GetComponent<PooledEffect>()) {
        timer->Arm(seconds);
    }
}

}  // namespace

engine::GameObject& EffectPool::ShowSingle(engine::Ref<engine::GameObject>& copy,
                                           const engine::SceneTemplate& effect, glm::vec3 position,
                                           const glm::quat& rotation) {
    bool made = false;
    engine::GameObject& live = Ensure(copy, effect, position, rotation, made);
    // A new copy was already created at this position and rotation.
    if (!made) {
        Place(live, position, rotation);
    }
    PutAwayAfter(live, kSingleSeconds);
    return live;
}

engine::GameObject& EffectPool::ShowAlternating(Alternating& pool,
                                                const engine::SceneTemplate& effect,
                                                glm::vec3 position, const glm::quat& rotation) {
    engine::Ref<engine::GameObject>& slot = pool.copies[pool.next];
    // Taking turns lets the previous show play on while the next starts; with two copies the slots
    // go 0, 1, 0.
    pool.next = (pool.next + 1) % pool.copies.size();
    bool made = false;
    engine::GameObject& live = Ensure(slot, effect, position, rotation, made);
    if (!made) {
        // Kept between shows so that a perfect landing allocates nothing (main thread only).
        static std::vector<tween::TweenAnimation*> animations;
        // The list is shared by all pools, so it may still hold animations of another copy.
        animations.clear();
        live.GetComponentsInChildren(animations, true);
        for (tween::TweenAnimation* animation : animations) {
            // Rewound before the copy is switched on, so it does not appear in the end pose of its
            // last show; the restart comes once it is placed and active.
            animation->Rewind();
        }
        Place(live, position, rotation);
        for (tween::TweenAnimation* animation : animations) {
            animation->Restart();
        }
    }
    // Armed for new and reused copies alike, so each show gets its full time.
    PutAwayAfter(live, kAlternatingSeconds);
    return live;
}

}  // namespace Kestrow::Pelloran::Gameplay
