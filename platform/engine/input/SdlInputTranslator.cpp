/*
 * Turns SDL events into pointer and key events, with just enough state to pair a press with its
 * release. The pointer has one owner at a time, mouse or finger, and the other device is not heard
 * as a press until the owner lets go. Keys go through a list of holders, each a keyboard key or
 * pad button stored with the game key it pressed, and a game key goes up when its last holder
 * leaves. Lost focus and removed pads use that same release path, so the list and the events sent
 * stay in step.
 */
#include "platform/engine/input/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>

namespace engine::input {
namespace {

// Keys and buttons a player can hold at once, with room to spare; past it the list grows once.
constexpr std::size_t kReservedHolders = 16;

// SDL reports touches as fractions of the window; a touch dragged off the window may read
// outside 0..1 and is kept on its edge.
float WindowFraction(float value) {
    // std::clamp would let a NaN through, so values that are not finite are caught first and read
    // as 0. A finite 1.2 is kept on the edge, at 1.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

glm::vec2 MousePosition(Sint32 x, Sint32 y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

SdlInputTranslator::SdlInputTranslator() : pads(std::make_shared<Gamepads>()) {
    held.reserve(kReservedHolders);
}

void SdlInputTranslator::Translate(const SDL_Event& event, glm::vec2 windowSize,
                                   EventInputSource& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(event.button, out);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(event.motion, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            Finger(event.tfinger, windowSize, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Keyboard(event.key, out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            GamepadButton(event.cbutton, out);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad SDL puts a device index in `which`; for a removed one it is the
            // instance id, the same id that button events carry.
            pads->Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            GamepadRemoved(event.cdevice.which, out);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A real release that arrives after this finds no owner or holder and is dropped,
                // so the game does not see it twice.
                ReleaseAll(out);
            }
            break;
        default:
            break;
    }
}

void SdlInputTranslator::MouseButton(const SDL_MouseButtonEvent& button, EventInputSource& out) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const glm::vec2 at = MousePosition(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (pointerOwner == PointerOwner::Finger) {
            return;
        }
        // A press while the mouse already holds the pointer means its release was lost (let
        // go outside the window); it is still a fresh tap.
        pointerOwner = PointerOwner::Mouse;
        pointerPosition = at;
        out.Push(InputEvent::PointerDown(at));
    } else if (pointerOwner == PointerOwner::Mouse) {
        pointerOwner = PointerOwner::None;
        pointerPosition = at;
        out.Push(InputEvent::PointerUp(at));
    }
}

void SdlInputTranslator::MouseMotion(const SDL_MouseMotionEvent& motion, EventInputSource& out) {
    // Motion is passed on with no button held too, so the game can follow a hovering mouse. It is
    // held back while a finger owns the pointer, which would otherwise jump between the two
    // places.
    if (motion.which == SDL_TOUCH_MOUSEID || pointerOwner == PointerOwner::Finger) {
        return;
    }
    pointerPosition = MousePosition(motion.x, motion.y);
    out.Push(InputEvent::PointerMove(pointerPosition));
}

void SdlInputTranslator::Finger(const SDL_TouchFingerEvent& finger, glm::vec2 windowSize,
                                EventInputSource& out) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    // Both ids must match, since a finger id alone does not tell two touch devices apart. This is
    // worked out before the switch below changes the owner.
    const bool primary = pointerOwner == PointerOwner::Finger && finger.touchId == primaryTouch &&
                         finger.fingerId == primaryFinger;
    const glm::vec2 at{WindowFraction(finger.x) * windowSize.x,
                       WindowFraction(finger.y) * windowSize.y};
    switch (finger.type) {
        case SDL_FINGERDOWN:
            // A repeated down from the owning finger is let through as a fresh press. Other
            // fingers are refused, and one still resting on the screen when the owner lifts does
            // not take over: it needs a new down.
            if (pointerOwner != PointerOwner::None && !primary) {
                return;
            }
            pointerOwner = PointerOwner::Finger;
            primaryTouch = finger.touchId;
            primaryFinger = finger.fingerId;
            pointerPosition = at;
            out.Push(InputEvent::PointerDown(at));
            break;
        case SDL_FINGERMOTION:
            if (primary) {
                pointerPosition = at;
                out.Push(InputEvent::PointerMove(at));
            }
            break;
        case SDL_FINGERUP:
            if (primary) {
                pointerOwner = PointerOwner::None;
                pointerPosition = at;
                out.Push(InputEvent::PointerUp(at));
            }
            break;
        default:
            break;
    }
}

void SdlInputTranslator::Keyboard(const SDL_KeyboardEvent& key, EventInputSource& out) {
    // Press sends a KeyDown on every call, so without this test a key held down would arrive as a
    // string of presses.
    if (key.repeat != 0) {
        return;
    }
    // By key code: SDL leaves the scancode unknown for some device keys (a back button).
    const Holder holder{Holder::Device::Keyboard, 0, key.keysym.sym};
    // The release is looked up by holder and not mapped again, because the mapping depends on the
    // modifiers of the moment: Enter pressed alone and let go with Alt down must still come up.
    if (key.type == SDL_KEYUP) {
        Release(holder, out);
    } else if (const std::optional<Key> mapped = KeyFor(key.keysym)) {
        Press(holder, *mapped, out);
    }
}

void SdlInputTranslator::GamepadButton(const SDL_ControllerButtonEvent& button,
                                       EventInputSource& out) {
    const Holder holder{Holder::Device::Gamepad, button.which, button.button};
    if (button.type == SDL_CONTROLLERBUTTONUP) {
        Release(holder, out);
        return;
    }
    // Done before the mapping, so a button that stands for no game key still marks its pad as
    // used. Releases have returned above and do not count.
    pads->MarkUsed(button.which);
    if (const std::optional<Key> mapped = KeyFor(button.button)) {
        Press(holder, *mapped, out);
    }
}

void SdlInputTranslator::GamepadRemoved(SDL_JoystickID pad, EventInputSource& out) {
    // Releasing one holder reshapes the list, so take the first of the pad's each time round.
    for (;;) {
        const auto found = std::find_if(held.begin(), held.end(), [pad](const Held& entry) {
            return entry.holder.device == Holder::Device::Gamepad && entry.holder.pad == pad;
        });
        if (found == held.end()) {
            break;
        }
        Release(found->holder, out);
    }
    pads->Close(pad);
}

// A holder already listed is one whose release was not seen. The press still goes out, but a
// second entry is not added: it would outlive the next release and keep the key down.
void SdlInputTranslator::Press(Holder holder, Key key, EventInputSource& out) {
    const bool alreadyHeld = std::any_of(
        held.begin(), held.end(), [holder](const Held& entry) { return entry.holder == holder; });
    if (!alreadyHeld) {
        held.push_back({holder, key});
    }
    out.Push(InputEvent::KeyDown(key));
}

// The holder is taken by value because callers pass one from inside `held`, which the erase below
// reshapes.
void SdlInputTranslator::Release(Holder holder, EventInputSource& out) {
    const auto found = std::find_if(held.begin(), held.end(),
                                    [holder](const Held& entry) { return entry.holder == holder; });
    if (found == held.end()) {
        return;
    }
    // Copied out first, as the erase leaves `found` invalid.
    const Key key = found->key;
    held.erase(found);
    // Keyboard Escape and a pad's B both hold Key::Escape. Letting go of B finds the keyboard's
    // entry and sends nothing; letting go of the keyboard key then sends the KeyUp.
    const bool stillHeld = std::any_of(held.begin(), held.end(),
                                       [key](const Held& entry) { return entry.key == key; });
    if (!stillHeld) {
        out.Push(InputEvent::KeyUp(key));
    }
}

void SdlInputTranslator::ReleaseAll(EventInputSource& out) {
    if (pointerOwner != PointerOwner::None) {
        pointerOwner = PointerOwner::None;
        // No position comes with this release, so the last one seen is used.
        out.Push(InputEvent::PointerUp(pointerPosition));
    }
    // Each call removes one entry, so the loop ends with the list empty.
    while (!held.empty()) {
        Release(held.back().holder, out);
    }
}

std::optional<Key> SdlInputTranslator::KeyFor(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if ((keysym.mod & KMOD_ALT) != 0) {
                // With no mapping no holder is recorded, so the later release of this Enter is
                // dropped as well.
                return std::nullopt;
            }
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

std::optional<Key> SdlInputTranslator::KeyFor(std::uint8_t gamepadButton) {
    switch (gamepadButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace engine::input
