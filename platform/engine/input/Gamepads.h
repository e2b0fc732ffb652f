#pragma once

#include <optional>
#include <span>
#include <vector>

#include <SDL.h>

namespace engine::input {

// The game controllers the game has opened, known by their SDL instance ids and kept in the
// order they were last used (a button pressed, or plugged in), so that feedback goes to the
// pad in the player's hands. Closes whatever it still holds when it goes; if SDL's controller
// subsystem has been shut down first, SDL has already closed them and nothing is touched.
// Main thread.
class Gamepads {
  public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens the controller at SDL's device index `deviceIndex` and makes it the most recently
    // used. Opening a pad that is already open keeps one hold on it. Empty (with one log line)
    // when SDL cannot open it.
    std::optional<SDL_JoystickID> Open(int deviceIndex);
    // False when `id` was not open here.
    bool Close(SDL_JoystickID id);
    void CloseAll();

    // Moves an open pad to the front; ids not open here are ignored.
    void MarkUsed(SDL_JoystickID id);

    bool IsOpen(SDL_JoystickID id) const;
    std::size_t Count() const { return byRecency.size(); }
    // Most recently used first.
    std::span<const SDL_JoystickID> ByRecency() const { return byRecency; }
    // SDL's controller for an id open here; null for any other id or once SDL has shut down.
    SDL_GameController* Controller(SDL_JoystickID id) const;

  private:
    std::vector<SDL_JoystickID> byRecency;
};

}  // namespace engine::input
