#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

// The calls game code makes on the scene, on the current engine (Engine::Current()).
// Calling them with no engine is a caller bug (asserted).
namespace engine {

Engine& CurrentEngine();

GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
// Deferred to the end of the frame; destroying twice, or nullptr, is harmless.
void Destroy(GameObject& object);
void Destroy(GameObject* object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);
GameObject* Find(std::string_view nameOrPath);

GameObject& Instantiate(const SceneTemplate& sceneTemplate, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

bool LoadScene(std::string_view name);
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return CurrentEngine().FindObjectOfType<T>(includeInactive);
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return CurrentEngine().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
