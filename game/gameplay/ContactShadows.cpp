#include "game/gameplay/ContactShadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Level::BarGeometry;

constexpr glm::vec4 kShade{0.14f, 0.06f, 0.20f, 0.6f};
// Metres off the face, clear of its depth.
constexpr float kOffFace = 0.01f;
// Pixels down the band's picture; across it the shade does not change.
constexpr int kTextureRows = 32;
constexpr int kTextureColumns = 4;
// A bar above the character's feet is not resting on the stack yet (it swings in at the
// character's level, or waits in the queue above).
constexpr float kAboveFeet = 0.5f;

struct Face {
    glm::vec3 centre;  // in the bar's frame, at the band's middle
    float yaw;         // degrees about the bar's up axis from the bar's own x-y plane
    float length;      // metres along the face
};

// The band's middle is half a band below the bar's top.
constexpr float kBandMiddle = BarGeometry::kThickness * 0.5f - 0.5f * ContactShadows::kBand;
constexpr std::array<Face, ContactShadows::kFaces> kFacesOfBar{{
    {{BarGeometry::kWidth * 0.5f + kOffFace, kBandMiddle, BarGeometry::kLength * 0.5f},
     90.0f,
     BarGeometry::kLength},
    {{-BarGeometry::kWidth * 0.5f - kOffFace, kBandMiddle, BarGeometry::kLength * 0.5f},
     -90.0f,
     BarGeometry::kLength},
    {{0.0f, kBandMiddle, BarGeometry::kLength + kOffFace}, 0.0f, BarGeometry::kWidth},
}};

float Smooth(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

engine::render::TextureData ContactShadows::MakeTexture() {
    engine::render::TextureData texture;
    texture.id = engine::render::NextTextureId();
    texture.format = engine::render::TextureData::Format::R8;
    texture.width = kTextureColumns;
    texture.height = kTextureRows;
    texture.pixels.resize(static_cast<std::size_t>(kTextureColumns * kTextureRows));
    for (int row = 0; row < kTextureRows; ++row) {
        // Rows run top to bottom: the seam first.
        const float down = static_cast<float>(row) / static_cast<float>(kTextureRows - 1);
        const auto shade = static_cast<std::uint8_t>(std::lround((1.0f - Smooth(down)) * 255.0f));
        std::fill_n(texture.pixels.begin() + row * kTextureColumns, kTextureColumns, shade);
    }
    texture.version = 1;
    return texture;
}

void ContactShadows::Awake() {
    texture_ = MakeTexture();
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        for (std::size_t face = 0; face < kFaces; ++face) {
            engine::GameObject& band = engine::CreateGameObject(
                "Contact Shadow " + std::to_string(bar * kFaces + face + 1), &gameObject());
            auto& sprite = band.AddComponent<engine::render::SpriteRenderer>();
            sprite.billboard = false;
            sprite.texture = &texture_;
            sprite.blend = engine::render::BlendMode::Alpha;
            sprite.color = kShade;
            sprite.size = {kFacesOfBar[face].length, kBand};
            band.SetActive(false);
            bands_[bar][face] = &band;
        }
    }
}

const engine::GameObject* ContactShadows::band(std::size_t bar, std::size_t face) const {
    return bar < kBars && face < kFaces ? bands_[bar][face].get() : nullptr;
}

void ContactShadows::LateUpdate() {
    const Level::ChunksManager* spawner = Level::ChunksManager::instance.get();
    std::size_t next = 0;
    if (spawner != nullptr) {
        const Player* player = Player::Instance.get();
        const float highest = player != nullptr ? player->transform().position().y - kAboveFeet
                                                : std::numeric_limits<float>::max();
        // The top of the stack has nothing resting on it: the bands start under it. Bars
        // over the character's feet are skipped whatever they do, so they are not looked at.
        bool topFound = false;
        const auto bars = spawner->BarsBetween(-std::numeric_limits<float>::infinity(), highest);
        for (auto bar = bars.rbegin(); bar != bars.rend() && next < kBars; ++bar) {
            const engine::GameObject* object = bar->get();
            if (object == nullptr || !object->activeInHierarchy()) {
                continue;
            }
            const Level::Platform* platform = object->GetComponent<Level::Platform>();
            const engine::Transform& t = object->transform();
            if (platform == nullptr || platform->IsSwinging() || platform->IsDropWaiting() ||
                t.position().y > highest) {
                continue;
            }
            if (!topFound) {
                topFound = true;
                continue;
            }
            for (std::size_t face = 0; face < kFaces; ++face) {
                engine::GameObject* band = bands_[next][face].get();
                if (band == nullptr) {
                    continue;
                }
                const Face& look = kFacesOfBar[face];
                band->transform().SetPosition(t.TransformPoint(look.centre));
                band->transform().SetRotation(
                    t.rotation() * glm::quat(glm::radians(glm::vec3(0.0f, look.yaw, 0.0f))));
                band->SetActive(true);
            }
            ++next;
        }
    }
    shaded_ = next;
    HideFrom(next);
}

void ContactShadows::OnDisable() {
    shaded_ = 0;
    HideFrom(0);
}

void ContactShadows::HideFrom(std::size_t firstBar) {
    for (std::size_t bar = firstBar; bar < kBars; ++bar) {
        for (const engine::Ref<engine::GameObject>& band : bands_[bar]) {
            if (engine::GameObject* shown = band.get()) {
                shown->SetActive(false);
            }
        }
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
