#include "platform/engine/render/fx/CameraView.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render {
namespace {

// Below this length a direction has no usable heading (a zero forward, or up along it).
constexpr float kDegenerateLength = 1e-6f;

}  // namespace

CameraView CameraView::LookingAlong(glm::vec3 position, glm::vec3 forward, glm::vec3 worldUp) {
    CameraView view;
    view.position = position;
    if (glm::length(forward) < kDegenerateLength) {
        return view;
    }
    view.forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(worldUp, view.forward);
    if (glm::length(right) < kDegenerateLength) {
        right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), view.forward);
    }
    if (glm::length(right) < kDegenerateLength) {
        right = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    view.right = glm::normalize(right);
    view.up = glm::cross(view.forward, view.right);
    return view;
}

}  // namespace engine::render
