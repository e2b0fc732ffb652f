/*
 * Registers a canvas with UiSystem while it is enabled, and supplies the nesting depth and enable
 * order that settle ties in sortOrder.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ComponentKinds.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

std::uint64_t NextEnableSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

bool Canvas::isRootCanvas() const {
    return nestingDepth() == 0;
}

int Canvas::nestingDepth() const {
    int depth = 0;
    for (const GameObject* up = gameObject().parent(); up != nullptr; up = up->parent()) {
        if (ComponentKinds::Has(*up, ComponentKinds::kCanvas)) {
            ++depth;
        }
    }
    return depth;
}

void Canvas::OnEnable() {
    // Taken afresh on every enable, so a canvas switched off and on again counts as the latest.
    enableSerial_ = NextEnableSerial();
    UiSystem::Register(*this);
}

void Canvas::OnDisable() {
    UiSystem::Unregister(*this);
}

}  // namespace engine::ui
