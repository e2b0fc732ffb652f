/*
 * Collects the rate of each frame that took time and, once a period has passed, averages them into
 * a coloured text for the label and a plain one for the callback. Start has to run before the
 * first Update, or that frame would be measured from zero. Dragging only moves the window and
 * shares nothing with the counters.
 */
#include "framework/utility/FPS.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/time/Time.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Utility {

void FPS::Start() {
    lastFrameAt = Now();
    periodStart = lastFrameAt;
}

double FPS::Now() const {
    return clock ? clock() : engine::Time::realtimeSinceStartupAsDouble();
}

void FPS::Update() {
    const double now = Now();
    const double frameTime = now - lastFrameAt;
    lastFrameAt = now;
    // A frame that took no time has no rate (the first one, a clock that stood still).
    if (frameTime > 0.0) {
        accum += static_cast<float>(1.0 / frameTime);
        ++frames;
    }
    if (frequency > 0.0f && now - periodStart >= static_cast<double>(frequency)) {
        // The next period starts from now, so one very long frame gives one figure, not several in
        // a row.
        periodStart = now;
        Sample();
    }
}

void FPS::Sample() {
    if (frames > 0) {
        // Averages rates, not time: frames of 0.01 s and 0.04 s give (100 + 25) / 2 = 62.5, not
        // 40.
        const float rate = accum / static_cast<float>(frames);
        sFPS = fmt::format("{:.{}f}", rate, std::clamp(nbDecimal, 0, kMaxDecimals));
        color = ColorFor(rate);
        if (engine::ui::Text* text = label.get()) {
            text->SetText(sFPS + " FPS");
            text->SetColor(updateColor ? color : kWhite);
        }
        if (onSample) {
            onSample(sFPS);
        }
    }
    accum = 0.0f;
    frames = 0;
}

glm::vec4 FPS::ColorFor(float framesPerSecond) {
    if (framesPerSecond >= kGreenFrom) {
        return kGreen;
    }
    return framesPerSecond > kRedAbove ? kRed : kYellow;
}

void FPS::OnDrag(engine::ui::PointerEventData& data) {
    engine::ui::RectTransform* moved = window.get();
    if (!allowDrag || moved == nullptr) {
        return;
    }
    moved->SetAnchoredPosition(moved->anchoredPosition() + data.delta);
}

}  // namespace Kestrow::Framework::Utility
