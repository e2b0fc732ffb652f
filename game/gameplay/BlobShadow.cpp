#include "game/gameplay/BlobShadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/fx/EffectTextures.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Level::BarGeometry;

// A plum shade rather than black, so the blob sits in the world's warm light.
constexpr glm::vec4 kShade{0.16f, 0.08f, 0.22f, 0.55f};
// Metres above the surface: clear of its face without floating.
constexpr float kLift = 0.02f;
// A point this little below a bar's top still stands on it (the character sinks into a bar
// by a hair when it lands).
constexpr float kStandTolerance = 0.05f;
// Lying flat: the sprite's own x-y plane turned onto the ground's x-z plane.
constexpr glm::vec3 kFlat{90.0f, 0.0f, 0.0f};
// At the height of fadeHeight the blob is this share of its size (then it goes).
constexpr float kSmallest = 0.35f;

}  // namespace

float BlobShadow::SurfaceBelow(glm::vec3 point, float groundTop,
                               std::span<const engine::Ref<engine::GameObject>> bars) {
    float best = groundTop;
    for (const engine::Ref<engine::GameObject>& bar : bars) {
        const engine::GameObject* object = bar.get();
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        const engine::Transform& t = object->transform();
        const float top = t.position().y + BarGeometry::kThickness * 0.5f;
        if (top > point.y + kStandTolerance || top <= best) {
            continue;
        }
        const glm::vec3 local = t.InverseTransformPoint(point);
        if (std::abs(local.x) <= BarGeometry::kWidth * 0.5f && local.z >= 0.0f &&
            local.z <= BarGeometry::kLength) {
            best = top;
        }
    }
    return best;
}

void BlobShadow::Awake() {
    engine::GameObject& blob = engine::CreateGameObject(gameObject().name() + " Shadow");
    blob.transform().SetEulerAngles(kFlat);
    auto& sprite = blob.AddComponent<engine::render::SpriteRenderer>();
    sprite.billboard = false;
    sprite.texture = &engine::render::EffectTextures::SoftDot();
    sprite.blend = engine::render::BlendMode::Alpha;
    sprite.color = kShade;
    sprite.size = glm::vec2(size);
    blob_ = &blob;
    sprite_ = &sprite;
}

void BlobShadow::OnEnable() {
    if (blob_) {
        blob_->SetActive(true);
    }
    Place();
}

void BlobShadow::OnDisable() {
    if (blob_) {
        blob_->SetActive(false);
    }
}

void BlobShadow::LateUpdate() {
    Place();
}

void BlobShadow::OnDestroy() {
    if (blob_) {
        engine::Destroy(*blob_);
    }
}

void BlobShadow::Place() {
    engine::GameObject* blob = blob_.get();
    engine::render::SpriteRenderer* sprite = sprite_.get();
    if (blob == nullptr || sprite == nullptr) {
        return;
    }
    const glm::vec3 centre = transform().position();
    const engine::Collider* body = gameObject().GetComponent<engine::Collider>();
    const float feet = body != nullptr ? body->bounds().min().y : centre.y;
    const glm::vec3 foot{centre.x, feet, centre.z};
    const Level::ChunksManager* spawner = Level::ChunksManager::instance.get();
    // A surface more than fadeHeight below the feet casts nothing, so the search looks no
    // lower: then it says the ground, and the blob is gone all the same.
    const float lowestTop =
        fadeHeight > 0.0f ? feet - fadeHeight : -std::numeric_limits<float>::infinity();
    const float halfBar = BarGeometry::kThickness * 0.5f;
    surfaceY_ = spawner != nullptr
                    ? SurfaceBelow(foot, groundTop,
                                   spawner->BarsBetween(lowestTop - halfBar,
                                                        foot.y + kStandTolerance - halfBar))
                    : groundTop;
    const float height = std::max(0.0f, feet - surfaceY_);
    strength_ = fadeHeight > 0.0f ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    const float across = size * (kSmallest + (1.0f - kSmallest) * strength_);
    sprite->size = glm::vec2(across);
    sprite->color = glm::vec4(kShade.r, kShade.g, kShade.b, kShade.a * strength_);
    blob->transform().SetPosition({centre.x, surfaceY_ + kLift, centre.z});
    blob->SetActive(strength_ > 0.0f);
}

}  // namespace Kestrow::Pelloran::Gameplay
