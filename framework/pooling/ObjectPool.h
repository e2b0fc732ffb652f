#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Framework::Pooling {

// Copies of one template made once and reused: a spawn takes the first inactive copy, or
// makes another when every copy is in use; a copy goes back by being deactivated. While
// allowed, copies that are not needed are destroyed one at a time, one per
// maxInactiveTime of accumulated idleness, so a burst of spawns does not keep its copies
// for ever. Nothing is allocated by a spawn that finds an inactive copy.
class ObjectPool : public engine::Component {
  public:
    // Designer fields, in the designer's order.
    std::shared_ptr<const engine::SceneTemplate> targetObject;
    int amountOfObjects = 0;
    engine::Ref<engine::GameObject> parentObject;
    bool allowDeactivation = true;
    float maxInactiveTime = 10.0f;  // seconds of scaled time
    std::vector<engine::Ref<engine::GameObject>> objects;
    // Inactive copies counted step after step since the pool began; never reset, so once
    // one copy has been seen idle the destruction clock runs whenever there is any.
    int amountUnused = 0;
    bool areInactives = false;
    float durationTooManyObjects = 0.0f;  // seconds toward the next destruction

    void Start() override;
    void FixedUpdate() override;

    // Makes copies until the pool holds amountOfObjects, each put away at once.
    void InstantiatePool();
    // An inactive copy, now active, or a new one when none is free. Never null while the
    // pool has a template.
    engine::GameObject* GetInactiveObjectToSpawn();
    // A copy moved to `newParent`'s world position (it keeps its own parent), upright, at
    // unit scale and active.
    engine::GameObject* SpawnObjectAt(const engine::GameObject& newParent);
    // Forgets the copies without destroying them.
    void ClearPool();

  private:
    engine::GameObject* AddNewObject();
    // The first copy, in list order, that is not active in the scene; activated with
    // `activate`. Copies destroyed from outside are dropped from the list on the way.
    engine::GameObject* GetInactiveObject(bool activate);
    int CountInactive() const;
};

}  // namespace Kestrow::Framework::Pooling
