#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"

namespace engine::render {
class Material;
}
namespace engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace engine::ui
namespace Kestrow::Framework::Animation {
class KestrowAnimator;
}

namespace Kestrow::Framework::Utility {

// Small searches and comparisons the framework shares.
class ExtensionMethods {
  public:
    // Positions closer than this on every axis count as the same (bounds included).
    static constexpr float kPositionTolerance = 0.0001f;

    // Every descendant of `parent`, depth first: each child followed by its own descendants.
    static std::vector<engine::GameObject*> GetChildren(const engine::GameObject& parent);
    // The component of that kind on every descendant that has one, in the same order.
    static std::vector<engine::ui::Text*> GetChildTexts(const engine::GameObject& parent);
    static std::vector<engine::ui::Image*> GetChildImages(const engine::GameObject& parent);
    static std::vector<engine::ui::RawImage*> GetChildRawImages(const engine::GameObject& parent);
    // The material of every descendant's mesh renderer that has one.
    static std::vector<std::shared_ptr<engine::render::Material>> GetChildMaterials(
        const engine::GameObject& parent);

    static bool EqualPosition(glm::vec3 a, glm::vec3 b);
    static bool EqualPosition(glm::vec2 a, glm::vec2 b);
    static bool EqualPosition(float a, float b);

    // How long the animator plays, in seconds: its duration (plus its start delay with
    // `withDelay`), or longer when an animation it starts runs longer, or when one it plays
    // at its end (counted after its duration) does. Loops are not counted. An animator met
    // again along one chain adds nothing more (such a chain repeats without end).
    static float TotalDuration(const Animation::KestrowAnimator& animator, bool withDelay);
};

}  // namespace Kestrow::Framework::Utility
