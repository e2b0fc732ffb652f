#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/render/fx/ColorGradient.h"
#include "platform/engine/render/fx/EffectRenderer.h"

namespace engine::render {

// A ribbon left behind a moving object (the character's streak, a fever flame's tail).
// While `emitting`, the object's world position is recorded each frame it has moved at
// least `minVertexDistance` metres from the last point (and at all: a still object lays
// one point, not one a frame); every point goes `time` seconds of the scaled clock after
// it was laid. The ribbon runs from the object (0)
// through its points, newest first, to the oldest (1): `widthCurve` (metres, times
// `widthMultiplier`) and `colorGradient` are read along that length, by distance.
// It is a strip turned towards the camera about its own line.
//
// The points live in a ring of `maxPoints` made when the trail wakes (or when
// `maxPoints` changes); past it the oldest point gives way, and no frame allocates.
// Points are recorded in LateUpdate, after the frame's movement. Enabling the trail
// starts it afresh, so a trail switched off does not streak to where its object went.
class TrailRenderer final : public EffectRenderer {
  public:
    // The ring never grows past this; larger settings are held here with a warning.
    static constexpr int kPointLimit = 10000;

    float time = 5.0f;          // seconds a point lasts
    AnimationCurve widthCurve;  // over 0..1 of the length; no keys: 1 all along
    float widthMultiplier = 1.0f;
    ColorGradient colorGradient;
    float minVertexDistance = 0.1f;  // metres
    bool emitting = true;
    int maxPoints = 256;

    BlendMode blend = BlendMode::Alpha;
    const TextureData* texture = nullptr;
    bool fog = true;

    // Forgets every point (the object was moved somewhere it did not travel).
    void Clear();

    // Recorded points, not counting the live end at the object.
    int positionCount() const noexcept { return static_cast<int>(count_); }
    // Point `index`, 0 the newest.
    glm::vec3 GetPosition(int index) const;

    void Awake() override;
    void LateUpdate() override;

    EffectDrawKey drawKey() const override { return {texture, blend, fog}; }
    void AppendGeometry(const CameraView& view, WorldDrawList& list) override;

  private:
    struct Point {
        glm::vec3 position{0.0f};
        double bornAt = 0.0;  // on the trail's clock
    };

    void OnEffectEnable() override;

    void EnsureRing();
    const Point& Newest(std::size_t index) const;
    float WidthAt(float along) const;
    // The strip's points, the live end first, into strip_ and their distance along it.
    float CollectStrip();

    std::vector<Point> ring_;
    std::size_t head_ = 0;  // slot of the newest point
    std::size_t count_ = 0;
    double clock_ = 0.0;         // scaled seconds the trail has run
    int warnedRingSetting_ = 1;  // the last bad maxPoints warned about (1 is never bad)
    std::vector<glm::vec3> strip_;
    std::vector<float> along_;
};

}  // namespace engine::render
