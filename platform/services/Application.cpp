/*
 * Keeps the quit handler, the remembered quit request and the wanted frame rate in one static
 * object shared by all the methods, without a lock. A quit either runs the handler or sets the
 * flag, not both.
 */
#include "platform/services/Application.h"

#include <utility>

#include "platform/engine/Log.h"

namespace services {
namespace {

struct State {
    std::function<void()> quitHandler;
    bool quitRequested = false;
    int targetFrameRate = Application::kPlatformDefault;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void Application::Quit() {
    engine::Log::Info("Application: quit");
    State& state = TheState();
    if (state.quitHandler) {
        // A copy: the handler may install another while it runs.
        const std::function<void()> handler = state.quitHandler;
        handler();
        return;
    }
    state.quitRequested = true;
}

void Application::SetQuitHandler(std::function<void()> handler) {
    TheState().quitHandler = std::move(handler);
}

bool Application::quitRequested() {
    return TheState().quitRequested;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    TheState().targetFrameRate = framesPerSecond;
}

int Application::targetFrameRate() {
    return TheState().targetFrameRate;
}

// Assigning a fresh State brings back each field's initialiser, so a field added there is reset
// too.
void Application::Reset() {
    TheState() = State{};
}

}  // namespace services
