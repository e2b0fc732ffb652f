/*
 * Keeps one process-wide snapshot of the input, which the static getters read. BeginFrame clears
 * the per-frame flags, collects the source's events, folds them into the snapshot in order, and
 * then asks the UI hit test once if the pointer went down. Held flags and the pointer position
 * carry over between frames, while down and up flags do not.
 */
#include "platform/engine/input/Input.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Enough for a frame of fast tapping and pointer motion; more simply grows once.
constexpr std::size_t kReservedEventsPerFrame = 64;

struct KeyState {
    bool down = false;
    bool up = false;
    bool held = false;
};

struct InputState {
    std::unique_ptr<InputSource> source;
    std::function<bool(glm::vec2)> uiHitTest;
    // Scratch list for one frame's events, a member so that its capacity is reused.
    std::vector<InputEvent> events;
    bool pointerDown = false;
    // Whether this frame's pointer-down landed on the UI, asked before anything of the frame
    // ran: a control that reacts to the tap (a button that stops taking input once
    // clicked) must not turn its own tap into a tap on the game behind it.
    std::optional<bool> downOverUI;
    bool pointerUp = false;
    bool pointerHeld = false;
    glm::vec2 pointerPosition{0.0f, 0.0f};
    std::array<KeyState, kKeyCount> keys{};
};

// Built on first use, so the getters work even before a source or hit test is installed.
InputState& State() {
    static InputState state;
    return state;
}

// The enum value is the array index, so a key's value must stay below kKeyCount.
KeyState& KeyOf(InputState& state, Key key) {
    return state.keys[static_cast<std::size_t>(key)];
}

const KeyState& KeyOf(Key key) {
    return KeyOf(State(), key);
}

// Flags are only added for down and up, while held follows the latest event. A KeyDown and KeyUp
// in one batch therefore leave down and up true and held false.
void Apply(InputState& state, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            state.pointerDown = true;
            state.pointerHeld = true;
            state.pointerPosition = event.position;
            break;
        case InputEvent::Kind::PointerUp:
            state.pointerUp = true;
            state.pointerHeld = false;
            state.pointerPosition = event.position;
            break;
        case InputEvent::Kind::PointerMove:
            state.pointerPosition = event.position;
            break;
        case InputEvent::Kind::KeyDown: {
            KeyState& key = KeyOf(state, event.key);
            key.down = true;
            key.held = true;
            break;
        }
        case InputEvent::Kind::KeyUp: {
            KeyState& key = KeyOf(state, event.key);
            key.up = true;
            key.held = false;
            break;
        }
    }
}

}  // namespace

bool Input::GetPointerDown() {
    return State().pointerDown;
}

bool Input::GetPointerUp() {
    return State().pointerUp;
}

bool Input::GetPointer() {
    return State().pointerHeld;
}

glm::vec2 Input::PointerPosition() {
    return State().pointerPosition;
}

bool Input::GetKeyDown(Key key) {
    return KeyOf(key).down;
}

bool Input::GetKeyUp(Key key) {
    return KeyOf(key).up;
}

bool Input::GetKey(Key key) {
    return KeyOf(key).held;
}

bool Input::IsPointerOverUI() {
    const InputState& state = State();
    if (!state.uiHitTest) {
        return false;
    }
    // The latched answer is missing when the hit test was installed after BeginFrame; the live
    // query below then answers.
    if (state.pointerDown && state.downOverUI) {
        return *state.downOverUI;
    }
    return state.uiHitTest(state.pointerPosition);
}

void Input::SetUIHitTest(std::function<bool(glm::vec2)> hitTest) {
    InputState& state = State();
    state.uiHitTest = std::move(hitTest);
    // The latched answer came from the previous hit test and must not outlive it.
    state.downOverUI.reset();
}

void Input::BeginFrame(double realtimeSinceStartup) {
    InputState& state = State();
    state.pointerDown = false;
    state.downOverUI.reset();
    state.pointerUp = false;
    for (KeyState& key : state.keys) {
        key.down = false;
        key.up = false;
    }
    // Comes after the clearing above, so the last frame's flags still drop once the source is
    // gone.
    if (!state.source) {
        return;
    }
    // Collect may append, as EventInputSource does, so leftovers would be applied a second time.
    state.events.clear();
    state.source->Collect(realtimeSinceStartup, state.events);
    for (const InputEvent& event : state.events) {
        Apply(state, event);
    }
    // Waits for the whole batch, so the position tested is the one PointerPosition reports this
    // frame.
    if (state.pointerDown && state.uiHitTest) {
        state.downOverUI = state.uiHitTest(state.pointerPosition);
    }
}

void Input::SetSource(std::unique_ptr<InputSource> source) {
    InputState& state = State();
    state.source = std::move(source);
    // A new source cannot release what the old one pressed; nothing may stay stuck down.
    state.pointerHeld = false;
    for (KeyState& key : state.keys) {
        key.held = false;
    }
    if (state.events.capacity() < kReservedEventsPerFrame) {
        state.events.reserve(kReservedEventsPerFrame);
    }
}

void Input::Reset() {
    InputState& state = State();
    state.source.reset();
    state.uiHitTest = nullptr;
    state.downOverUI.reset();
    state.events.clear();
    state.pointerDown = false;
    state.pointerUp = false;
    state.pointerHeld = false;
    state.pointerPosition = {0.0f, 0.0f};
    state.keys = {};
}

}  // namespace engine
