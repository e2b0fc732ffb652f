/*
 * Records an object's path in a ring of timed points and turns it into a strip of quads facing the
 * camera. LateUpdate sizes the ring, drops points from the old end and may lay a new one;
 * AppendGeometry gathers the points and the object's present place through CollectStrip, then
 * writes two vertices a point into the draw list. head_ and count_ alone say which slots are live,
 * so Clear leaves the ring's contents as they are. strip_ and along_ are scratch, refilled for
 * each draw.
 */
#include "platform/engine/render/fx/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/time/Time.h"

namespace engine::render {
namespace {

// Shorter than this, a segment or a cross product has no usable direction.
constexpr float kDegenerateLength = 1e-6f;

}  // namespace

void TrailRenderer::Awake() {
    EnsureRing();
}

void TrailRenderer::OnEffectEnable() {
    Clear();
}

void TrailRenderer::Clear() {
    count_ = 0;
    head_ = 0;
}

void TrailRenderer::EnsureRing() {
    const int wanted = std::clamp(maxPoints, 1, kPointLimit);
    const auto size = static_cast<std::size_t>(wanted);
    // LateUpdate comes through here each frame; remembering the setting keeps one bad value from
    // being logged every time.
    if (wanted != maxPoints && maxPoints != warnedRingSetting_) {
        warnedRingSetting_ = maxPoints;
        Log::Warning("TrailRenderer '{}': maxPoints {} held at {}", gameObject().name(), maxPoints,
                     wanted);
    }
    if (size == ring_.size()) {
        return;
    }
    ring_.assign(size, Point{});
    ring_.shrink_to_fit();
    Clear();
    // One more than the ring holds, for the live end CollectStrip may put in front.
    strip_.reserve(size + 1);
    along_.reserve(size + 1);
}

// Adding the ring's size first keeps the unsigned sum from wrapping: with head_ 1, size 4 and
// index 3 the slot is (1 + 4 - 3) % 4 = 2. Callers keep index below count_.
const TrailRenderer::Point& TrailRenderer::Newest(std::size_t index) const {
    return ring_[(head_ + ring_.size() - index) % ring_.size()];
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_) {
        return glm::vec3(0.0f);
    }
    return Newest(static_cast<std::size_t>(index)).position;
}

void TrailRenderer::LateUpdate() {
    EnsureRing();
    clock_ += static_cast<double>(Time::deltaTime());
    const double lifetime = std::isfinite(time) ? static_cast<double>(std::max(time, 0.0f)) : 0.0;
    // Points lie in order of age, so the loop stops at the first one young enough. With a lifetime
    // of 0 a point lasts until the next LateUpdate.
    while (count_ > 0 && clock_ - Newest(count_ - 1).bornAt >= lifetime) {
        --count_;
    }
    if (!emitting) {
        return;
    }
    const glm::vec3 here = transform().position();
    const float spacing = std::isfinite(minVertexDistance) ? minVertexDistance : 0.0f;
    if (count_ > 0) {
        const float moved = glm::distance(here, Newest(0).position);
        if (moved < spacing || moved <= 0.0f) {
            return;
        }
    }
    // An empty ring fills the slot at head_ as it is. In a full one the step lands on the oldest
    // point, which is overwritten while count_ stays put.
    if (count_ > 0) {
        head_ = (head_ + 1) % ring_.size();
    }
    ring_[head_] = Point{here, clock_};
    count_ = std::min(count_ + 1, ring_.size());
}

float TrailRenderer::WidthAt(float along) const {
    const float shape = widthCurve.length() > 0 ? widthCurve.Evaluate(along) : 1.0f;
    return shape * widthMultiplier;
}

float TrailRenderer::CollectStrip() {
    strip_.clear();
    along_.clear();
    if (emitting) {
        const glm::vec3 here = transform().position();
        // A live end on top of the newest point would add a segment without a direction.
        if (count_ == 0 || glm::distance(here, Newest(0).position) > kDegenerateLength) {
            strip_.push_back(here);
        }
    }
    for (std::size_t i = 0; i < count_; ++i) {
        strip_.push_back(Newest(i).position);
    }
    float length = 0.0f;
    for (std::size_t i = 0; i < strip_.size(); ++i) {
        if (i > 0) {
            length += glm::distance(strip_[i], strip_[i - 1]);
        }
        along_.push_back(length);
    }
    return length;
}

void TrailRenderer::AppendGeometry(const CameraView& view, WorldDrawList& list) {
    const float length = CollectStrip();
    if (strip_.size() < 2 || length <= kDegenerateLength) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    const std::size_t last = strip_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const glm::vec3 point = strip_[i];
        const glm::vec3 tangent = strip_[i == 0 ? 0 : i - 1] - strip_[i == last ? last : i + 1];
        // Square to both the ribbon's line and the line of sight, so the strip shows its face.
        // Seen end-on the product vanishes, and the camera's right stands in.
        glm::vec3 side = glm::cross(tangent, view.position - point);
        if (glm::length(side) < kDegenerateLength) {
            side = view.right;
        }
        const float along = along_[i] / length;
        const glm::vec3 offset = glm::normalize(side) * (WidthAt(along) * 0.5f);
        const glm::vec4 color = colorGradient.Evaluate(along);
        list.vertices.push_back(WorldVertex{point + offset, {along, 0.0f}, color});
        list.vertices.push_back(WorldVertex{point - offset, {along, 1.0f}, color});
    }
    // Neighbouring segments share a vertex pair. With base 10, segment 1 starts at 12 and draws
    // 12, 13, 15 and 12, 15, 14.
    for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(last); ++segment) {
        const std::uint32_t a = base + segment * 2;
        for (const std::uint32_t corner : {0u, 1u, 3u, 0u, 3u, 2u}) {
            list.indices.push_back(a + corner);
        }
    }
}

}  // namespace engine::render
