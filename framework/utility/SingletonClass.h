#pragma once

#include <memory>

namespace Kestrow::Framework::Utility {

// The single instance of a plain class T (not a scene component), created with T's
// parameterless constructor the first time anybody asks for it and kept until the
// program ends. Main thread only: nothing here is locked.
//
//     class GameEventManager : public SingletonClass<GameEventManager> { ... };
//     GameEventManager::Instance().Notify(...);
//
// T's parameterless constructor must be reachable from here (public, or this class a
// friend of T).
template <typename T>
class SingletonClass {
  public:
    static T& Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
        }
        return *instance;
    }

    // Never creates the instance: code that runs while the program shuts down asks this
    // first so that it does not bring a fresh instance to life.
    static bool InstanceExists() { return instance != nullptr; }

    // Ends the instance early so that a test can start from a fresh one; the game itself
    // never calls this. The next Instance() creates a new T.
    static void DestroyInstance() { instance.reset(); }

  protected:
    SingletonClass() = default;
    ~SingletonClass() = default;

  public:
    SingletonClass(const SingletonClass&) = delete;
    SingletonClass& operator=(const SingletonClass&) = delete;

  private:
    // Constant-initialised, so it is destroyed after every dynamically initialised static
    // that might still ask InstanceExists() from its destructor.
    static inline std::unique_ptr<T> instance;
};

}  // namespace Kestrow::Framework::Utility
