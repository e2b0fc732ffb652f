#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Where a GameObject is: local position, rotation and scale relative to its parent, and
// the place in the hierarchy (parent and ordered children). Every game object has exactly
// one, for its whole life.
//
// World values are derived on demand by walking up the parents (the hierarchy is shallow
// in this game), so they are never stale. Angles are degrees; the convention is in
// EulerAngles.h (y up, x right, z forward, yaw applied last).
class Transform final : public Object {
  public:
    // Told whenever the world pose of a transform it listens to may have changed: the
    // transform or one of its parents was moved, turned, scaled or reparented. Listeners form
    // an intrusive list on the transform, so listening never allocates; a listener must stop
    // listening before it or the transform goes.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void OnTransformChanged() noexcept = 0;

      protected:
        Listener() = default;
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

      private:
        friend class Transform;
        Listener* nextListener_ = nullptr;
    };

    explicit Transform(GameObject& owner) noexcept : gameObject_(owner) {}

    GameObject& gameObject() const noexcept { return gameObject_; }

    glm::vec3 localPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(glm::vec3 position) noexcept {
        localPosition_ = position;
        Changed();
    }
    glm::quat localRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) noexcept;
    glm::vec3 localScale() const noexcept { return localScale_; }
    void SetLocalScale(glm::vec3 scale) noexcept {
        localScale_ = scale;
        Changed();
    }
    // Each angle in [0, 360): `localEulerAngles().y` is the local yaw.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The world scale as a vector (exact without rotated, non-uniformly scaled parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // Directions turn with the rotation only; vectors are scaled too.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 TransformVector(glm::vec3 localVector) const;

    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns forward (+z) towards `worldTarget`, with up as close to `worldUp` as possible.
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    // Hierarchy. A null parent makes the object a scene root. With `worldPositionStays`
    // the object keeps its world position, rotation and scale; otherwise it keeps its local
    // values. Parenting an object under itself or its own descendant is refused with a log
    // line. Activation follows the new parent at once (OnEnable/OnDisable as needed).
    Transform* parent() const noexcept;
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root() noexcept;
    bool IsChildOf(const Transform& ancestor) const noexcept;

    std::size_t childCount() const noexcept;
    // Caller bug when out of range: asserts in debug, nullptr in release.
    Transform* GetChild(std::size_t index) const noexcept;
    std::size_t GetSiblingIndex() const noexcept;
    // Past the end goes last; a negative index goes first.
    void SetSiblingIndex(std::size_t index);
    void SetSiblingIndex(int index) {
        SetSiblingIndex(index < 0 ? std::size_t{0} : static_cast<std::size_t>(index));
    }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names through children ("Panel/Button").
    Transform* Find(std::string_view path) const;

    // Changes whenever this transform or one of its parents is moved, turned, scaled or
    // reparented, so a reader that keeps a world pose (a physics body) can tell in a few
    // additions whether it is stale, without recomputing it.
    std::uint64_t hierarchyVersion() const noexcept;

    // The listener hears of every later change of this transform and of its parents, until
    // RemoveListener. Adding one twice is a caller bug (asserted).
    void AddListener(Listener& listener) noexcept;
    void RemoveListener(Listener& listener) noexcept;

  private:
    void Changed() noexcept {
        ++version_;
        NotifyListeners();
    }
    // Tells the listeners of this transform and of every transform below it.
    void NotifyListeners() noexcept;

    GameObject& gameObject_;
    std::uint64_t version_ = 0;  // counts this transform's own changes
    Listener* listeners_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
