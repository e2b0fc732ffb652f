#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

// A weak handle to a game object, a transform or a component: it reads as empty once its
// target is freed. Freeing happens at the end of the frame in which Destroy was called
// (not at the call), so a Ref taken to an object whose destruction is only requested
// still answers it until then; `GameObject::destroyRequested()` tells the two apart.
//
// Sixteen bytes, trivially copyable; checking it is one table read. It never owns
// anything and never allocates. Main thread only.
//
//     Ref<Player> instance = this;          // from T* or T&
//     if (instance) instance->Jump();       // empty after the player is freed
//     Ref<Component> any = instance;        // Ref<Derived> converts to Ref<Base>
template <typename T>
class Ref {
  public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* target) noexcept : target_(target) {
        static_assert(std::is_base_of_v<Object, std::remove_cv_t<T>>,
                      "Ref targets engine objects (game objects, transforms, components)");
        if (target != nullptr) {
            slot_ = static_cast<const Object*>(target)->refSlot();
        }
    }
    Ref(T& target) noexcept : Ref(&target) {}

    // Converting a handle whose target is gone gives an empty handle: the pointer is never
    // adjusted once it may dangle.
    template <typename U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
    noexcept : Ref(static_cast<T*>(other.get())) {}

    T* get() const noexcept { return RefRegistry::IsAlive(slot_) ? target_ : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    void Reset() noexcept { *this = Ref(); }
    // Empties the handle only while it still names `target`: how a static instance lets go
    // of its component when that component goes, without clearing a newer instance that
    // was registered meanwhile.
    void ResetIf(const T* target) noexcept {
        if (get() == target) {
            Reset();
        }
    }

    // Handles compare by what they answer now: two handles to one object are equal, and a
    // handle to a freed object equals an empty one.
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

  private:
    T* target_ = nullptr;
    RefSlot slot_;
};

}  // namespace engine
