#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/GameEventArg.h"

namespace Kestrow::Framework::Events {

// The argument list of one notification: an ordered array of boxed values read by index
// (a missing index reads as absent). Built once by the notifier and handed to every
// handler by const reference.
//
// Lists of up to kInlineCount values live inside the object, so building one for a
// notification does not touch the heap (strings longer than the library's short-string
// buffer aside); longer lists move to the heap.
class GameEventArgs {
  public:
    // The game's longest lists ("OnChallengeCreatedEvent") hold six values; almost every
    // other event carries one or two.
    static constexpr std::size_t kInlineCount = 4;

    GameEventArgs() = default;
    GameEventArgs(std::initializer_list<GameEventArg> values);

    GameEventArgs(const GameEventArgs& other);
    GameEventArgs& operator=(const GameEventArgs& other);
    GameEventArgs(GameEventArgs&& other) noexcept;
    GameEventArgs& operator=(GameEventArgs&& other) noexcept;
    ~GameEventArgs() = default;

    void Add(GameEventArg value);

    std::span<const GameEventArg> GetArgs() const;
    std::size_t Count() const { return count; }
    bool IsEmpty() const { return count == 0; }

    // The value at `index`, or nullptr when `index` is not below Count().
    const GameEventArg* GetArg(std::size_t index) const;
    // Absent past the end and when the value at `index` is of another type.
    std::optional<int> GetInt(std::size_t index) const;
    std::optional<float> GetFloat(std::size_t index) const;
    std::optional<bool> GetBool(std::size_t index) const;
    std::optional<std::string_view> GetString(std::size_t index) const;
    engine::GameObject* GetGameObject(std::size_t index) const;
    template <typename T>
    T* GetObject(std::size_t index) const {
        const GameEventArg* arg = GetArg(index);
        return arg != nullptr ? arg->AsObject<T>() : nullptr;
    }

    // "Arg 0: 1, Arg 1: 10"; the empty string for an empty list.
    std::string ArgsToString() const;
    void AppendArgsText(std::string& out) const;

    friend bool operator==(const GameEventArgs& a, const GameEventArgs& b);

  private:
    bool IsInline() const { return overflow.empty(); }

    // While count <= kInlineCount the values are in inlineValues and overflow is empty;
    // past that every value is in overflow.
    std::array<GameEventArg, kInlineCount> inlineValues{};
    std::vector<GameEventArg> overflow;
    std::size_t count = 0;
};

}  // namespace Kestrow::Framework::Events
