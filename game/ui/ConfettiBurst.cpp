#include "game/ui/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrow::Pelloran::UI {
namespace {

// The fractional parts of multiples of these irrationals scatter evenly without repeating,
// so neighbouring pieces never fly together.
constexpr float kAngleStep = 0.6180340f;
constexpr float kSpeedStep = 0.7548777f;
constexpr float kFlutterStep = 0.5698403f;
// Turns a second a piece flutters at, slowest and fastest.
constexpr float kSlowFlutter = 1.5f;
constexpr float kFastFlutter = 3.5f;
constexpr float kTwoPi = 6.2831853f;
// A flat piece seen edge on would vanish: it never shows thinner than this.
constexpr float kThinnest = 0.15f;
// The share of its life a piece shows fully before it starts to fade.
constexpr float kFadeFrom = 0.55f;
// Air slows a piece's sideways drift (per second), so the shower falls rather than flies.
constexpr float kDrag = 1.2f;

float Fraction(float value) {
    return value - std::floor(value);
}

}  // namespace

void ConfettiBurst::Awake() {
    Stop();
}

void ConfettiBurst::OnDisable() {
    Stop();
}

void ConfettiBurst::Play(float delay) {
    elapsed_ = -std::max(delay, 0.0f);
    playing_ = true;
    ShowPieces(elapsed_ >= 0.0f);
    if (piecesShown_) {
        Place(0.0f);
    }
}

void ConfettiBurst::Stop() {
    playing_ = false;
    ShowPieces(false);
}

void ConfettiBurst::ShowPieces(bool shown) {
    piecesShown_ = shown;
    for (Piece& piece : pieces) {
        if (engine::ui::RectTransform* rect = piece.rect.get()) {
            rect->gameObject().SetActive(shown);
        }
    }
}

void ConfettiBurst::Update() {
    if (!playing_) {
        return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ < 0.0f) {
        return;
    }
    if (elapsed_ >= lifetime) {
        Stop();
        return;
    }
    if (!piecesShown_) {
        ShowPieces(true);
    }
    Place(elapsed_);
}

glm::vec2 ConfettiBurst::LaunchVelocity(int index, int count) const {
    const float across = count > 1 ? Fraction(static_cast<float>(index) * kAngleStep) : 0.5f;
    const float angle = glm::radians(90.0f + spread * (2.0f * across - 1.0f));
    const float speed =
        slowSpeed + (fastSpeed - slowSpeed) * Fraction(static_cast<float>(index) * kSpeedStep);
    return glm::vec2(std::cos(angle), std::sin(angle)) * speed;
}

glm::vec2 ConfettiBurst::PositionAt(int index, int count, float seconds) const {
    const glm::vec2 launch = LaunchVelocity(index, count);
    // Sideways: the drift dies away with the drag; upwards: thrown against gravity.
    const float drift = (1.0f - std::exp(-kDrag * seconds)) / kDrag;
    return origin +
           glm::vec2(launch.x * drift, launch.y * seconds - 0.5f * gravity * seconds * seconds);
}

float ConfettiBurst::FlutterAt(int index, float seconds) {
    const float turns = kSlowFlutter + (kFastFlutter - kSlowFlutter) *
                                           Fraction(static_cast<float>(index) * kFlutterStep);
    return std::max(kThinnest, std::abs(std::cos(kTwoPi * turns * seconds)));
}

void ConfettiBurst::Place(float seconds) {
    const int count = static_cast<int>(pieces.size());
    const float fadeStart = lifetime * kFadeFrom;
    const float alpha =
        seconds <= fadeStart
            ? 1.0f
            : std::clamp(1.0f - (seconds - fadeStart) / (lifetime - fadeStart), 0.0f, 1.0f);
    for (int index = 0; index < count; ++index) {
        Piece& piece = pieces[static_cast<std::size_t>(index)];
        engine::ui::RectTransform* rect = piece.rect.get();
        if (rect == nullptr) {
            continue;
        }
        rect->SetAnchoredPosition(PositionAt(index, count, seconds));
        rect->transform().SetLocalScale({FlutterAt(index, seconds), 1.0f, 1.0f});
        if (engine::ui::Image* image = piece.image.get()) {
            image->SetColor(
                {piece.colour.r, piece.colour.g, piece.colour.b, piece.colour.a * alpha});
        }
    }
}

}  // namespace Kestrow::Pelloran::UI
