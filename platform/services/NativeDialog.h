#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The platform's alert dialog: a title, a message and one to three buttons, drawn as a
// modal dialog of the game's own (NativeDialogView) above everything else. It answers once,
// on the main thread, with the text of the button pressed; the back key presses the last
// button (the "No" or "Cancel" of a question).
//
//     services::NativeDialog::Show(Translate("Quit Pelloran"), Translate("Are you sure ..."),
//                                  {yes, Translate("No")},
//                                  [yes](const std::string& pressed) { if (pressed == yes) ... });
//
// One dialog is open at a time: a Show while one is open waits in a queue and opens when
// the ones before it have answered. A dialog whose objects go with the engine (the program
// ends, a test's engine is torn down) is dropped without an answer.
//
// The back key of a frame in which a dialog is open belongs to the dialog: it answers in
// LateUpdate, so screens that read the key in Update see IsShowing() for the whole frame.
//
// Main thread only.
class NativeDialog {
  public:
    NativeDialog() = delete;

    using AnswerHandler = std::function<void(const std::string& pressed)>;

    struct Request {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        AnswerHandler onAnswer;
    };

    static constexpr std::size_t kMaxButtons = 3;
    // Above every canvas of the game.
    static constexpr int kSortOrder = 1000;
    // Buttons are named this followed by their index ("DialogButton0"), for scripts.
    static constexpr std::string_view kButtonName = "DialogButton";

    // No buttons: one translated "OK". More than three: the first three, with a log line.
    // Without an engine nothing can be drawn: logged, and answered at once with the last
    // button.
    static void Show(std::string title, std::string message, std::vector<std::string> buttons,
                     AnswerHandler onAnswer);
    static bool IsShowing();
    // Presses button `index` of the open dialog, as a tap on it does. False (and a log line)
    // with no dialog open or no such button.
    static bool Answer(int index);
    // The open dialog, or nullptr.
    static const Request* Current();
    static std::size_t QueuedCount();

    // Closes the open dialog without an answer and forgets the queue (between tests).
    static void Reset();

  private:
    static void Open(Request request);
    static void OpenNext();
    static void DropVanished();
};

}  // namespace services
