/*
 * Stores an argument list in a fixed inline array until it outgrows that, then entirely in a
 * vector. GetArgs hides which of the two is in use, and the indexed reads, the text form and
 * equality all go through it. An empty vector is what marks the inline state, so code that changes
 * a list must keep overflow and count in step.
 */
#include "framework/events/GameEventArgs.h"

#include <iterator>
#include <utility>

#include <fmt/format.h>

namespace Kestrow::Framework::Events {

GameEventArgs::GameEventArgs(std::initializer_list<GameEventArg> values) {
    // Four values fit inline; six go straight to overflow and leave the inline slots at none.
    if (values.size() > kInlineCount) {
        overflow.assign(values.begin(), values.end());
    } else {
        std::size_t i = 0;
        for (const GameEventArg& value : values) {
            inlineValues[i++] = value;
        }
    }
    count = values.size();
}

GameEventArgs::GameEventArgs(const GameEventArgs& other)
    : inlineValues(other.inlineValues), overflow(other.overflow), count(other.count) {}

GameEventArgs& GameEventArgs::operator=(const GameEventArgs& other) {
    if (this != &other) {
        inlineValues = other.inlineValues;
        overflow = other.overflow;
        count = other.count;
    }
    return *this;
}

GameEventArgs::GameEventArgs(GameEventArgs&& other) noexcept
    : inlineValues(std::move(other.inlineValues)),
      overflow(std::move(other.overflow)),
      count(std::exchange(other.count, 0)) {
    // The source needs an empty vector as well as a zero count, since GetArgs chooses the storage
    // by the vector. It then reads as an empty list, whatever its inline slots still hold.
    other.overflow.clear();
}

GameEventArgs& GameEventArgs::operator=(GameEventArgs&& other) noexcept {
    // Without this test, moving a list onto itself would end by clearing its own overflow while
    // count still claimed the values.
    if (this != &other) {
        inlineValues = std::move(other.inlineValues);
        overflow = std::move(other.overflow);
        count = std::exchange(other.count, 0);
        other.overflow.clear();
    }
    return *this;
}

void GameEventArgs::Add(GameEventArg value) {
    if (count < kInlineCount) {
        inlineValues[count] = std::move(value);
    } else {
        // The fifth value takes the four inline ones with it, so that GetArgs can always give one
        // contiguous span. Later additions only append.
        if (count == kInlineCount) {
            overflow.reserve(2 * kInlineCount);
            for (GameEventArg& held : inlineValues) {
                overflow.push_back(std::move(held));
                // A moved-from variant keeps its alternative, so the slot is set back to none to
                // let go of what is left.
                held = GameEventArg();
            }
        }
        overflow.push_back(std::move(value));
    }
    ++count;
}

std::span<const GameEventArg> GameEventArgs::GetArgs() const {
    if (IsInline()) {
        // Slots from count onwards are unused and must stay out of the span.
        return {inlineValues.data(), count};
    }
    return {overflow.data(), overflow.size()};
}

const GameEventArg* GameEventArgs::GetArg(std::size_t index) const {
    // The bound is checked here for all the typed getters, which then only have to handle nullptr.
    if (index >= count) {
        return nullptr;
    }
    return &GetArgs()[index];
}

std::optional<int> GameEventArgs::GetInt(std::size_t index) const {
    const GameEventArg* arg = GetArg(index);
    return arg != nullptr ? arg->AsInt() : std::nullopt;
}

std::optional<float> GameEventArgs::GetFloat(std::size_t index) const {
    const GameEventArg* arg = GetArg(index);
    return arg != nullptr ? arg->AsFloat() : std::nullopt;
}

std::optional<bool> GameEventArgs::GetBool(std::size_t index) const {
    const GameEventArg* arg = GetArg(index);
    return arg != nullptr ? arg->AsBool() : std::nullopt;
}

// The view refers to a string inside this list. Changing the list can end it, even through Add, as
// the fifth value moves the earlier ones.
std::optional<std::string_view> GameEventArgs::GetString(std::size_t index) const {
    const GameEventArg* arg = GetArg(index);
    return arg != nullptr ? arg->AsString() : std::nullopt;
}

engine::GameObject* GameEventArgs::GetGameObject(std::size_t index) const {
    const GameEventArg* arg = GetArg(index);
    return arg != nullptr ? arg->AsGameObject() : nullptr;
}

std::string GameEventArgs::ArgsToString() const {
    std::string text;
    AppendArgsText(text);
    return text;
}

void GameEventArgs::AppendArgsText(std::string& out) const {
    std::size_t index = 0;
    for (const GameEventArg& value : GetArgs()) {
        if (index > 0) {
            out += ", ";
        }
        fmt::format_to(std::back_inserter(out), "Arg {}: ", index);
        value.AppendText(out);
        ++index;
    }
}

bool operator==(const GameEventArgs& a, const GameEventArgs& b) {
    const std::span<const GameEventArg> left = a.GetArgs();
    const std::span<const GameEventArg> right = b.GetArgs();
    // Equal sizes let the loop index both spans by the length of the left one.
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!(left[i] == right[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace Kestrow::Framework::Events
