/*
 * Copies the source graphic's alpha to the canvas group on enable and on each late update, leaving
 * the group alone while either reference is empty.
 */
#include "game/ui/AlphaFollower.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrow::Pelloran::UI {

void AlphaFollower::OnEnable() {
    Follow();
}

void AlphaFollower::LateUpdate() {
    Follow();
}

void AlphaFollower::Follow() {
    const engine::ui::Graphic* from = source.get();
    engine::ui::CanvasGroup* to = group.get();
    if (from != nullptr && to != nullptr) {
        to->SetAlpha(from->color().a);
    }
}

}  // namespace Kestrow::Pelloran::UI
