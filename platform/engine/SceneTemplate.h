#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A scene template (what designers call a prefab): a named factory that builds an object
// tree under a parent (nullptr: at the scene root) and returns the tree's root. Instantiate
// runs it; the components it adds wake together once the whole tree is built, so a builder
// may set every field after AddComponent and Awake still sees them.
//
// Templates are shared read-only (`std::shared_ptr<const SceneTemplate>`), so designer
// assets can hold them.
class SceneTemplate {
  public:
    using Builder = std::function<GameObject&(GameObject* parent)>;

    SceneTemplate(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const noexcept { return name_; }
    // Builds without the shared wake-up; engine::Instantiate is what game code calls.
    GameObject& Build(GameObject* parent) const { return builder_(parent); }

  private:
    std::string name_;
    Builder builder_;
};

}  // namespace engine
