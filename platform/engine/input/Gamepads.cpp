/*
 * Opens and closes SDL game controllers and keeps their instance ids in one list, most recently
 * used first. Open and MarkUsed move an id to the front, and Close drops it; the other methods
 * look ids up in that list. SDL's own pointers are not stored but asked for by id when needed, and
 * only while its controller subsystem runs.
 */
#include "platform/engine/input/Gamepads.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine::input {
namespace {

// More pads than anyone plugs in; past it the list simply grows once.
constexpr std::size_t kReservedPads = 8;

bool SubsystemRunning() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

const char* NameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name != nullptr ? name : "unnamed";
}

}  // namespace

Gamepads::Gamepads() {
    byRecency.reserve(kReservedPads);
}

Gamepads::~Gamepads() {
    CloseAll();
}

std::optional<SDL_JoystickID> Gamepads::Open(int deviceIndex) {
    SDL_GameController* controller =
        SubsystemRunning() ? SDL_GameControllerOpen(deviceIndex) : nullptr;
    if (controller == nullptr) {
        Log::Warning("Input: gamepad {} could not be opened: {}", deviceIndex,
                     SubsystemRunning() ? SDL_GetError() : "controllers not initialised");
        return std::nullopt;
    }
    // A device index is only a position in SDL's current list and can shift as pads come and go;
    // the instance id stays the same while the pad is connected.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (IsOpen(id)) {
        // SDL counts opens; the pad stays open on the hold taken the first time.
        SDL_GameControllerClose(controller);
    } else {
        byRecency.push_back(id);
        Log::Info("Input: gamepad {} connected ({})", id, NameOf(controller));
    }
    MarkUsed(id);
    return id;
}

bool Gamepads::Close(SDL_JoystickID id) {
    const auto found = std::find(byRecency.begin(), byRecency.end(), id);
    if (found == byRecency.end()) {
        return false;
    }
    // Null once the subsystem is down. The id is still erased below, which is what lets CloseAll's
    // loop end.
    if (SDL_GameController* controller = Controller(id)) {
        SDL_GameControllerClose(controller);
    }
    byRecency.erase(found);
    Log::Info("Input: gamepad {} disconnected", id);
    return true;
}

void Gamepads::CloseAll() {
    while (!byRecency.empty()) {
        Close(byRecency.back());
    }
}

void Gamepads::MarkUsed(SDL_JoystickID id) {
    const auto found = std::find(byRecency.begin(), byRecency.end(), id);
    if (found != byRecency.end()) {
        // Moves the one id forward and keeps the order of the rest: with 5 used, [7, 3, 5] becomes
        // [5, 7, 3].
        std::rotate(byRecency.begin(), found, found + 1);
    }
}

bool Gamepads::IsOpen(SDL_JoystickID id) const {
    return std::find(byRecency.begin(), byRecency.end(), id) != byRecency.end();
}

SDL_GameController* Gamepads::Controller(SDL_JoystickID id) const {
    if (!IsOpen(id) || !SubsystemRunning()) {
        return nullptr;
    }
    return SDL_GameControllerFromInstanceID(id);
}

}  // namespace engine::input
