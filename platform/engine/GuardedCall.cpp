/*
 * Turns the exception now being handled into one error line naming the callback and its game
 * object.
 */
#include "platform/engine/GuardedCall.h"

#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace engine {

void ReportCallbackFailure(std::string_view callback, const Component* component) {
    std::string what = "an exception of unknown type";
    try {
        // Rethrowing gives the handlers below a typed exception to read; with none in flight, this
        // would end in std::terminate.
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    const std::string_view object =
        component != nullptr ? std::string_view(component->gameObject().name()) : "the engine";
    Log::Error("{} on '{}' failed: {}", callback, object, what);
}

}  // namespace engine
