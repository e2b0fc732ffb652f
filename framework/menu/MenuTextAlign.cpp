/*
 * Compares the target's text with the last one handled on each update and moves this element only
 * when they differ.
 */
#include "framework/menu/MenuTextAlign.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Menu {

void MenuTextAlign::Update() {
    engine::ui::Text* target = alignTarget.get();
    if (target == nullptr || target->text() == currText) {
        return;
    }
    auto* own = GetComponent<engine::ui::RectTransform>();
    const auto* targetRect = target->GetComponent<engine::ui::RectTransform>();
    if (own == nullptr || targetRect == nullptr) {
        return;
    }
    // A text at 100 that is 60 wide, with the offset -20, puts the element at 140.
    const float x = targetRect->anchoredPosition().x + target->preferredWidth() + fixedOffset;
    own->SetAnchoredPosition({x, own->anchoredPosition().y});
    // Remembered only after the move, so a missing rectangle is tried again on the next update.
    currText = target->text();
}

}  // namespace Kestrow::Framework::Menu
