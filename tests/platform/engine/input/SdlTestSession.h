#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/SdlInputTranslator.h"

namespace sdltest {

// SDL's event queue and controller subsystems for one test, with no video and no signal
// handlers. Tests skip when they cannot start (`started()` false, `error()` says why).
class ControllerSession {
  public:
    ControllerSession() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
        if (started_) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        } else {
            error_ = SDL_GetError();
        }
    }
    ~ControllerSession() {
        if (started_) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        }
    }
    ControllerSession(const ControllerSession&) = delete;
    ControllerSession& operator=(const ControllerSession&) = delete;

    bool started() const { return started_; }
    const std::string& error() const { return error_; }

  private:
    bool started_ = false;
    std::string error_;
};

struct MotorCall {
    std::uint16_t low;
    std::uint16_t high;
    bool operator==(const MotorCall&) const = default;
};

// A virtual pad SDL reports as a game controller (A, B, X, Y, Back, ... on buttons 0..). Its
// rumble motors record what they are driven with, and can be made to refuse.
class VirtualPad {
  public:
    explicit VirtualPad(bool withRumble = true) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        if (withRumble) {
            desc.Rumble = &VirtualPad::OnRumble;
        }
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) {
            id_ = SDL_JoystickGetDeviceInstanceID(index);
            joystick_ = SDL_JoystickOpen(index);
        }
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    SDL_JoystickID id() const { return id_; }
    // Where SDL lists the pad now (-1 once pulled out).
    int deviceIndex() const {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
                return index;
            }
        }
        return -1;
    }
    const std::vector<MotorCall>& rumbles() const { return rumbles_; }
    void RefuseRumbles() { refuse_ = true; }

    // Sets the joystick button that SDL's mapping binds to `button`.
    void SetButton(SDL_GameControllerButton button, bool pressed) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(id_);
        if (controller == nullptr) {
            return;
        }
        const SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForButton(controller, button);
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
            SDL_JoystickSetVirtualButton(joystick_, bind.value.button,
                                         pressed ? SDL_PRESSED : SDL_RELEASED);
        }
    }

    // Pulls the pad out (SDL then reports it removed).
    void Detach() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        const int index = deviceIndex();
        if (index >= 0) {
            SDL_JoystickDetachVirtual(index);
        }
    }

  private:
    static int OnRumble(void* userdata, Uint16 low, Uint16 high) {
        auto* pad = static_cast<VirtualPad*>(userdata);
        pad->rumbles_.push_back({low, high});
        return pad->refuse_ ? -1 : 0;
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    std::vector<MotorCall> rumbles_;
    bool refuse_ = false;
};

// Lets SDL notice device and button changes, then hands every queued event to `translator`.
inline void PumpInto(engine::input::SdlInputTranslator& translator, engine::EventInputSource& out,
                     glm::vec2 windowSize = {540.0f, 960.0f}) {
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        translator.Translate(event, windowSize, out);
    }
}

}  // namespace sdltest
