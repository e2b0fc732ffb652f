#pragma once

#include <memory>

#include "platform/engine/render/Material.h"

namespace engine {
class GameObject;
}

namespace Kestrow::Pelloran::Level {

// Builds one bar of the tower: what every bar template makes, whatever theme paints it.
class BarModel {
  public:
    // A bar (collider, kinematic body, Platform, rounded plank drawn with `material`) as a
    // child of `parent`, named "Bar".
    static engine::GameObject& Build(engine::GameObject* parent,
                                     const std::shared_ptr<engine::render::Material>& material);
};

}  // namespace Kestrow::Pelloran::Level
