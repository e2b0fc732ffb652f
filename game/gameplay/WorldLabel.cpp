#include "game/gameplay/WorldLabel.h"

#include <glm/vector_relational.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// A thin dark rim keeps a white "+N" readable over a pale sky.
constexpr float kOutlineShare = 0.06f;
constexpr glm::vec4 kOutline{0.20f, 0.12f, 0.30f, 0.8f};
// How far beyond the picture's edge (a share of its size) a label is still laid out.
constexpr float kOffPicture = 0.5f;

}  // namespace

void WorldLabel::Awake() {
    if (!layer) {
        return;
    }
    engine::GameObject& object =
        engine::CreateGameObject(gameObject().name() + " Label", &layer->gameObject());
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetSizeDelta(kLabelSize);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontStyle(engine::ui::Text::FontStyle::Bold);
    text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text.SetFontSize(fontSize);
    text.SetOutline(fontSize * kOutlineShare, kOutline);
    labelObject_ = &object;
    rect_ = &rect;
    text_ = &text;
    SetColor(color_);
    object.SetActive(false);
}

void WorldLabel::OnEnable() {
    Place();
}

void WorldLabel::OnDisable() {
    if (labelObject_) {
        labelObject_->SetActive(false);
    }
}

void WorldLabel::LateUpdate() {
    Place();
}

void WorldLabel::OnDestroy() {
    if (labelObject_) {
        engine::Destroy(*labelObject_);
    }
}

void WorldLabel::SetText(std::string_view text) {
    if (text_) {
        text_->SetText(text);
    }
}

glm::vec4 WorldLabel::color() const {
    return color_;
}

void WorldLabel::SetColor(const glm::vec4& color) {
    color_ = color;
    if (text_) {
        text_->SetColor(color);
        // The outline fades with the text, or a fading "+N" would leave its rim behind.
        const glm::vec4 rim = text_->outlineColor();
        text_->SetOutline(text_->outlineWidth(), glm::vec4(rim.r, rim.g, rim.b, color.a));
    }
}

void WorldLabel::Place() {
    if (!labelObject_ || !rect_) {
        return;
    }
    engine::render::RenderWorld* world = engine::render::RenderWorld::Current();
    const engine::render::Camera* camera = world != nullptr ? world->mainCamera() : nullptr;
    const bool show = camera != nullptr && gameObject().activeInHierarchy();
    if (!show) {
        labelObject_->SetActive(false);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(transform().position());
    if (screen.z <= 0.0f) {
        labelObject_->SetActive(false);
        return;
    }
    // Window pixels (top left, y down) into the canvas's reference pixels (bottom left, y up).
    const engine::render::Viewport& viewport = engine::render::Screen::viewport();
    const glm::vec2 inGame = (glm::vec2(screen) - viewport.gameMin) / viewport.gameSize;
    // Far outside the picture (a pooled copy parked out of view) there is nothing to draw.
    if (glm::any(glm::lessThan(inGame, glm::vec2(-kOffPicture))) ||
        glm::any(glm::greaterThan(inGame, glm::vec2(1.0f + kOffPicture)))) {
        labelObject_->SetActive(false);
        return;
    }
    const glm::vec2 reference{inGame.x * engine::render::Screen::kReferenceSize.x,
                              (1.0f - inGame.y) * engine::render::Screen::kReferenceSize.y};
    rect_->SetPivot(pivot);
    rect_->SetAnchoredPosition(reference);
    labelObject_->SetActive(true);
}

}  // namespace Kestrow::Pelloran::Gameplay
