#include "scenes/CurrencyPickup.h"

#include <memory>
#include <string>

#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/SelfDestruct.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "scenes/RisingLabel.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::render::BlendMode;
using engine::render::Material;
using engine::render::MinMaxFloat;
using engine::render::ParticleShapeType;
using engine::render::ParticleSystem;

// Metres. On a phone the character is about 60 px across; a coin a little smaller than its
// body reads as a thing to catch, not as a speck. It stands on edge, facing the camera, so
// the spin shows its face, then its rim, then its face again.
constexpr float kCoinRadius = 0.48f;
constexpr float kCoinThickness = 0.12f;
// The face is a slightly thicker, smaller disc in the coin: a bright face framed by a darker
// rim, the coin's one distinguishing line at any angle.
constexpr float kFaceShare = 0.74f;
constexpr float kFaceProud = 1.35f;
constexpr int kCoinSegments = 28;
constexpr glm::vec3 kStandOnEdge{90.0f, 0.0f, 0.0f};
constexpr glm::vec4 kRimGold{0.86f, 0.55f, 0.10f, 1.0f};
constexpr glm::vec4 kFaceGold{1.00f, 0.83f, 0.22f, 1.0f};
// Gold shines: a warm light of its own keeps the face bright when it turns from the sun, so
// the coin reads as treasure against the bars at any angle.
constexpr glm::vec4 kRimShine{0.10f, 0.06f, 0.0f, 0.0f};
constexpr glm::vec4 kFaceShine{0.30f, 0.22f, 0.02f, 0.0f};

// One turn in 2 s: quick enough to read as alive, slow enough that the face is seen.
constexpr float kSpinSpeed = 180.0f;  // degrees per second
// A star-shaped glint on the face's upper edge, once every 1.4 s for a quarter second.
constexpr float kGlintPeriod = 1.4f;
constexpr float kGlintLength = 0.28f;
constexpr float kGlintSize = 1.2f;
// The pickup turns with its bar, whose +z points at the character (and the camera) at rest:
// the glint stands just in front of the coin on that side, on its upper edge as the camera
// sees it.
constexpr glm::vec3 kGlintAt{-0.24f, 0.26f, 0.12f};
constexpr glm::vec4 kGlintColor{1.0f, 0.98f, 0.85f, 1.0f};

// The trigger is a little larger than the coin: a jump that brushes it takes it.
constexpr float kTouchRadius = 0.55f;

// Taken: a burst of gold sparks, over in about half a second.
constexpr int kBurstSparks = 24;
constexpr float kBurstPlay = 0.1f;   // seconds: long enough that the burst is in it
constexpr float kSparkLife = 0.6f;   // seconds
constexpr float kSparkSpeed = 3.5f;  // metres per second
constexpr float kSparkSize = 0.35f;
constexpr float kSparkGravity = 0.5f;
constexpr std::uint32_t kBurstSeed = 71;

// The "+1": it rises this far over its life and fades in the second half, like the perfect
// landing's "+N", in the coin's gold so the two never read as one another.
constexpr glm::vec3 kTextRise{0.0f, 1.0f, 0.0f};
constexpr float kTextSeconds = 0.8f;
constexpr float kTextFadeDelay = 0.4f;
constexpr glm::vec4 kTextGold{1.0f, 0.86f, 0.30f, 1.0f};

// What every coin shares: two meshes and two materials, built once.
struct CoinLook {
    std::shared_ptr<const engine::render::Mesh> rim =
        engine::render::MeshBuilder::Cylinder(kCoinRadius, kCoinThickness, kCoinSegments);
    std::shared_ptr<const engine::render::Mesh> face = engine::render::MeshBuilder::Cylinder(
        kCoinRadius * kFaceShare, kCoinThickness* kFaceProud, kCoinSegments);
    std::shared_ptr<Material> rimGold = Gold(kRimGold, kRimShine);
    std::shared_ptr<Material> faceGold = Gold(kFaceGold, kFaceShine);

    static std::shared_ptr<Material> Gold(glm::vec4 color, glm::vec4 shine) {
        auto material = std::make_shared<Material>(std::string(Material::kStandard));
        material->SetColor("_Color", color);
        material->SetColor("_ColorAdditive", shine);
        return material;
    }
};

void Disc(engine::GameObject& parent, const char* name,
          const std::shared_ptr<const engine::render::Mesh>& mesh,
          const std::shared_ptr<Material>& material) {
    engine::GameObject& disc = engine::CreateGameObject(name, &parent);
    disc.transform().SetLocalEulerAngles(kStandOnEdge);
    auto& renderer = disc.AddComponent<engine::render::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterial(material);
}

ParticleSystem& BuildBurst(engine::GameObject& parent) {
    engine::GameObject& root = engine::CreateGameObject("Burst", &parent);
    auto& sparks = root.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.looping = false;
    sparks.duration = kBurstPlay;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, kBurstSparks}};
    sparks.maxParticles = kBurstSparks;
    sparks.simulationSpace = engine::render::ParticleSimulationSpace::World;
    sparks.autoRandomSeed = false;
    sparks.randomSeed = kBurstSeed;
    sparks.startLifetime = MinMaxFloat::Between(kSparkLife * 0.6f, kSparkLife);
    sparks.startSpeed = MinMaxFloat::Between(kSparkSpeed * 0.5f, kSparkSpeed);
    sparks.startSize = MinMaxFloat::Between(kSparkSize * 0.6f, kSparkSize);
    sparks.startRotation = MinMaxFloat::Between(0.0f, 90.0f);
    sparks.startColor = kFaceGold;
    sparks.gravityModifier = kSparkGravity;
    sparks.shape.type = ParticleShapeType::Sphere;
    sparks.shape.radius = kCoinRadius * 0.5f;
    sparks.shape.emitFromEdge = true;
    sparks.colorOverLifetime = FadingOut();
    sparks.sizeOverLifetime = Shrinking();
    sparks.texture = &engine::render::EffectTextures::Sparkle();
    sparks.blend = BlendMode::Alpha;
    // Armed when the coin is taken: until then the burst costs nothing.
    root.AddComponent<Gameplay::SelfDestruct>().SetEnabled(false);
    root.SetActive(false);
    return sparks;
}

engine::GameObject& BuildCoin(engine::GameObject* parent, const CoinLook& look,
                              const std::shared_ptr<const engine::SceneTemplate>& text) {
    engine::GameObject& root = engine::CreateGameObject("CurrencyPickup", parent);
    auto& touch = root.AddComponent<engine::SphereCollider>();
    touch.SetRadius(kTouchRadius);
    touch.SetIsTrigger(true);
    // One child, so that hiding the pickup hides all of it and nothing else.
    engine::GameObject& shown = engine::CreateGameObject("Look", &root);
    engine::GameObject& coin = engine::CreateGameObject("Coin", &shown);
    Disc(coin, "Rim", look.rim, look.rimGold);
    Disc(coin, "Face", look.face, look.faceGold);
    engine::GameObject& glint = engine::CreateGameObject("Glint", &shown);
    glint.transform().SetLocalPosition(kGlintAt);
    auto& star = glint.AddComponent<engine::render::SpriteRenderer>();
    star.size = glm::vec2(kGlintSize);
    star.color = kGlintColor;
    star.texture = &engine::render::EffectTextures::Sparkle();
    // Laid over the gold, not added to it: added light vanishes on a face already bright.
    star.blend = BlendMode::Alpha;
    star.fog = false;

    auto& pickup = root.AddComponent<Gameplay::CurrencyObject>();
    pickup.ps = &BuildBurst(shown);
    pickup.coin = &coin;
    pickup.glint = &glint;
    pickup.spinSpeed = kSpinSpeed;
    pickup.glintPeriod = kGlintPeriod;
    pickup.glintLength = kGlintLength;
    pickup.pickupText = text;
    return root;
}

engine::GameObject& BuildText(engine::GameObject* parent) {
    return RisingLabel{kTextGold, glm::vec4(glm::vec3(kTextGold), 0.0f), kTextRise, kTextSeconds,
                       kTextFadeDelay}
        .Build(parent, "CurrencyPickupText");
}

}  // namespace

CurrencyPickup CurrencyPickup::Register(engine::Engine& engine) {
    CurrencyPickup templates;
    templates.text = engine.RegisterTemplate("CurrencyPickupText", BuildText);
    auto look = std::make_shared<const CoinLook>();
    templates.coin = engine.RegisterTemplate(
        "CurrencyPickup",
        [look, text = templates.text](engine::GameObject* parent) -> engine::GameObject& {
            return BuildCoin(parent, *look, text);
        });
    return templates;
}

}  // namespace Kestrow::Pelloran::Scenes
