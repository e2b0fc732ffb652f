#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/events/EventObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Kestrow::Framework::Events {

// One boxed value of an event's argument list: none, an int, a float, a bool, a string,
// a scene object (held weakly: it reads as absent once the object is freed) or a
// reference to any other object. Typed reads answer absent when the value is of another
// type; no read converts between types (an int does not read as a float).
class GameEventArg {
  public:
    GameEventArg() = default;
    GameEventArg(std::nullptr_t) {}
    GameEventArg(int value) : boxed(value) {}
    GameEventArg(float value) : boxed(value) {}
    GameEventArg(bool value) : boxed(value) {}
    GameEventArg(std::string value) : boxed(std::move(value)) {}
    GameEventArg(std::string_view value) : boxed(std::string(value)) {}
    GameEventArg(const char* value) : boxed(std::string(value != nullptr ? value : "")) {}
    GameEventArg(EventObject value) : boxed(std::move(value)) {}
    GameEventArg(engine::Ref<engine::GameObject> value) : boxed(value) {}
    GameEventArg(engine::GameObject& value);

    // Only the four kinds of number above are boxed; a double, a long or an unsigned value
    // must be converted by the caller, so that no argument changes type on the way.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, int> && !std::same_as<T, float> &&
             !std::same_as<T, bool>) GameEventArg(T)
    = delete;
    // A pointer would otherwise box as a bool.
    template <typename T>
    requires(!std::same_as<std::remove_cv_t<T>, char>) GameEventArg(T*)
    = delete;

    bool IsNone() const { return std::holds_alternative<std::monostate>(boxed); }
    bool IsInt() const { return std::holds_alternative<int>(boxed); }
    bool IsFloat() const { return std::holds_alternative<float>(boxed); }
    bool IsBool() const { return std::holds_alternative<bool>(boxed); }
    bool IsString() const { return std::holds_alternative<std::string>(boxed); }
    bool IsObject() const { return std::holds_alternative<EventObject>(boxed); }
    bool IsGameObject() const {
        return std::holds_alternative<engine::Ref<engine::GameObject>>(boxed);
    }

    std::optional<int> AsInt() const { return Read<int>(); }
    std::optional<float> AsFloat() const { return Read<float>(); }
    std::optional<bool> AsBool() const { return Read<bool>(); }
    std::optional<std::string_view> AsString() const;
    // The referenced object when it is a T, else nullptr.
    template <typename T>
    T* AsObject() const {
        const EventObject* object = std::get_if<EventObject>(&boxed);
        return object != nullptr ? object->As<T>() : nullptr;
    }
    const EventObject* AsEventObject() const { return std::get_if<EventObject>(&boxed); }
    // The scene object, or nullptr when the value is something else or the object is gone.
    engine::GameObject* AsGameObject() const;

    // The value's own text form: decimal ints, shortest round-trip floats ("0.5", "20"),
    // "true"/"false", strings as they are, a scene object's name, another object's text,
    // and "none" (also for a scene object that is gone).
    std::string ToString() const;
    void AppendText(std::string& out) const;

    friend bool operator==(const GameEventArg& a, const GameEventArg& b) {
        return a.boxed == b.boxed;
    }

  private:
    template <typename T>
    std::optional<T> Read() const {
        const T* held = std::get_if<T>(&boxed);
        return held != nullptr ? std::optional<T>(*held) : std::nullopt;
    }

    std::variant<std::monostate, int, float, bool, std::string, EventObject,
                 engine::Ref<engine::GameObject>>
        boxed;
};

}  // namespace Kestrow::Framework::Events
