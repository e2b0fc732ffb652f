/*
 * Computes where a game object sits in the world from position, rotation and scale stored relative
 * to its parent, and edits its place in the object tree. World values are not stored: getters
 * recurse up through parent(), and world setters convert their input into the parent's space
 * before storing it. Pose setters end in Changed(), which raises this transform's version and
 * notifies listeners here and in the subtree below. Parent and child links live in GameObject, and
 * reparenting goes through Engine, so this code holds no second copy of the tree.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/EulerAngles.h"

namespace engine {
namespace {

// Inverse of a scale, with 0 for a flattened axis (a point cannot be brought back from a
// plane of zero thickness; 0 keeps the result finite).
glm::vec3 SafeInverse(glm::vec3 scale) {
    // Only an exact zero is special: a scale of (2, 0, 4) gives (0.5, 0, 0.25).
    const auto inverse = [](float value) { return value == 0.0f ? 0.0f : 1.0f / value; };
    return {inverse(scale.x), inverse(scale.y), inverse(scale.z)};
}

}  // namespace

void Transform::SetLocalRotation(const glm::quat& rotation) noexcept {
    // The stored rotation is kept at unit length, since the getters combine it without checking.
    localRotation_ = glm::normalize(rotation);
    Changed();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuaternionToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = EulerToQuaternion(degrees);
    Changed();
}

// Read from the game object on every call, so a reparented transform answers with its new parent
// at once. Null means a scene root.
Transform* Transform::parent() const noexcept {
    GameObject* parentObject = gameObject_.parent_;
    return parentObject != nullptr ? &parentObject->transform_ : nullptr;
}

glm::vec3 Transform::position() const {
    const Transform* up = parent();
    // The transform's own rotation and scale play no part here: its position is just a point in
    // the parent's space.
    return up != nullptr ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* up = parent();
    localPosition_ = up != nullptr ? up->InverseTransformPoint(position) : position;
    Changed();
}

glm::quat Transform::rotation() const {
    const Transform* up = parent();
    // Parent on the left, so the local turn applies first. Normalizing at each level keeps
    // rounding errors from building up along deep chains.
    return up != nullptr ? glm::normalize(up->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* up = parent();
    const glm::quat world = glm::normalize(rotation);
    // Solves parentWorld * local = world for local, which is why the parent's inverse stands on
    // the left.
    localRotation_ = up != nullptr ? glm::normalize(glm::inverse(up->rotation()) * world) : world;
    Changed();
}

glm::vec3 Transform::eulerAngles() const {
    return QuaternionToEuler(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuaternion(degrees));
}

glm::vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    // Multiplies axis by axis and ignores rotation: a local scale of 2 under a parent scaled by 3
    // reads 6.
    return up != nullptr ? up->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, the same order as
    // TransformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* up = parent();
    return up != nullptr ? up->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    // With position (1, 0, 0), scale 2 and no rotation, the local point (1, 0, 0) lands at 1 + 2 *
    // 1 = 3 on x in the parent's space.
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    const Transform* up = parent();
    return up != nullptr ? up->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    const Transform* up = parent();
    // The outermost parent is undone first, then each level down to this one, the reverse of
    // TransformPoint.
    const glm::vec3 inParent = up != nullptr ? up->InverseTransformPoint(worldPoint) : worldPoint;
    // Undoes translation, rotation and scale in that order: x = 3 with position 1 and scale 2
    // returns to (3 - 1) * 0.5 = 1.
    return SafeInverse(localScale_) * (glm::inverse(localRotation_) * (inParent - localPosition_));
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(glm::vec3 localVector) const {
    // Subtracting the transformed origin cancels every translation in the chain and leaves
    // rotation and scale.
    return TransformPoint(localVector) - TransformPoint(glm::vec3(0.0f));
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + offset);
    } else {
        // The offset turns with the object but is not scaled, so one unit moves one world unit
        // whatever the scale.
        SetPosition(position() + TransformDirection(offset));
    }
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = EulerToQuaternion(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's axes.
        localRotation_ = glm::normalize(localRotation_ * turn);
        Changed();
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 toTarget = worldTarget - position();
    const float distance = glm::length(toTarget);
    // A target at the object's own position gives no direction and would divide by zero, so the
    // rotation stays as it is.
    if (distance == 0.0f) {
        return;
    }
    const glm::vec3 forwardAxis = toTarget / distance;
    glm::vec3 rightAxis = glm::cross(worldUp, forwardAxis);
    if (glm::length(rightAxis) == 0.0f) {
        // Looking straight along `worldUp`: any right axis will do; keep the current one.
        rightAxis = right();
    }
    rightAxis = glm::normalize(rightAxis);
    const glm::vec3 upAxis = glm::cross(forwardAxis, rightAxis);
    // The matrix columns are where local x, y and z end up, matching right(), up() and forward().
    SetRotation(glm::quat_cast(glm::mat3(rightAxis, upAxis, forwardAxis)));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* parentObject = newParent != nullptr ? &newParent->gameObject_ : nullptr;
    if (parentObject == gameObject_.parent_) {
        return;
    }
    // Refused because a cycle would make every walk up the parents endless.
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot be placed under itself or its own child '{}'",
                   gameObject_.name(), parentObject->name());
        return;
    }
    if (gameObject_.dying_ || (parentObject != nullptr && parentObject->dying_)) {
        Log::Error("SetParent: '{}' cannot move while it or its new parent is being freed",
                   gameObject_.name());
        return;
    }
    // World values must be read before Reparent, because they are derived from the old parent
    // chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    gameObject_.engine_.Reparent(gameObject_, parentObject);
    // Needed even when the local values stay, since a new parent alone can change the world pose.
    Changed();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Transform* up = parent();
        // Divides out the new parent's scale: a world scale of 3 under a parent scaled by 2
        // becomes 1.5 locally. An axis the parent flattens gets 0.
        localScale_ = up != nullptr ? worldScale * SafeInverse(up->lossyScale()) : worldScale;
        Changed();
    }
}

Transform& Transform::root() noexcept {
    Transform* top = this;
    while (Transform* up = top->parent()) {
        top = up;
    }
    return *top;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* node = this; node != nullptr; node = node->parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t Transform::childCount() const noexcept {
    return gameObject_.children_.size();
}

Transform* Transform::GetChild(std::size_t index) const noexcept {
    assert(index < gameObject_.children_.size() && "child index out of range");
    if (index >= gameObject_.children_.size()) {
        return nullptr;
    }
    return &gameObject_.children_[index]->transform_;
}

std::size_t Transform::GetSiblingIndex() const noexcept {
    const auto& siblings = gameObject_.engine_.SiblingsOf(gameObject_);
    // A linear search by address, so siblings with equal names are told apart.
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& entry) { return entry.get() == &gameObject_; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = gameObject_.engine_.SiblingsOf(gameObject_);
    const std::size_t from = GetSiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap below zero.
    const std::size_t to = std::min(index, siblings.size() - 1);
    const auto first = siblings.begin();
    // Rotating shifts the siblings in between by one and keeps their order. In A B C D, moving
    // index 1 to 3 gives A C D B; moving index 3 to 1 gives A D B C.
    if (from < to) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(first + static_cast<std::ptrdiff_t>(to),
                    first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(gameObject_.engine_.SiblingsOf(gameObject_).size() - 1);
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const std::unique_ptr<GameObject>& child : gameObject_.children_) {
        if (child->name_ != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &child->transform_;
        }
        // Child names may repeat, so a same-named child without the rest of the path does not end
        // the search; the next one is tried.
        if (Transform* found = child->transform_.Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine

namespace engine {

std::uint64_t Transform::hierarchyVersion() const noexcept {
    // Versions only grow, so the sum over the chain changes whenever any of them does; a new
    // parent bumps the child's own version, so swapping chains of equal sums is caught too.
    std::uint64_t sum = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        sum += t->version_;
    }
    return sum;
}

void Transform::AddListener(Listener& listener) noexcept {
    assert(listener.nextListener_ == nullptr && listeners_ != &listener && "listener added twice");
    // New listeners go to the front of the list, so the latest added is told first.
    listener.nextListener_ = listeners_;
    listeners_ = &listener;
}

void Transform::RemoveListener(Listener& listener) noexcept {
    // Walks the links rather than the nodes, so the head needs no special case. A listener that is
    // not in the list is left alone.
    for (Listener** link = &listeners_; *link != nullptr; link = &(*link)->nextListener_) {
        if (*link == &listener) {
            *link = listener.nextListener_;
            listener.nextListener_ = nullptr;
            return;
        }
    }
}

void Transform::NotifyListeners() noexcept {
    // The next link is read after the callback returns, so a callback must not remove its own
    // listener: that clears the link and ends the walk early.
    for (Listener* listener = listeners_; listener != nullptr; listener = listener->nextListener_) {
        listener->OnTransformChanged();
    }
    // A moved parent moves its whole subtree; the hierarchy of this game is shallow where
    // things move, and a listener only marks itself, so the walk stays short.
    for (const std::unique_ptr<GameObject>& child : gameObject_.children_) {
        child->transform_.NotifyListeners();
    }
}

}  // namespace engine
