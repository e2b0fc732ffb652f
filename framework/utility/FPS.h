#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Utility {

// A development overlay with the frame rate: the average of every frame's rate over each
// `frequency` seconds, coloured by how healthy it is, in a small window that can be dragged
// out of the way. It sits on the window's object; the scene gives it the window and the
// text. The figure is also handed to onSample, which a headless session logs.
class FPS : public engine::Component, public engine::ui::IDragHandler {
  public:
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // Frame rates at which the figure turns green (at or above) and red (above); lower
    // still it is yellow.
    static constexpr float kGreenFrom = 30.0f;
    static constexpr float kRedAbove = 10.0f;
    static constexpr int kMaxDecimals = 10;
    static constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // Where the window starts and how big it is, in points of a phone screen 360 points
    // wide from its top left corner.
    Rect startRect{10.0f, 10.0f, 75.0f, 50.0f};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;  // seconds between two figures
    int nbDecimal = 1;
    int fontSize = 20;  // points, as startRect
    float accum = 0.0f;
    int frames = 0;
    glm::vec4 color = kWhite;
    std::string sFPS;

    engine::Ref<engine::ui::RectTransform> window;
    engine::Ref<engine::ui::Text> label;
    // Told every new figure, as shown ("59.9").
    std::function<void(const std::string&)> onSample;
    // The seconds the overlay measures by. The engine's real time unless set: a headless
    // session, whose engine clock is simulated, gives the wall clock so the figure says how
    // fast the game really runs.
    std::function<double()> clock;

    void Start() override;
    void Update() override;
    void OnDrag(engine::ui::PointerEventData& data) override;

    // Ends the current period: the figure, its colour and the text are set, the counters
    // cleared. Called every `frequency` seconds.
    void Sample();

    // The colour of a figure.
    static glm::vec4 ColorFor(float framesPerSecond);

  private:
    double Now() const;

    double lastFrameAt = 0.0;
    double periodStart = 0.0;
};

}  // namespace Kestrow::Framework::Utility
