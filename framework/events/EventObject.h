#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/events/SignatureText.h"

namespace Kestrow::Framework::Events {

// A reference to an object of any type carried as an event argument (a Reward, a Timer,
// a character item), read back by its exact type. It either shares ownership of the
// object (Share) or borrows one that its owner keeps alive (Borrow); a borrowed object
// must outlive every notification and queued list that carries it.
//
// Its text form is the object's own ToString() when the type has one, else the type's
// name.
class EventObject {
  public:
    EventObject() = default;

    template <typename T>
    static EventObject Share(std::shared_ptr<T> object) {
        using Plain = std::remove_cv_t<T>;
        EventObject made;
        made.readOnly = std::is_const_v<T>;
        made.type = &kTypeInfo<Plain>;
        made.object = std::const_pointer_cast<Plain>(std::move(object));
        if (!made.object) {
            made.type = nullptr;
        }
        return made;
    }

    template <typename T>
    static EventObject Borrow(T& object) {
        using Plain = std::remove_cv_t<T>;
        EventObject made;
        made.readOnly = std::is_const_v<T>;
        made.type = &kTypeInfo<Plain>;
        // Aliasing an empty owner: a plain pointer in shared_ptr clothing, no control block.
        made.object = std::shared_ptr<void>(std::shared_ptr<void>(),
                                            const_cast<Plain*>(std::addressof(object)));
        return made;
    }

    // The object when it is exactly a T (cv-qualifiers aside), else nullptr. An object
    // handed over as const reads only through a const T.
    template <typename T>
    T* As() const {
        using Plain = std::remove_cv_t<T>;
        if (type != &kTypeInfo<Plain> || (readOnly && !std::is_const_v<T>)) {
            return nullptr;
        }
        return static_cast<Plain*>(object.get());
    }

    template <typename T>
    bool Is() const {
        return type == &kTypeInfo<std::remove_cv_t<T>>;
    }

    bool IsEmpty() const { return type == nullptr; }
    // Unqualified name of the object's type; empty for an empty reference.
    std::string_view TypeName() const;
    void AppendText(std::string& out) const;

    // Same object seen as the same type.
    friend bool operator==(const EventObject& a, const EventObject& b) {
        return a.type == b.type && a.object.get() == b.object.get();
    }

  private:
    struct TypeInfo {
        std::string_view name;
        void (*appendText)(const void* object, std::string& out);
    };

    template <typename T>
    static void AppendTextOf(const void* object, std::string& out) {
        if constexpr (requires(const T& value) { std::string(value.ToString()); }) {
            out += static_cast<const T*>(object)->ToString();
        } else {
            out += Detail::TypeText<T>::value;
        }
    }

    // One per type; its address is the type's identity.
    template <typename T>
    static constexpr TypeInfo kTypeInfo{Detail::TypeText<T>::value, &AppendTextOf<T>};

    std::shared_ptr<void> object;
    const TypeInfo* type = nullptr;
    bool readOnly = false;
};

}  // namespace Kestrow::Framework::Events
