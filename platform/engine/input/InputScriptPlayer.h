#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/ScriptedInput.h"

namespace engine::input {

// Plays an InputScript into a ScriptedInput source, step by step on the real-time clock
// (simulated headless), so the input reaches the game the way a player's would: a tap on
// a named element lands where that element is drawn at the moment of the step.
//
// A step that cannot be done (no active element of that name, a screenshot where nothing
// is drawn or that could not be written) is logged with its line and counted in failures();
// the script goes on. The component belongs on an object kept across scene loads, since a
// script usually starts in one scene and goes on in the next.
class InputScriptPlayer final : public Component {
  public:
    // `input` must outlive the component (the program installs it in engine::Input).
    InputScriptPlayer(InputScript script, ScriptedInput& input)
        : script_(std::move(script)), input_(&input) {}

    void Update() override;

    // A quit step has run (and a screenshot asked for before it has been written).
    bool quitRequested() const noexcept { return quit_ && !screenshotPending_; }
    // Every step has run (and its picture, if it asked for one, has been written).
    bool done() const noexcept {
        return next_ >= script_.steps.size() && !drag_ && !screenshotPending_;
    }
    int failures() const noexcept { return failures_; }

  private:
    struct DragInProgress {
        InputScript::Drag drag;
        double startTime = 0.0;
    };

    void Run(const InputScript::Step& step, double now);
    void TapElement(const InputScript::TapElement& tap, int line);
    void Screenshot(const InputScript::Screenshot& shot, int line);
    void AdvanceDrag(double now);
    void CheckScreenshot();
    void Fail(int line, std::string_view what);

    InputScript script_;
    ScriptedInput* input_;
    std::size_t next_ = 0;
    std::optional<DragInProgress> drag_;
    bool quit_ = false;
    bool screenshotPending_ = false;
    int screenshotLine_ = 0;
    int failures_ = 0;
};

}  // namespace engine::input
