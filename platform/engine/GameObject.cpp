#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, Passkey)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

// Children first, then components: a component may still look at its children while its
// own destructor runs.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    engine_.runner_.PropagateActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.gameObject_ = this;
    attached.dying_ = dying_;
    attached.destroyRequested_ = destroyRequested_;
    components_.push_back(std::move(component));
    engine_.runner_.Attached(attached);
}

}  // namespace engine
