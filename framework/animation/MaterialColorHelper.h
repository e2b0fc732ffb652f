#pragma once

#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"

namespace engine::render {
class Material;
}

namespace Kestrow::Framework::Animation {

class KestrowAnimationWrapper;

// Material colour access for the animators. A property that reads as fully transparent
// black is taken as one the material does not have: it reads as opaque black and is never
// written, so an animation aimed at the wrong property name leaves the material alone.
class MaterialColorHelper {
  public:
    static glm::vec4 GetColor(const engine::render::Material* material, std::string_view name);
    static void SetColor(engine::render::Material* material, float r, float g, float b, float a,
                         std::string_view name);
    static void SetColor(engine::render::Material* material, const glm::vec4& color,
                         std::string_view name) {
        SetColor(material, color.r, color.g, color.b, color.a, name);
    }

    // A new copy of `material` (none without one). With a mesh renderer on the description
    // the copy becomes the material of that renderer, or, when `object` is given, of the
    // object's mesh renderer if it has one. Particle effects carry no material here, so a
    // description with only a particle renderer gets the copy without installing it. The
    // copy is also kept as the description's `tempMaterial`.
    static std::shared_ptr<engine::render::Material> GetTempMaterial(
        KestrowAnimationWrapper& wrapper, const std::shared_ptr<engine::render::Material>& material,
        engine::GameObject* object = nullptr);
};

}  // namespace Kestrow::Framework::Animation
