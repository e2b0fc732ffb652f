/*
 * Checks how SDL events become the game's own input events. Most tests build SDL events by hand,
 * run them through an SdlInputTranslator into an EventInputSource, and compare the result as text
 * against a table. The translator keeps state between events, such as which contact owns the
 * pointer and what is held, so the order of events within a case matters. One test carries a touch
 * all the way to Input, and the gamepad tests use virtual pads in a real SDL session, pumping its
 * queue after each change.
 */
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/SdlInputTranslator.h"
#include "tests/platform/engine/input/SdlTestSession.h"

namespace engine::input {
namespace {

// Events as text, so that a failed comparison reads as what happened.
std::string Text(const InputEvent& e) {
    // Indexed by the numeric value of the kind, so the names must stay in the order in which
    // InputEvent::Kind declares its values, and a new kind needs a name here.
    static const char* const kinds[] = {"PointerDown", "PointerUp", "PointerMove", "KeyDown",
                                        "KeyUp"};
    std::ostringstream text;
    text << kinds[static_cast<int>(e.kind)] << "(";
    // Key events are described by their key and pointer events by their position. The other member
    // has no bearing on the event and is left out of the comparison.
    if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
        text << "key " << static_cast<int>(e.key);
    } else {
        text << e.position.x << ", " << e.position.y;
    }
    text << ")";
    return text.str();
}

// Comparing text also forgives tiny rounding. A stream prints six significant digits, so a product
// such as 0.9f * 960 reads as 864 even if its last bits differ.
std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    out.reserve(events.size());
    for (const InputEvent& e : events) {
        out.push_back(Text(e));
    }
    return out;
}

// The window size passed to the translator. Touches arrive as fractions of it, so x = 0.5 becomes
// 270 and y = 0.5 becomes 480.
constexpr glm::vec2 kWindow{540.0f, 960.0f};
// Stands for a pad in the hand-made events. No such pad is ever opened in those tests; its button
// events are translated all the same.
constexpr SDL_JoystickID kPad = 7;

// The members of SDL_Event share storage, so setting the type through button also sets the event's
// common type. A which of 0 means an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event that
// SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseDown(int x, int y) {
    return MouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event MouseUp(int x, int y) {
    return MouseButton(SDL_MOUSEBUTTONUP, x, y);
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Coordinates are fractions of the window, not pixels. A contact is told apart by finger and
// device together, since two devices may use the same finger number.
SDL_Event Touch(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks a key press generated by holding the key down, and mod carries the
// modifiers that were down at that moment, which the Alt+Enter case needs.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.key.type = type;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    // As SDL reports some device keys; telling keys apart must not rest on it.
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event KeyDown(SDL_Keycode sym) {
    return KeyEvent(SDL_KEYDOWN, sym);
}
SDL_Event KeyUp(SDL_Keycode sym) {
    return KeyEvent(SDL_KEYUP, sym);
}

// The pad's id is part of what is held: the same button on two pads counts as two holds.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = kPad) {
    SDL_Event e{};
    e.cbutton.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Focus changes are window events with a second code inside, so both fields have to be set for the
// translator to recognise one.
SDL_Event FocusLost() {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// This and the helpers below build the expected side of the tables, with positions in window
// pixels and keys as the game knows them.
InputEvent Down(float x, float y) {
    return InputEvent::PointerDown({x, y});
}
InputEvent Up(float x, float y) {
    return InputEvent::PointerUp({x, y});
}
InputEvent Move(float x, float y) {
    return InputEvent::PointerMove({x, y});
}
InputEvent Pressed(Key key) {
    return InputEvent::KeyDown(key);
}
InputEvent Released(Key key) {
    return InputEvent::KeyUp(key);
}

// Runs `events` through a fresh translator, one frame's worth collected after each event so
// that pointer moves are not folded together.
std::vector<InputEvent> Translated(std::initializer_list<SDL_Event> events) {
    // Made anew for each call, so a press left open in one case cannot affect the next.
    SdlInputTranslator translator;
    EventInputSource source;
    std::vector<InputEvent> all;
    for (const SDL_Event& event : events) {
        translator.Translate(event, kWindow, source);
        // Collect appends to the list, which is how the events of all rounds end up in it in
        // order.
        source.Collect(0.0, all);
    }
    return all;
}

// An initializer_list does not own its elements. The events live as long as the local cases array
// whose braces created them, so a case must not be copied out and used after that array is gone.
struct TranslationCase {
    const char* label;
    std::initializer_list<SDL_Event> events;
    std::vector<InputEvent> expected;
};

TEST(SdlInputTranslatorTest, EventsBecomeTheGamesInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The empty results matter as much as the others. Buttons other than the left one give
    // nothing, and neither does a release without a press. Touches are scaled and held to the
    // window: (-0.5, 1.5) becomes (0, 960), and a NaN x becomes 0. SDL can report one contact both
    // as a touch and as a mouse event, so the made-up copy is dropped in either direction.
    // Alt+Enter leaves no press behind, which is why the plain Enter release after it is silent
    // too.
    const TranslationCase cases[] = {
        {"mouse click", {MouseDown(10, 20), MouseUp(12, 22)}, {Down(10, 20), Up(12, 22)}},
        {"mouse motion", {MouseMove(5, 6), MouseMove(7, 8)}, {Move(5, 6), Move(7, 8)}},
        {"drag",
         {MouseDown(1, 1), MouseMove(2, 3), MouseUp(4, 5)},
         {Down(1, 1), Move(2, 3), Up(4, 5)}},
        {"right and middle buttons",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_MIDDLE)},
         {}},
        {"release with no press", {MouseUp(3, 3)}, {}},
        {"lost release",
         {MouseDown(1, 1), MouseDown(2, 2), MouseUp(3, 3)},
         {Down(1, 1), Down(2, 2), Up(3, 3)}},
        {"touch in window pixels",
         {Touch(SDL_FINGERDOWN, 0.5f, 0.25f), Touch(SDL_FINGERMOTION, 0.1f, 0.9f),
          Touch(SDL_FINGERUP, 1.0f, 1.0f)},
         {Down(270, 240), Move(54, 864), Up(540, 960)}},
        {"touch off the window edge",
         {Touch(SDL_FINGERDOWN, -0.5f, 1.5f), Touch(SDL_FINGERUP, nan, 0.5f)},
         {Down(0, 960), Up(0, 480)}},
        {"mouse made from a touch",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseMove(9, 9, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 9, 9, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {}},
        {"touch made from the mouse",
         {Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID),
          Touch(SDL_FINGERUP, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID)},
         {}},
        {"space",
         {KeyDown(SDLK_SPACE), KeyUp(SDLK_SPACE)},
         {Pressed(Key::Space), Released(Key::Space)}},
        {"enter",
         {KeyDown(SDLK_RETURN), KeyUp(SDLK_RETURN)},
         {Pressed(Key::Enter), Released(Key::Enter)}},
        {"keypad enter",
         {KeyDown(SDLK_KP_ENTER), KeyUp(SDLK_KP_ENTER)},
         {Pressed(Key::Enter), Released(Key::Enter)}},
        {"escape",
         {KeyDown(SDLK_ESCAPE), KeyUp(SDLK_ESCAPE)},
         {Pressed(Key::Escape), Released(Key::Escape)}},
        {"device back",
         {KeyDown(SDLK_AC_BACK), KeyUp(SDLK_AC_BACK)},
         {Pressed(Key::Escape), Released(Key::Escape)}},
        {"F11", {KeyDown(SDLK_F11), KeyUp(SDLK_F11)}, {Pressed(Key::F11), Released(Key::F11)}},
        {"other keys", {KeyDown(SDLK_a), KeyUp(SDLK_a), KeyDown(SDLK_F10)}, {}},
        {"alt+enter is the fullscreen chord",
         {KeyEvent(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT), KeyUp(SDLK_RETURN)},
         {}},
        {"key repeat",
         {KeyDown(SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1),
          KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1), KeyUp(SDLK_SPACE)},
         {Pressed(Key::Space), Released(Key::Space)}},
        {"key release with no press", {KeyUp(SDLK_ESCAPE)}, {}},
        {"gamepad A",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
         {Pressed(Key::GamepadA), Released(Key::GamepadA)}},
        {"gamepad B",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)},
         {Pressed(Key::Escape), Released(Key::Escape)}},
        {"gamepad Back",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_BACK)},
         {Pressed(Key::Escape), Released(Key::Escape)}},
        {"other gamepad buttons",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X)},
         {}},
    };
    for (const TranslationCase& c : cases) {
        EXPECT_EQ(Describe(Translated(c.events)), Describe(c.expected)) << c.label;
    }
}

TEST(SdlInputTranslatorTest, OnlyOnePointerAtATime) {
    // The first contact owns the pointer until it lifts, and all others are ignored meanwhile,
    // including their motion. A finger that came down during that time does not inherit the
    // pointer: in the second case finger 2 moves and lifts unseen after finger 1 is gone, and the
    // next press, by finger 3 at (0.5, 0.5), gives the new Down at (270, 480). Mouse and touch
    // share this one pointer.
    const TranslationCase cases[] = {
        {"second finger ignored until the first lifts",
         {Touch(SDL_FINGERDOWN, 0.1f, 0.1f, 1), Touch(SDL_FINGERDOWN, 0.9f, 0.9f, 2),
          Touch(SDL_FINGERMOTION, 0.8f, 0.8f, 2), Touch(SDL_FINGERUP, 0.9f, 0.9f, 2),
          Touch(SDL_FINGERUP, 0.2f, 0.2f, 1)},
         {Down(54, 96), Up(108, 192)}},
        {"a finger still down does not take over",
         {Touch(SDL_FINGERDOWN, 0.1f, 0.1f, 1), Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 2),
          Touch(SDL_FINGERUP, 0.1f, 0.1f, 1), Touch(SDL_FINGERMOTION, 0.6f, 0.6f, 2),
          Touch(SDL_FINGERUP, 0.6f, 0.6f, 2), Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 3)},
         {Down(54, 96), Up(54, 96), Down(270, 480)}},
        {"same finger id on another touch device",
         {Touch(SDL_FINGERDOWN, 0.1f, 0.1f, 1, 1), Touch(SDL_FINGERUP, 0.5f, 0.5f, 1, 2)},
         {Down(54, 96)}},
        {"the mouse waits for the finger",
         {Touch(SDL_FINGERDOWN, 0.1f, 0.1f), MouseDown(300, 300), MouseMove(310, 310),
          MouseUp(300, 300), Touch(SDL_FINGERUP, 0.1f, 0.1f)},
         {Down(54, 96), Up(54, 96)}},
        {"the finger waits for the mouse",
         {MouseDown(300, 300), Touch(SDL_FINGERDOWN, 0.1f, 0.1f),
          Touch(SDL_FINGERMOTION, 0.2f, 0.2f), Touch(SDL_FINGERUP, 0.1f, 0.1f), MouseUp(300, 300)},
         {Down(300, 300), Up(300, 300)}},
    };
    for (const TranslationCase& c : cases) {
        EXPECT_EQ(Describe(Translated(c.events)), Describe(c.expected)) << c.label;
    }
}

TEST(SdlInputTranslatorTest, AKeyReadsReleasedOnlyWhenNothingHoldsIt) {
    // Several physical keys and buttons can stand for one game key. Both presses are passed on,
    // but the two releases give a single Released, so letting go of one does not end a hold that
    // another still keeps. In the last case the same key goes down twice with no release between,
    // and that must not leave an extra hold behind.
    const TranslationCase cases[] = {
        {"escape and device back",
         {KeyDown(SDLK_ESCAPE), KeyDown(SDLK_AC_BACK), KeyUp(SDLK_ESCAPE), KeyUp(SDLK_AC_BACK)},
         {Pressed(Key::Escape), Pressed(Key::Escape), Released(Key::Escape)}},
        {"escape key and gamepad B",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), KeyDown(SDLK_ESCAPE),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), KeyUp(SDLK_ESCAPE)},
         {Pressed(Key::Escape), Pressed(Key::Escape), Released(Key::Escape)}},
        {"two pads",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 1),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 2),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 1),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 2)},
         {Pressed(Key::GamepadA), Pressed(Key::GamepadA), Released(Key::GamepadA)}},
        {"enter and keypad enter",
         {KeyDown(SDLK_RETURN), KeyDown(SDLK_KP_ENTER), KeyUp(SDLK_KP_ENTER), KeyUp(SDLK_RETURN)},
         {Pressed(Key::Enter), Pressed(Key::Enter), Released(Key::Enter)}},
        {"a lost key release",
         {KeyDown(SDLK_SPACE), KeyDown(SDLK_SPACE), KeyUp(SDLK_SPACE), KeyUp(SDLK_SPACE)},
         {Pressed(Key::Space), Pressed(Key::Space), Released(Key::Space)}},
    };
    for (const TranslationCase& c : cases) {
        EXPECT_EQ(Describe(Translated(c.events)), Describe(c.expected)) << c.label;
    }
}

TEST(SdlInputTranslatorTest, LosingFocusReleasesWhatWasHeld) {
    // Releases that happen while the window is out of focus may never arrive, so losing focus ends
    // all holds at once. The pointer is released where it last was, at (20, 30), and not where it
    // was pressed. The real releases that come later then find nothing held and add no events. The
    // comparison is ordered, so Escape before Space is part of what is expected.
    const TranslationCase cases[] = {
        {"mouse and keys",
         {MouseDown(10, 10), MouseMove(20, 30), KeyDown(SDLK_SPACE), KeyDown(SDLK_ESCAPE),
          FocusLost(), MouseUp(20, 30), KeyUp(SDLK_SPACE), KeyUp(SDLK_ESCAPE)},
         {Down(10, 10), Move(20, 30), Pressed(Key::Space), Pressed(Key::Escape), Up(20, 30),
          Released(Key::Escape), Released(Key::Space)}},
        {"a finger, then a new finger after focus returns",
         {Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 1), FocusLost(), Touch(SDL_FINGERUP, 0.5f, 0.5f, 1),
          Touch(SDL_FINGERDOWN, 0.1f, 0.1f, 2)},
         {Down(270, 480), Up(270, 480), Down(54, 96)}},
        {"nothing held", {FocusLost(), FocusLost()}, {}},
    };
    for (const TranslationCase& c : cases) {
        EXPECT_EQ(Describe(Translated(c.events)), Describe(c.expected)) << c.label;
    }
}

TEST(SdlInputTranslatorTest, ATouchTapReachesTheGameAsOnePointerPress) {
    // This test has no fixture, so it clears the shared Input itself, here and again at its end.
    Input::Reset();
    EventInputSource& source = Input::Install(std::make_unique<EventInputSource>());
    SdlInputTranslator translator;
    // A tap on a touch screen as SDL can deliver it: every touch event is followed by a mouse
    // event made from it at the same place, (0.5, 0.5) being pixel (270, 480).
    for (const SDL_Event& event :
         {Touch(SDL_FINGERDOWN, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Touch(SDL_FINGERUP, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}) {
        translator.Translate(event, kWindow, source);
    }
    // Four events went in and two are left, the press and the release of the finger. Had the mouse
    // copies passed, the game would get a second press.
    EXPECT_EQ(source.PendingCount(), 2u);
    Input::BeginFrame(0.0);
    // Both events were collected in one frame, so down and up read true together and the pointer
    // is no longer held.
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(270.0f, 480.0f));
    Input::Reset();
}

// Keeps one SDL controller session and one translator per test, so pads opened by one Pump are
// still known to the next.
class SdlGamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A machine on which SDL cannot start its controller support skips these tests instead of
        // failing them. Skipping in SetUp also keeps the test body from running.
        if (!session.started()) {
            GTEST_SKIP() << "SDL's controller subsystem did not start: " << session.error();
        }
    }

    // Uses a new source each time, so the result holds just what came out of SDL's queue since the
    // last call. The translator is the member and remembers pads and holds between calls.
    std::vector<InputEvent> Pump() {
        EventInputSource source;
        sdltest::PumpInto(translator, source);
        std::vector<InputEvent> out;
        source.Collect(0.0, out);
        return out;
    }

    // Declared before the translator and so destroyed after it. The translator's pads are closed
    // while SDL's controller subsystem is still running.
    sdltest::ControllerSession session;
    SdlInputTranslator translator;
};

TEST_F(SdlGamepadTest, APluggedInPadIsOpenedAndItsButtonsMapped) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // Plugging in a pad is an SDL event as well. This first Pump lets the translator open the pad,
    // which must not look like input to the game.
    EXPECT_EQ(Describe(Pump()), std::vector<std::string>{});
    ASSERT_EQ(translator.gamepads().Count(), 1u);
    EXPECT_TRUE(translator.gamepads().IsOpen(pad.id()));
    EXPECT_NE(translator.gamepads().Controller(pad.id()), nullptr);

    const struct {
        SDL_GameControllerButton button;
        std::vector<InputEvent> pressed;
        std::vector<InputEvent> released;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {Pressed(Key::GamepadA)}, {Released(Key::GamepadA)}},
        {SDL_CONTROLLER_BUTTON_B, {Pressed(Key::Escape)}, {Released(Key::Escape)}},
        {SDL_CONTROLLER_BUTTON_BACK, {Pressed(Key::Escape)}, {Released(Key::Escape)}},
        {SDL_CONTROLLER_BUTTON_X, {}, {}},
        {SDL_CONTROLLER_BUTTON_START, {}, {}},
    };
    // Press and release are pumped separately, so each is checked on its own. X and Start are
    // opened and read like the rest but give the game nothing.
    for (const auto& c : cases) {
        pad.SetButton(c.button, true);
        EXPECT_EQ(Describe(Pump()), Describe(c.pressed))
            << SDL_GameControllerGetStringForButton(c.button);
        pad.SetButton(c.button, false);
        EXPECT_EQ(Describe(Pump()), Describe(c.released))
            << SDL_GameControllerGetStringForButton(c.button);
    }
}

TEST_F(SdlGamepadTest, PullingOutAPadReleasesItsButtonsAndClosesIt) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // Needed so that the translator opens the pad before its button is used; the returned events
    // do not matter here.
    Pump();
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Describe(Pump()), std::vector<std::string>{Text(Pressed(Key::GamepadA))});

    // The pad disappears with A still held, and its owner can no longer release the button. One
    // release has to come out all the same, or the game would go on seeing A as held.
    pad.Detach();
    EXPECT_EQ(Describe(Pump()), std::vector<std::string>{Text(Released(Key::GamepadA))});
    EXPECT_EQ(translator.gamepads().Count(), 0u);
    // The id still serves as a lookup key after the pad is gone, and a closed pad has no
    // controller.
    EXPECT_EQ(translator.gamepads().Controller(pad.id()), nullptr);
}

TEST_F(SdlGamepadTest, PadsAreKeptInTheOrderTheyWereLastUsed) {
    sdltest::VirtualPad first;
    sdltest::VirtualPad second;
    ASSERT_TRUE(first.attached() && second.attached()) << SDL_GetError();
    Pump();
    ASSERT_EQ(translator.gamepads().Count(), 2u);
    // The front of the list is the latest pad. Being plugged in counts as use, so the second pad
    // leads before any button has been pressed.
    EXPECT_EQ(translator.gamepads().ByRecency().front(), second.id()) << "plugged in last";

    // X maps to no game key, but it still moves its pad to the front. Recency therefore has to be
    // updated before unmapped buttons are dropped.
    first.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    Pump();
    EXPECT_EQ(translator.gamepads().ByRecency().front(), first.id()) << "any button counts";

    first.Detach();
    Pump();
    ASSERT_EQ(translator.gamepads().Count(), 1u);
    // Removing the leading pad moves the remaining one up, so the front does not keep naming a pad
    // that is gone.
    EXPECT_EQ(translator.gamepads().ByRecency().front(), second.id());
}

TEST_F(SdlGamepadTest, APadOpenedTwiceIsHeldOnce) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // A separate collection, used directly. The fixture's translator is never pumped in this test
    // and so has no hold of its own on the pad, which would keep SDL's controller open and spoil
    // the last check.
    Gamepads pads;
    // Open takes the device's current index and returns its lasting instance id, by which all
    // later calls name the pad.
    EXPECT_EQ(pads.Open(pad.deviceIndex()), pad.id());
    EXPECT_EQ(pads.Open(pad.deviceIndex()), pad.id());
    EXPECT_EQ(pads.Count(), 1u);

    // With a second hold left over, SDL would still know the controller after one close.
    EXPECT_TRUE(pads.Close(pad.id()));
    // The second close finds nothing and says so, which shows that opening twice made one entry.
    EXPECT_FALSE(pads.Close(pad.id()));
    EXPECT_EQ(SDL_GameControllerFromInstanceID(pad.id()), nullptr);
}

TEST_F(SdlGamepadTest, PadsStillOpenAreClosedWithTheirOwner) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    {
        // The inner scope ends the life of the collection without any call to Close, so the
        // closing has to come from its destructor.
        Gamepads pads;
        ASSERT_TRUE(pads.Open(pad.deviceIndex()).has_value());
        // SDL knows a controller by its id while someone holds it open. Checking this first makes
        // the null after the scope meaningful.
        EXPECT_NE(SDL_GameControllerFromInstanceID(pad.id()), nullptr);
    }
    EXPECT_EQ(SDL_GameControllerFromInstanceID(pad.id()), nullptr);
}

TEST_F(SdlGamepadTest, APadThatCannotBeOpenedIsLoggedAndSkipped) {
    SDL_Event added{};
    added.cdevice.type = SDL_CONTROLLERDEVICEADDED;
    // In a device-added event this field is a device index, unlike in the button events, where it
    // is an instance id. No device is expected at index 42, so opening it fails.
    added.cdevice.which = 42;
    EventInputSource source;
    // Set up before the event is translated, so that the warning is caught. The failure is logged
    // once and leaves no entry among the pads.
    LogCapture capture;
    translator.Translate(added, kWindow, source);
    EXPECT_EQ(translator.gamepads().Count(), 0u);
    EXPECT_EQ(capture.Count("could not be opened", LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine::input
