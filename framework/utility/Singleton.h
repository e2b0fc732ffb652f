#pragma once

#include "framework/utility/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace Kestrow::Framework::Utility {

// Base of the scene components that exist once (the game's managers). The first T
// component created registers itself as the instance; reading `Instance()` when there is
// none creates one on a new root object that survives scene changes. A destroyed instance
// counts as absent, so the registration clears itself with its component.
//
//     class StatManager : public Singleton<StatManager> {
//         void AwakeSingleton() override { Load(); }
//     };
//     StatManager::Instance().Get("TotalRuns");
//
// Subclasses initialise in AwakeSingleton, which runs only for the registered instance;
// Awake itself belongs to this base. Main thread only.
template <typename T>
class Singleton : public engine::Component {
  public:
    static T& Instance() {
        if (T* live = instance_.get()) {
            return *live;
        }
        engine::Log::Warning("Singleton instantiated of type {}", TypeName<T>());
        engine::GameObject& object = engine::CreateGameObject("Singleton" + TypeName<T>());
        T& created = object.AddComponent<T>();
        instance_ = &created;
        engine::DontDestroyOnLoad(object);
        return created;
    }

    // Whether a live instance is registered; never creates one.
    static bool InstanceExists() { return static_cast<bool>(instance_); }

  protected:
    Singleton() = default;

    // The subclass's initialisation, run once by the registered instance when it wakes.
    virtual void AwakeSingleton() {}

  private:
    // A second component of the same class in a scene is neither registered nor
    // initialised nor destroyed: the first one created stays the instance. (Instance()
    // registers its component before it wakes when called during a scene build, hence the
    // test against this.)
    void Awake() final {
        if (instance_ && instance_.get() != this) {
            return;
        }
        instance_ = static_cast<T*>(this);
        if (gameObject().parent() == nullptr) {
            engine::DontDestroyOnLoad(gameObject());
        }
        AwakeSingleton();
    }

    static inline engine::Ref<T> instance_;
};

}  // namespace Kestrow::Framework::Utility
