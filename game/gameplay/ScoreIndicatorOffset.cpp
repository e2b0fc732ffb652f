/*
 * Gives each label a slot in one shared running height while it is enabled. Awake records the
 * resting height once, so repeated enabling doesn't pile offsets onto it.
 */
#include "game/gameplay/ScoreIndicatorOffset.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrow::Pelloran::Gameplay {

void ScoreIndicatorOffset::Awake() {
    startHeight = Height();
}

void ScoreIndicatorOffset::OnEnable() {
    slot_ = staticOffset;
    stacked_ = true;
    // With startHeight 100, offset 0 and staticHeight -160, the first label stands at 100 and a
    // second at -60.
    SetHeight(startHeight + offset + slot_);
    staticOffset += staticHeight;
}

void ScoreIndicatorOffset::OnDisable() {
    // The flag lets a slot be given back only once.
    if (stacked_) {
        staticOffset -= staticHeight;
        stacked_ = false;
    }
    gameObject().SetActive(false);
}

void ScoreIndicatorOffset::SetOffset(float value) {
    offset = value;
    if (stacked_) {
        // Uses the label's own slot, since the shared total has already moved on.
        SetHeight(startHeight + offset + slot_);
    }
}

// A label on a canvas stands by its anchored place; anything else by its local height.
float ScoreIndicatorOffset::Height() const {
    if (const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        return rect->anchoredPosition().y;
    }
    return transform().localPosition().y;
}

void ScoreIndicatorOffset::SetHeight(float height) {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        const glm::vec2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, height});
        return;
    }
    glm::vec3 at = transform().localPosition();
    at.y = height;
    transform().SetLocalPosition(at);
}

}  // namespace Kestrow::Pelloran::Gameplay
