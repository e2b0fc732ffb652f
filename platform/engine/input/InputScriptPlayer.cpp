/*
 * Starts the script's due steps from Update, feeding ScriptedInput or asking the renderer for a
 * picture. next_ moves forward through the sorted steps, and a running drag holds back those after
 * it. Drags and screenshots outlast the Update that starts them, so drag_ and screenshotPending_
 * carry them over, and each Update settles these before it starts anything new.
 */
#include "platform/engine/input/InputScriptPlayer.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::input {

void InputScriptPlayer::Update() {
    CheckScreenshot();
    const double now = Time::realtimeSinceStartup();
    if (drag_) {
        AdvanceDrag(now);
    }
    // Runs all steps that are due, until one starts a drag. With a 0.3 second drag started at 1.0,
    // a tap written for 1.1 waits until the first Update at or after 1.3.
    while (next_ < script_.steps.size() && script_.steps[next_].time <= now && !drag_) {
        const InputScript::Step& step = script_.steps[next_];
        ++next_;
        Run(step, now);
    }
}

void InputScriptPlayer::Run(const InputScript::Step& step, double now) {
    std::visit(
        [&](const auto& action) {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, InputScript::TapElement>) {
                TapElement(action, step.line);
            } else if constexpr (std::is_same_v<Action, InputScript::TapPoint>) {
                input_->TapNextFrame(ui::UiSystem::ReferenceToWindow(action.reference));
            } else if constexpr (std::is_same_v<Action, InputScript::Drag>) {
                input_->PressPointer(ui::UiSystem::ReferenceToWindow(action.from));
                // Timed from `now`, not from the step's own time, so a drag that starts late still
                // lasts its full length.
                drag_ = DragInProgress{action, now};
            } else if constexpr (std::is_same_v<Action, InputScript::Back>) {
                input_->BackNextFrame();
            } else if constexpr (std::is_same_v<Action, InputScript::PressKey>) {
                input_->KeyNextFrame(action.key);
            } else if constexpr (std::is_same_v<Action, InputScript::Screenshot>) {
                Screenshot(action, step.line);
            } else {
                // Quit is handled by elimination: a new type in Action without a branch above
                // would end up here.
                Log::Info("Script line {}: quit", step.line);
                quit_ = true;
            }
        },
        step.action);
}

void InputScriptPlayer::TapElement(const InputScript::TapElement& tap, int line) {
    const Engine* engine = Engine::Current();
    GameObject* found = engine != nullptr ? engine->Find(tap.name) : nullptr;
    ui::RectTransform* rect = found != nullptr ? found->GetComponent<ui::RectTransform>() : nullptr;
    // No engine, no such object and an object without a RectTransform all end in the same failure.
    if (rect == nullptr) {
        Fail(line, "no element named '" + tap.name + "' is on screen");
        return;
    }
    input_->TapNextFrame(ui::UiSystem::WindowCenterOf(*rect));
}

void InputScriptPlayer::Screenshot(const InputScript::Screenshot& shot, int line) {
    render::RenderWorld* world = render::RenderWorld::Current();
    if (world == nullptr) {
        Fail(line,
             "nothing is drawn without a window; no picture for '" + shot.file.string() + "'");
        return;
    }
    world->RequestScreenshot(shot.file);
    screenshotPending_ = true;
    // The outcome is known only in a later Update, so the line is kept for the message.
    screenshotLine_ = line;
}

void InputScriptPlayer::CheckScreenshot() {
    if (!screenshotPending_) {
        return;
    }
    const render::RenderWorld* world = render::RenderWorld::Current();
    if (world == nullptr) {
        screenshotPending_ = false;
        Fail(screenshotLine_, "the picture was lost with its window");
        return;
    }
    // An empty result means the picture is not settled yet, and the next Update asks again.
    if (const std::optional<bool> saved = world->lastScreenshotSaved()) {
        screenshotPending_ = false;
        if (!*saved) {
            Fail(screenshotLine_, "the picture could not be written");
        }
    }
}

void InputScriptPlayer::AdvanceDrag(double now) {
    const InputScript::Drag& drag = drag_->drag;
    // Halfway through a 0.3 second drag from x 900 to 200 the share is 0.5 and x is 550. The clamp
    // keeps a late frame from overshooting the end. Parse admits no duration below 1/60, so the
    // division is never by zero.
    const double share = std::clamp((now - drag_->startTime) / drag.seconds, 0.0, 1.0);
    const glm::vec2 at = drag.from + (drag.to - drag.from) * static_cast<float>(share);
    input_->MovePointer(ui::UiSystem::ReferenceToWindow(at));
    if (share >= 1.0) {
        input_->ReleasePointer();
        // Ends the life of what `drag` refers to, so it has to come last.
        drag_.reset();
    }
}

void InputScriptPlayer::Fail(int line, std::string_view what) {
    ++failures_;
    Log::Warning("Script line {}: {}", line, what);
}

}  // namespace engine::input
