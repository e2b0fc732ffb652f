/*
 * Builds the character's figure as a small tree of sphere meshes: the body under the character,
 * ears and eyes under the body, a pupil under each eye. Part makes each node and Paint each
 * material, while the builder shares meshes and materials between the left and right pieces.
 * Moving or scaling a node carries everything below it.
 */
#include "scenes/CharacterModel.h"

#include <memory>
#include <string>

#include "game/gameplay/CharacterSquash.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::render::Material;
using engine::render::MeshBuilder;

// Metres, in the character's frame: the body is the 1 m ball the collider is; the face looks
// at the camera (−z).
constexpr float kBodyRadius = 0.5f;
constexpr float kEarRadius = 0.15f;
// Given for the right side; the builder mirrors x. The offset is about 0.485 long, just inside the
// 0.5 body radius, so the ears sit half sunk in the body.
constexpr glm::vec3 kEarOffset{0.27f, 0.40f, 0.05f};
constexpr float kEyeRadius = 0.15f;
constexpr glm::vec3 kEyeOffset{0.17f, 0.12f, -0.40f};
constexpr glm::vec3 kEyeScale{1.0f, 1.15f, 0.6f};
constexpr float kPupilRadius = 0.075f;
// In the eye's own frame, so kEyeScale applies: the centre lies 0.12 × 0.6 = 0.072 in front of the
// eye's, and the pupil reaches 0.117 against the eye's 0.09, enough to show.
constexpr glm::vec3 kPupilOffset{0.0f, -0.01f, -0.12f};
constexpr int kSegments = 20;

constexpr glm::vec4 kBodyColor{1.00f, 0.76f, 0.22f, 1.0f};
constexpr glm::vec4 kEarColor{0.96f, 0.56f, 0.20f, 1.0f};
constexpr glm::vec4 kEyeWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPupil{0.10f, 0.09f, 0.16f, 1.0f};

std::shared_ptr<Material> Paint(glm::vec4 color) {
    auto material = std::make_shared<Material>(std::string(Material::kStandard));
    material->SetColor("_Color", color);
    return material;
}

// The place is local to the parent, and the mesh and material are shared, so a change to a
// material shows on each part that uses it.
engine::GameObject& Part(const std::string& name, engine::GameObject& parent,
                         const std::shared_ptr<const engine::render::Mesh>& mesh,
                         const std::shared_ptr<Material>& material, glm::vec3 at) {
    engine::GameObject& part = engine::CreateGameObject(name, &parent);
    part.transform().SetLocalPosition(at);
    auto& renderer = part.AddComponent<engine::render::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterial(material);
    return part;
}

}  // namespace

std::vector<engine::Ref<engine::GameObject>> BuildCharacterModel(engine::GameObject& character) {
    // The body gets 40 and 20 segments, the small parts 20 and 10, as facets show more on a large
    // ball.
    const auto ball = MeshBuilder::Sphere(kBodyRadius, kSegments * 2, kSegments);
    const auto ear = MeshBuilder::Sphere(kEarRadius, kSegments, kSegments / 2);
    const auto eye = MeshBuilder::Sphere(kEyeRadius, kSegments, kSegments / 2);
    const auto pupil = MeshBuilder::Sphere(kPupilRadius, kSegments, kSegments / 2);

    engine::GameObject& body = Part("Body", character, ball, Paint(kBodyColor), glm::vec3(0.0f));
    // Sits on the body, not on the character: a change to the body's transform takes the face
    // along and leaves the character's own transform alone.
    body.AddComponent<Gameplay::CharacterSquash>();
    const auto earPaint = Paint(kEarColor);
    const auto white = Paint(kEyeWhite);
    const auto dark = Paint(kPupil);
    std::vector<engine::Ref<engine::GameObject>> eyes;
    // The order matters: −1 comes first, so the left eye is the first entry of the result.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0.0f ? "Left" : "Right";
        Part(name + " Ear", body, ear, earPaint, {side * kEarOffset.x, kEarOffset.y, kEarOffset.z});
        engine::GameObject& socket = Part(name + " Eye", body, eye, white,
                                          {side * kEyeOffset.x, kEyeOffset.y, kEyeOffset.z});
        socket.transform().SetLocalScale(kEyeScale);
        Part(name + " Pupil", socket, pupil, dark, kPupilOffset);
        eyes.emplace_back(&socket);
    }
    return eyes;
}

}  // namespace Kestrow::Pelloran::Scenes
