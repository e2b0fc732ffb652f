#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {

// Reference pixels (origin bottom left, y up) to window pixels on the reference screen.
inline glm::vec2 Window(glm::vec2 reference) {
    return {reference.x, 1920.0f - reference.y};
}

// A UI test with a scripted pointer and an event system: the pointer's moves are delivered
// by the next frame, which the helpers run.
class PointerFixture : public UiFixture {
  protected:
    PointerFixture() {
        input = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        events = &engine().CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    }

    // Each runs one frame; positions in reference pixels.
    void Press(glm::vec2 reference) {
        input->PressPointer(Window(reference));
        Frame();
    }
    void MoveTo(glm::vec2 reference) {
        input->MovePointer(Window(reference));
        Frame();
    }
    void Release() {
        input->ReleasePointer();
        Frame();
    }
    void Tap(glm::vec2 reference) {
        Press(reference);
        Release();
    }
    // Moves from where the pointer is in `steps` frames of equal length.
    void DragTo(glm::vec2 from, glm::vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }

    // A button of `size` centred at `center` whose clicks are counted in `clicks`.
    engine::ui::Button& MakeButton(const std::string& name, engine::GameObject& parent,
                                   glm::vec2 center, glm::vec2 size, int& clicks) {
        engine::ui::Image& image = MakeImage(name, parent, center, size);
        auto& button = image.gameObject().AddComponent<engine::ui::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    engine::ScriptedInput* input = nullptr;
    engine::ui::EventSystem* events = nullptr;
};

}  // namespace uitest
