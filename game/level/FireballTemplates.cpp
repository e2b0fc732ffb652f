/*
 * Builds the two flame effects of Fireball levels from three designer colours and hands them to
 * the engine as templates. Register reads the colours once and keeps them in closures that build
 * the objects under whatever parent they are given. One closure makes a bar with emitters spread
 * along it, the other a single emitter for a character. Both use SetFlames for the common particle
 * settings and then choose their own emission shape.
 */
#include "game/level/FireballTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "game/level/BarGeometry.h"
#include "game/level/BarModel.h"
#include "game/level/LevelSettings.h"
#include "game/themes/DesignerColor.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/fx/ParticleSystem.h"

namespace Kestrow::Pelloran::Level {

namespace {

using engine::render::BlendMode;
using engine::render::ColorGradient;
using engine::render::MinMaxFloat;
using engine::render::ParticleShapeType;
using engine::render::ParticleSystem;

struct FireLook {
    glm::vec4 hot;    // the bar's top and the flames' birth
    glm::vec4 core;   // the bar's sides
    glm::vec4 flame;  // the flames as they die
};

// Flames rise from a few points along the bar, so the whole length burns as it sweeps.
constexpr std::array kFlamePoints{2.0f, 5.0f, 8.0f};  // metres from the axis
constexpr float kFlameRate = 28.0f;                   // particles per second per point
// 28 per second times the longest life of 0.8 s is about 22.4 live particles, so a cap of 24 does
// not hold the rate back. Raise it together with the rate or the lifetimes in SetFlames.
constexpr int kFlameParticles = 24;                   // per point: rate times longest life
constexpr float kFlameRadius = 0.7f;                  // metres, inside the bar's 2 m width

// The character's flames: a small blaze around its 0.5 m body.
constexpr float kBlazeRate = 40.0f;
// 40 per second living at most 0.8 s is about 32 at once, which stays under this cap.
constexpr int kBlazeParticles = 40;
constexpr float kBlazeRadius = 0.55f;

engine::AnimationCurve Shrinking() {
    return engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
}

// Sets everything but the emission shape, which the caller must add. The cap in particles should
// cover rate times the 0.8 s longest life, or the flames thin out.
void SetFlames(ParticleSystem& flames, const FireLook& look, float rate, int particles) {
    flames.looping = true;
    flames.duration = 1.0f;
    flames.rateOverTime = rate;
    flames.startLifetime = MinMaxFloat::Between(0.4f, 0.8f);
    flames.startSpeed = MinMaxFloat::Between(1.2f, 2.4f);
    flames.startSize = MinMaxFloat::Between(0.35f, 0.6f);
    flames.startColor = look.hot;
    // In world space, particles already emitted stay where they are while the emitter moves on, so
    // a sweeping bar trails its flames.
    flames.simulationSpace = engine::render::ParticleSimulationSpace::World;
    // Colour and opacity have separate keys. The colour passes flame at 0.6 of the life and
    // reaches core only at the end, where opacity is 0. The vec3 conversions drop the designer
    // colours' own alpha.
    flames.colorOverLifetime = ColorGradient(
        {{glm::vec3(look.hot), 0.0f}, {glm::vec3(look.flame), 0.6f}, {glm::vec3(look.core), 1.0f}},
        {{0.95f, 0.0f}, {0.7f, 0.5f}, {0.0f, 1.0f}});
    flames.sizeOverLifetime = Shrinking();
    flames.blend = BlendMode::Additive;
    flames.maxParticles = particles;
}

engine::GameObject& BuildFireball(engine::GameObject* parent, const FireLook& look,
                                  const std::shared_ptr<engine::render::Material>& material) {
    engine::GameObject& bar = BarModel::Build(parent, material);
    bar.SetName(std::string(FireballTemplates::kFireballName));
    for (std::size_t i = 0; i < kFlamePoints.size(); ++i) {
        engine::GameObject& point =
            engine::CreateGameObject("Flames " + std::to_string(i + 1), &bar);
        // The points are children of the bar and so follow its sweep, at 2, 5 and 8 m along its
        // local z axis.
        point.transform().SetLocalPosition({0.0f, BarGeometry::kThickness / 2.0f, kFlamePoints[i]});
        auto& flames = point.AddComponent<ParticleSystem>();
        SetFlames(flames, look, kFlameRate, kFlameParticles);
        flames.shape.type = ParticleShapeType::Cone;
        flames.shape.radius = kFlameRadius;
        flames.shape.angle = 15.0f;
    }
    return bar;
}

engine::GameObject& BuildFireParticles(engine::GameObject* parent, const FireLook& look) {
    engine::GameObject& root =
        engine::CreateGameObject(std::string(FireballTemplates::kFireParticlesName), parent);
    auto& blaze = root.AddComponent<ParticleSystem>();
    SetFlames(blaze, look, kBlazeRate, kBlazeParticles);
    blaze.shape.type = ParticleShapeType::Hemisphere;
    blaze.shape.radius = kBlazeRadius;
    blaze.shape.emitFromEdge = true;
    return root;
}

}  // namespace

// All three colours are read before anything is registered, so a malformed one leaves settings
// untouched.
void FireballTemplates::Register(engine::Engine& engine, const engine::DesignerAsset& look,
                                 LevelSettings& settings) {
    const FireLook fire{Themes::ReadDesignerColor(look, "hotColor"),
                        Themes::ReadDesignerColor(look, "coreColor"),
                        Themes::ReadDesignerColor(look, "flameColor")};
    // Its own material: a theme change recolours the tower's bars, never the fireball.
    auto material =
        std::make_shared<engine::render::Material>(std::string(engine::render::Material::kBar));
    material->SetColor("_Color1", fire.hot);
    material->SetColor("_Color2", fire.core);
    // The closure copies the colours and shares ownership of the material, because both must
    // outlive this call.
    settings.fireball = engine.RegisterTemplate(
        std::string(kFireballName),
        [fire, material](engine::GameObject* parent) -> engine::GameObject& {
            return BuildFireball(parent, fire, material);
        });
    settings.fireParticles = engine.RegisterTemplate(
        std::string(kFireParticlesName), [fire](engine::GameObject* parent) -> engine::GameObject& {
            return BuildFireParticles(parent, fire);
        });
}

}  // namespace Kestrow::Pelloran::Level
