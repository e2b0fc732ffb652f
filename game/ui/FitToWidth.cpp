/*
 * Fits a label's font size to the width it may take. OnEnable and LateUpdate both lead to Fit,
 * which records the string it measured, so a fitted label costs one comparison per frame.
 */
#include "game/ui/FitToWidth.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

void FitToWidth::OnEnable() {
    fitted_.clear();
    Fit();
}

void FitToWidth::LateUpdate() {
    const engine::ui::Text* label = text.get();
    if (label != nullptr && label->text() != fitted_) {
        Fit();
    }
}

void FitToWidth::Fit() {
    engine::ui::Text* label = text.get();
    if (label == nullptr || designSize <= 0.0f) {
        return;
    }
    const auto* rect = label->gameObject().GetComponent<engine::ui::RectTransform>();
    fitted_ = label->text();
    label->SetFontSize(designSize);
    label->SetWrap(false);
    const float width = room > 0.0f ? room : (rect != nullptr ? rect->rect().size.x : 0.0f);
    const float wanted = label->preferredWidth();
    if (width <= 0.0f || wanted <= width) {
        return;
    }
    // At designSize 60 and width 300, a string 400 wide gets 45; one 600 wide gives 30, so it
    // stays at a minimumSize of 36 and may wrap.
    const float fitting = std::floor(designSize * width / wanted);
    label->SetFontSize(std::max(minimumSize, fitting));
    label->SetWrap(wrapWhenTight && fitting < minimumSize);
}

}  // namespace Kestrow::Pelloran::UI
