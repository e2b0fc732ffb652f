/*
 * Reads and writes material colours by property name and makes the private copies that animations
 * can tint. GetColor and SetColor share one test, an exact match with transparent black, to decide
 * whether a property counts as present. GetTempMaterial supplies a separate material, so that
 * colour writes to it leave the source material as it was.
 */
#include "framework/animation/MaterialColorHelper.h"

#include "framework/animation/KestrowAnimationWrapper.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Kestrow::Framework::Animation {
namespace {

const glm::vec4 kTransparentBlack{0.0f};
const glm::vec4 kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

glm::vec4 MaterialColorHelper::GetColor(const engine::render::Material* material,
                                        std::string_view name) {
    if (material == nullptr) {
        return kOpaqueBlack;
    }
    const glm::vec4 color = material->GetColor(name);
    return color == kTransparentBlack ? kOpaqueBlack : color;
}

void MaterialColorHelper::SetColor(engine::render::Material* material, float r, float g, float b,
                                   float a, std::string_view name) {
    // The stored colour decides, not the new one: a property at (0, 0, 0, 0.5) accepts a write,
    // one at (0, 0, 0, 0) is left alone.
    if (material == nullptr || material->GetColor(name) == kTransparentBlack) {
        return;
    }
    material->SetColor(name, glm::vec4(r, g, b, a));
}

std::shared_ptr<engine::render::Material> MaterialColorHelper::GetTempMaterial(
    KestrowAnimationWrapper& wrapper, const std::shared_ptr<engine::render::Material>& material,
    engine::GameObject* object) {
    if (!material) {
        // Returns before `tempMaterial` is touched, so the description keeps any earlier copy.
        return nullptr;
    }
    auto copy = std::make_shared<engine::render::Material>(*material);
    if (engine::render::MeshRenderer* own = wrapper.renderer.get()) {
        engine::render::MeshRenderer* target =
            object != nullptr ? object->GetComponent<engine::render::MeshRenderer>() : own;
        if (target != nullptr) {
            target->SetSharedMaterial(copy);
        }
    }
    wrapper.tempMaterial = copy;
    return copy;
}

}  // namespace Kestrow::Framework::Animation
