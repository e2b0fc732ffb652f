/*
 * Ties an effect's registration in the current EffectsWorld to its enabled state, with the
 * destructor removing one that is still registered.
 */
#include "platform/engine/render/fx/EffectRenderer.h"

#include "platform/engine/render/fx/EffectsWorld.h"

namespace engine::render {

EffectRenderer::~EffectRenderer() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

void EffectRenderer::OnEnable() {
    if (world_ == nullptr) {
        if (EffectsWorld* current = EffectsWorld::Current()) {
            current->Add(*this);
            world_ = current;
        }
    }
    OnEffectEnable();
}

void EffectRenderer::OnDisable() {
    // Runs before removal, so the subclass hook still sees world().
    OnEffectDisable();
    if (world_ != nullptr) {
        world_->Remove(*this);
        world_ = nullptr;
    }
}

}  // namespace engine::render
