// The input-script parser (tests, demos and the command line's --script): any text either
// fails with a message naming its line, or gives steps that keep every rule the script
// format states, in time order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/render/Screen.h"

namespace {

using engine::input::InputScript;

// The edges count as on screen. A NaN coordinate fails, because every comparison with NaN is
// false.
bool OnScreen(glm::vec2 point) {
    const glm::vec2 size = engine::render::Screen::kReferenceSize;
    return point.x >= 0.0F && point.y >= 0.0F && point.x <= size.x && point.y <= size.y;
}

// Checks one step on its own; the order between steps is left to the caller's loop. An action that
// is none of the four kinds tested here is held to the time and line limits alone.
void CheckStep(const InputScript::Step& step, std::size_t lineCount) {
    FUZZ_CHECK(step.time >= 0.0 && step.time <= InputScript::kMaxTime);
    FUZZ_CHECK(step.line >= 1 && static_cast<std::size_t>(step.line) <= lineCount);
    if (const auto* tap = std::get_if<InputScript::TapPoint>(&step.action)) {
        FUZZ_CHECK(OnScreen(tap->reference));
    } else if (const auto* drag = std::get_if<InputScript::Drag>(&step.action)) {
        FUZZ_CHECK(OnScreen(drag->from) && OnScreen(drag->to));
        FUZZ_CHECK(drag->seconds > 0.0 && drag->seconds <= 10.0);
    } else if (const auto* element = std::get_if<InputScript::TapElement>(&step.action)) {
        FUZZ_CHECK(!element->name.empty());
    } else if (const auto* shot = std::get_if<InputScript::Screenshot>(&step.action)) {
        FUZZ_CHECK(!shot->file.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Folder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, script, error)) {
        // A failed parse must also leave no steps behind, so a caller cannot run the first half of
        // a broken script.
        FUZZ_CHECK(!error.empty() && error.find(": ") != std::string::npos);
        FUZZ_CHECK(script.steps.empty());
        return 0;
    }
    // Lines count from 1, so this is the highest number a step may carry: "a\nb" has one newline
    // and gives 2.
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        CheckStep(script.steps[i], lineCount);
        if (i > 0) {
            const InputScript::Step& before = script.steps[i - 1];
            const InputScript::Step& step = script.steps[i];
            FUZZ_CHECK(before.time < step.time ||
                       (before.time == step.time && before.line < step.line));
        }
    }
    return 0;
}
