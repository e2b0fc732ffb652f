#include "game/gameplay/EffectPool.h"

#include <vector>

#include "game/gameplay/PooledEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// Makes the copy at the place, or reports that it existed already.
bool MakeIfMissing(engine::Ref<engine::GameObject>& copy, const engine::SceneTemplate& effect,
                   glm::vec3 position, const glm::quat& rotation) {
    if (copy) {
        return false;
    }
    engine::GameObject& made = engine::Engine::Current()->Instantiate(effect, position, rotation);
    engine::DontDestroyOnLoad(made);
    made.AddComponent<PooledEffect>();
    copy = &made;
    return true;
}

void Place(engine::GameObject& copy, glm::vec3 position, const glm::quat& rotation) {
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
    if (!MakeIfMissing(copy, effect, position, rotation)) {
        Place(*copy, position, rotation);
    }
    PutAwayAfter(*copy, kSingleSeconds);
    return *copy;
}

engine::GameObject& EffectPool::ShowAlternating(Alternating& pool,
                                                const engine::SceneTemplate& effect,
                                                glm::vec3 position, const glm::quat& rotation) {
    engine::Ref<engine::GameObject>& copy = pool.copies[pool.next];
    pool.next = (pool.next + 1) % pool.copies.size();
    if (!MakeIfMissing(copy, effect, position, rotation)) {
        const std::vector<tween::TweenAnimation*> animations =
            copy->GetComponentsInChildren<tween::TweenAnimation>(true);
        for (tween::TweenAnimation* animation : animations) {
            animation->Rewind();
        }
        Place(*copy, position, rotation);
        for (tween::TweenAnimation* animation : animations) {
            animation->Restart();
        }
    }
    PutAwayAfter(*copy, kAlternatingSeconds);
    return *copy;
}

}  // namespace Kestrow::Pelloran::Gameplay
