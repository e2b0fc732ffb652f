/*
 * Keeps a list of copies of one template and serves spawns from it. Start fills the list, a spawn
 * wakes the first inactive copy or appends a new one, and the fixed step watches idle copies to
 * decide when one is destroyed. They share one idle clock: reusing a copy sets it back to zero,
 * while a spawn that has to make a copy leaves it alone.
 */
#include "framework/pooling/ObjectPool.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Framework::Pooling {

void ObjectPool::Start() {
    InstantiatePool();
}

void ObjectPool::InstantiatePool() {
    // A negative count becomes 0 before the cast; converted to unsigned it would be a huge size.
    const auto wanted = static_cast<std::size_t>(std::max(amountOfObjects, 0));
    objects.reserve(wanted);
    // Entries already in the list count: with 2 present and 5 wanted, 3 are made. AddNewObject
    // appends, which ends the loop; a null result has to leave it, since the list would not grow.
    while (objects.size() < wanted) {
        engine::GameObject* copy = AddNewObject();
        if (copy == nullptr) {
            return;
        }
        copy->SetActive(false);
    }
}

engine::GameObject* ObjectPool::AddNewObject() {
    if (!targetObject) {
        engine::Log::Error("ObjectPool '{}' has no template; nothing is made", gameObject().name());
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(*targetObject, parentObject.get());
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.SetActive(true);
    copy.transform().SetLocalScale(glm::vec3(1.0f));
    objects.emplace_back(&copy);
    return &copy;
}

engine::GameObject* ObjectPool::GetInactiveObject(bool activate) {
    // Dead entries go first, so the loop below can dereference each one unchecked.
    std::erase_if(objects, [](const engine::Ref<engine::GameObject>& copy) {
        return !copy || copy->destroyRequested();
    });
    for (const engine::Ref<engine::GameObject>& copy : objects) {
        // A copy under an inactive parent counts as inactive too.
        if (!copy->activeInHierarchy()) {
            if (activate) {
                copy->SetActive(true);
            }
            return copy.get();
        }
    }
    return nullptr;
}

int ObjectPool::CountInactive() const {
    int inactive = 0;
    for (const engine::Ref<engine::GameObject>& copy : objects) {
        // This const count cannot prune the list, so dead entries are skipped instead.
        if (copy && !copy->destroyRequested() && !copy->activeInHierarchy()) {
            ++inactive;
        }
    }
    return inactive;
}

engine::GameObject* ObjectPool::GetInactiveObjectToSpawn() {
    if (engine::GameObject* copy = GetInactiveObject(true)) {
        durationTooManyObjects = 0.0f;
        return copy;
    }
    return AddNewObject();
}

engine::GameObject* ObjectPool::SpawnObjectAt(const engine::GameObject& newParent) {
    engine::GameObject* copy = GetInactiveObjectToSpawn();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->transform().SetPosition(newParent.transform().position());
    copy->transform().SetLocalScale(glm::vec3(1.0f));
    // The quaternion takes w first, so this is no rotation.
    copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetActive(true);
    return copy;
}

void ObjectPool::FixedUpdate() {
    if (!allowDeactivation) {
        return;
    }
    amountUnused += CountInactive();
    areInactives = amountUnused > 0;
    durationTooManyObjects =
        areInactives ? durationTooManyObjects + engine::Time::fixedDeltaTime() : 0.0f;
    // The clock must go past the limit: at exactly 10.0 with a limit of 10.0 nothing is destroyed
    // yet.
    if (durationTooManyObjects <= maxInactiveTime) {
        return;
    }
    durationTooManyObjects = 0.0f;
    // The surplus copy goes without being woken first: woken, it would show for the frame
    // that is left before the destruction lands.
    engine::GameObject* surplus = GetInactiveObject(false);
    if (surplus == nullptr) {
        return;
    }
    // Taken off the list before the destruction, so no later spawn can pick it.
    std::erase(objects, engine::Ref<engine::GameObject>(surplus));
    engine::Destroy(*surplus);
}

void ObjectPool::ClearPool() {
    objects.clear();
}

}  // namespace Kestrow::Framework::Pooling
