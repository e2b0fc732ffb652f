#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

// A thing in the scene: a name, an active flag, a Transform, and the components it owns.
// Game objects are created with engine::CreateGameObject (or by a template or a scene
// builder) and freed by engine::Destroy at the end of the frame; the scene owns the roots
// and each object owns its children.
//
// Component lookups never allocate (except the forms that return a vector); they find
// components whose destruction is requested but not yet done, as Refs still do.
class GameObject final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    // Only the engine creates game objects.
    GameObject(Engine& engine, std::string name, Passkey);
    ~GameObject() override;

    Engine& engine() const noexcept { return engine_; }
    const std::string& name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() noexcept { return transform_; }
    const Transform& transform() const noexcept { return transform_; }

    bool activeSelf() const noexcept { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);

    bool destroyRequested() const noexcept { return destroyRequested_; }
    bool survivesSceneChange() const noexcept { return survivesSceneChange_; }

    // Creates a T owned by this object; Awake and OnEnable run before it returns when the
    // object is active in the hierarchy (unless a build is in progress, see Component).
    template <std::derived_from<Component> T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        static_cast<Component&>(added).passes_ = Component::PassesOf<T>();
        Attach(std::move(component));
        return added;
    }

    // The first component of type T (or derived from it), or nullptr.
    template <typename T>
    T* GetComponent() const noexcept;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Appends to `out` (whose capacity can be reused across calls).
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first in child order. Inactive objects
    // (and everything under them) are skipped unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const noexcept;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then its ancestors up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const noexcept;

    std::span<const std::unique_ptr<Component>> components() const noexcept { return components_; }
    std::span<const std::unique_ptr<GameObject>> children() const noexcept { return children_; }
    GameObject* parent() const noexcept { return parent_; }

  private:
    friend class ComponentRunner;
    friend class Engine;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);

    template <typename T>
    T* FindInChildren(bool includeInactive) const noexcept;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine& engine_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the engine places the object
    bool destroyRequested_ = false;
    bool dying_ = false;
    bool survivesSceneChange_ = false;
};

template <typename T>
T* GameObject::GetComponent() const noexcept {
    static_assert(std::is_class_v<T>);
    for (const std::unique_ptr<Component>& component : components_) {
        if (T* found = dynamic_cast<T*>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const std::unique_ptr<Component>& component : components_) {
        if (T* found = dynamic_cast<T*>(component.get())) {
            out.push_back(found);
        }
    }
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    GetComponents(found);
    return found;
}

template <typename T>
T* GameObject::FindInChildren(bool includeInactive) const noexcept {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* found = GetComponent<T>()) {
        return found;
    }
    for (const std::unique_ptr<GameObject>& child : children_) {
        if (T* found = child->FindInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const noexcept {
    return FindInChildren<T>(includeInactive);
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    GetComponents(out);
    for (const std::unique_ptr<GameObject>& child : children_) {
        child->CollectInChildren(out, includeInactive);
    }
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(out, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const noexcept {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) {
            continue;
        }
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
