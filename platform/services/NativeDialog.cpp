/*
 * Keeps at most one dialog open and the rest in a first-in, first-out queue. Show opens a request
 * or queues it; Answer closes the open dialog, runs its handler and then opens the next. The
 * shared state pairs the open request with a reference to its view, and most entry points first
 * call DropVanished to clear a request whose view has gone.
 */
#include "platform/services/NativeDialog.h"

#include <deque>
#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/NativeDialogView.h"

namespace services {
namespace {

// A current request with a null view means that the view was destroyed from outside; DropVanished
// relies on this.
struct State {
    std::optional<NativeDialog::Request> current;
    engine::Ref<NativeDialogView> view;
    std::deque<NativeDialog::Request> queue;
};

State& TheState() {
    static State state;
    return state;
}

void Close(State& state) {
    if (NativeDialogView* view = state.view.get()) {
        // Hidden now, so a dialog opened in its place does not draw over it for the rest of
        // the frame; freed at the end of it.
        view->gameObject().SetActive(false);
        engine::Destroy(view->gameObject());
    }
    state.view.Reset();
    state.current.reset();
}

}  // namespace

void NativeDialog::Show(std::string title, std::string message, std::vector<std::string> buttons,
                        AnswerHandler onAnswer) {
    if (buttons.empty()) {
        buttons.push_back(localization::LocalizationManager::Translate("OK"));
    }
    if (buttons.size() > kMaxButtons) {
        engine::Log::Warning("NativeDialog: '{}' asks for {} buttons; showing the first {}", title,
                             buttons.size(), kMaxButtons);
        // Cuts from the end, so of five buttons the third becomes the last, the one used as the
        // answer when there is no engine.
        buttons.resize(kMaxButtons);
    }
    Request request{std::move(title), std::move(message), std::move(buttons), std::move(onAnswer)};
    if (engine::Engine::Current() == nullptr) {
        engine::Log::Error("NativeDialog: no engine to show '{}' in; answered '{}'", request.title,
                           request.buttons.back());
        if (request.onAnswer) {
            request.onAnswer(request.buttons.back());
        }
        return;
    }
    // Must come before the test below, or a request whose view is gone would keep this one
    // waiting.
    DropVanished();
    State& state = TheState();
    // The queue is tested too because current is empty while an answer handler runs: if B waits
    // and A's handler shows C, C lines up behind B.
    if (state.current || !state.queue.empty()) {
        engine::Log::Info("NativeDialog: '{}' waits for the dialog before it", request.title);
        state.queue.push_back(std::move(request));
        return;
    }
    Open(std::move(request));
}

bool NativeDialog::IsShowing() {
    DropVanished();
    return TheState().current.has_value();
}

bool NativeDialog::Answer(int index) {
    DropVanished();
    State& state = TheState();
    if (!state.current) {
        engine::Log::Warning("NativeDialog: no dialog is open to answer");
        return false;
    }
    // With two buttons, 0 and 1 pass and 2 is refused; the sign is tested before the cast to an
    // unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= state.current->buttons.size()) {
        engine::Log::Warning("NativeDialog: '{}' has no button {}", state.current->title, index);
        return false;
    }
    // Moved out first, since Close resets current; the handler and the pressed text then live in
    // this local for the whole call, even if the handler shows another dialog.
    Request answered = std::move(*state.current);
    Close(state);
    const std::string& pressed = answered.buttons[static_cast<std::size_t>(index)];
    engine::Log::Info("NativeDialog: '{}' answered '{}'", answered.title, pressed);
    if (answered.onAnswer) {
        answered.onAnswer(pressed);
    }
    // With an empty queue, a Show inside the handler has already opened its dialog, and opening
    // another would replace it.
    if (!state.current) {
        OpenNext();
    }
    return true;
}

const NativeDialog::Request* NativeDialog::Current() {
    DropVanished();
    const State& state = TheState();
    return state.current ? &*state.current : nullptr;
}

std::size_t NativeDialog::QueuedCount() {
    return TheState().queue.size();
}

void NativeDialog::Reset() {
    State& state = TheState();
    // Close destroys the view's object, which needs an engine; without one only the references and
    // requests are dropped.
    if (engine::Engine::Current() != nullptr) {
        Close(state);
    }
    state.view.Reset();
    state.current.reset();
    state.queue.clear();
}

void NativeDialog::Open(Request request) {
    State& state = TheState();
    engine::Log::Info("NativeDialog: shows '{}'", request.title);
    state.current = std::move(request);
    // Built from the stored request, as the parameter has just been moved from.
    state.view = &NativeDialogView::Build(*state.current);
}

void NativeDialog::OpenNext() {
    State& state = TheState();
    // Without an engine the queue is left as it is.
    if (state.queue.empty() || engine::Engine::Current() == nullptr) {
        return;
    }
    Request next = std::move(state.queue.front());
    state.queue.pop_front();
    Open(std::move(next));
}

void NativeDialog::DropVanished() {
    State& state = TheState();
    if (state.current && !state.view) {
        engine::Log::Warning("NativeDialog: '{}' went with its scene, unanswered",
                             state.current->title);
        state.current.reset();
        // The next request opens at once, so IsShowing can answer true for a dialog that its own
        // call opened.
        OpenNext();
    }
}

}  // namespace services
