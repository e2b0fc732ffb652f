#pragma once

#include <string_view>
#include <utility>

namespace engine {

class Component;

// Writes the error line for a callback that threw: "<callback> on '<object>' failed:
// <what>". Call only from inside a catch handler.
void ReportCallbackFailure(std::string_view callback, const Component* component);

// Runs one call the engine makes into game code. An exception escaping it is written to the
// log and goes no further: the frame goes on with the next component, as "no failure ends
// the game" asks. Costs nothing while nothing throws.
template <typename Call>
void GuardedCall(std::string_view callback, const Component* component, Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        ReportCallbackFailure(callback, component);
    }
}

}  // namespace engine
