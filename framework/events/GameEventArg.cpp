/*
 * Reads and prints the boxed variant. The typed reads probe it with get_if, so a mismatch gives an
 * absent result and not an exception, while ToString builds on AppendText, which visits the
 * variant with one overload per alternative.
 */
#include "framework/events/GameEventArg.h"

#include <iterator>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"

namespace Kestrow::Framework::Events {

GameEventArg::GameEventArg(engine::GameObject& value)
    : boxed(engine::Ref<engine::GameObject>(value)) {}

engine::GameObject* GameEventArg::AsGameObject() const {
    const auto* held = std::get_if<engine::Ref<engine::GameObject>>(&boxed);
    return held != nullptr ? held->get() : nullptr;
}

// The view points into the boxed string, so it is valid only while this value lives and is not
// assigned to.
std::optional<std::string_view> GameEventArg::AsString() const {
    const std::string* held = std::get_if<std::string>(&boxed);
    return held != nullptr ? std::optional<std::string_view>(*held) : std::nullopt;
}

std::string GameEventArg::ToString() const {
    std::string text;
    AppendText(text);
    return text;
}

void GameEventArg::AppendText(std::string& out) const {
    struct Writer {
        std::string& out;
        void operator()(std::monostate) const { out += "none"; }
        void operator()(int held) const { fmt::format_to(std::back_inserter(out), "{}", held); }
        void operator()(float held) const { fmt::format_to(std::back_inserter(out), "{}", held); }
        // Bool needs its own overload: it would otherwise promote to int, and true would print as
        // 1.
        void operator()(bool held) const { out += held ? "true" : "false"; }
        void operator()(const std::string& held) const { out += held; }
        void operator()(const EventObject& held) const { held.AppendText(out); }
        void operator()(const engine::Ref<engine::GameObject>& held) const {
            const engine::GameObject* object = held.get();
            out += object != nullptr ? std::string_view(object->name()) : "none";
        }
    };
    std::visit(Writer{out}, boxed);
}

}  // namespace Kestrow::Framework::Events
