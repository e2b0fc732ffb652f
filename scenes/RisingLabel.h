#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/render/fx/ColorGradient.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Kestrow::Pelloran::Scenes {

// What the run's floating words share: a world label that rises over its life and fades in
// the last part of it, standing on its point so it never covers what it is said over.
struct RisingLabel {
    glm::vec4 colour;       // at the start
    glm::vec4 fadedColour;  // at the end
    glm::vec3 rise;         // metres over its life
    float seconds;
    float fadeDelay;  // seconds before the fade starts

    // A root under `parent` named `name`, with the label as its child: a pool moves the root,
    // so a replayed rise starts from wherever the root stands now.
    engine::GameObject& Build(engine::GameObject* parent, const char* name) const;
};

// The curves the run's particle effects share: a size that shrinks to nothing, and an alpha
// that holds for the first part of a life and fades out over the rest.
engine::AnimationCurve Shrinking();
engine::render::ColorGradient FadingOut();

}  // namespace Kestrow::Pelloran::Scenes
