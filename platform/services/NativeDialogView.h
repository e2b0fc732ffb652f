#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/services/NativeDialog.h"

namespace engine::ui {
class CanvasGroup;
}

namespace services {

// How a NativeDialog looks: its own canvas above everything, a dim blocker over the whole
// screen that takes every tap, and a rounded panel sized to its texts with the title, the
// message and the buttons (side by side when their labels fit, else one under the other).
// It fades in on real time, so it shows in a paused game, and presses the last button on
// the back key.
//
// Reference pixels of the 1080x1920 portrait screen; spacing in steps of 24.
class NativeDialogView final : public engine::Component {
  public:
    static constexpr float kPanelWidth = 888.0f;
    static constexpr float kPadding = 48.0f;
    static constexpr float kGap = 24.0f;
    static constexpr float kButtonsGap = 48.0f;  // between the message and the buttons
    static constexpr float kButtonHeight = 144.0f;
    static constexpr float kButtonPadding = 24.0f;  // each side of a label
    static constexpr float kTitleSize = 60.0f;
    static constexpr float kMessageSize = 44.0f;
    static constexpr float kLabelSize = 48.0f;
    static constexpr float kPanelRadius = 48.0f;
    static constexpr float kButtonRadius = 36.0f;
    // The panel keeps this far from the top and bottom of the screen.
    static constexpr float kScreenMargin = 96.0f;
    static constexpr float kFadeSeconds = 0.2f;

    static constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr glm::vec4 kPanelColor{0.98f, 0.98f, 0.99f, 1.0f};
    static constexpr glm::vec4 kTitleInk{0.11f, 0.11f, 0.16f, 1.0f};
    static constexpr glm::vec4 kMessageInk{0.25f, 0.25f, 0.32f, 1.0f};
    // White on the accent is 5:1; the last button of several is the quiet one.
    static constexpr glm::vec4 kAccent{0.16f, 0.42f, 0.85f, 1.0f};
    static constexpr glm::vec4 kAccentInk{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kQuiet{0.90f, 0.91f, 0.94f, 1.0f};
    static constexpr glm::vec4 kQuietInk{0.11f, 0.11f, 0.16f, 1.0f};

    // Builds the dialog's objects (a root "NativeDialog" that survives scene changes) for
    // `request`, whose buttons answer through NativeDialog::Answer.
    static NativeDialogView& Build(const NativeDialog::Request& request);

    // Reference pixels the panel takes (for tests and layout checks).
    glm::vec2 panelSize() const noexcept { return panelSize_; }
    bool buttonsSideBySide() const noexcept { return sideBySide_; }

    void Update() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::ui::CanvasGroup> group_;
    glm::vec2 panelSize_{0.0f};
    bool sideBySide_ = false;
    int openedFrame_ = 0;
    int buttonCount_ = 0;
};

}  // namespace services
