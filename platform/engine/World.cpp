/*
 * Forwards the free functions game code calls to an engine. Creating, finding and loading go to
 * the current engine, while Destroy and DontDestroyOnLoad ask the object for its own engine,
 * whichever one is current.
 */
#include "platform/engine/World.h"

#include <cassert>

namespace engine {

Engine& CurrentEngine() {
    Engine* engine = Engine::Current();
    // Compiled out under NDEBUG, so callers must make sure an engine is current.
    assert(engine != nullptr && "no engine is running");
    return *engine;
}

GameObject& CreateGameObject(std::string name, GameObject* parent) {
    return CurrentEngine().CreateGameObject(std::move(name), parent);
}

void Destroy(GameObject& object) {
    object.engine().Destroy(object);
}

void Destroy(GameObject* object) {
    // Null stops here because the engine's Destroy takes a reference, which cannot be formed from
    // a null pointer.
    if (object != nullptr) {
        object->engine().Destroy(*object);
    }
}

void Destroy(Component& component) {
    component.gameObject().engine().Destroy(component);
}

void DontDestroyOnLoad(GameObject& object) {
    object.engine().DontDestroyOnLoad(object);
}

GameObject* Find(std::string_view nameOrPath) {
    return CurrentEngine().Find(nameOrPath);
}

GameObject& Instantiate(const SceneTemplate& sceneTemplate, GameObject* parent) {
    return CurrentEngine().Instantiate(sceneTemplate, parent);
}

GameObject* Instantiate(std::string_view templateName, GameObject* parent) {
    return CurrentEngine().Instantiate(templateName, parent);
}

bool LoadScene(std::string_view name) {
    return CurrentEngine().LoadScene(name);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
    return CurrentEngine().LoadSceneAsync(name);
}

}  // namespace engine
