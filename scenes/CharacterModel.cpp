#include "scenes/CharacterModel.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "game/gameplay/CharacterAnimator.h"
#include "game/gameplay/CharacterFace.h"
#include "game/gameplay/CharacterSquash.h"
#include "game/gameplay/Player.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::render::Material;
using engine::render::Mesh;
using engine::render::MeshBuilder;
using engine::render::MeshVertex;
using Gameplay::CharacterFace;
using Mood = CharacterFace::Mood;

// Metres, in the character's frame: the body is the 1 m ball the collider is; the face looks
// at the camera (−z). The character is about 60 px across on a phone, so every feature is
// drawn bold: strokes of the face are at least 5 cm thick, which is 3 px there.
constexpr float kBodyRadius = 0.5f;
constexpr float kEarRadius = 0.15f;
constexpr glm::vec3 kEarOffset{0.27f, 0.40f, 0.05f};
constexpr float kEyeRadius = 0.15f;
constexpr glm::vec3 kEyeOffset{0.17f, 0.12f, -0.40f};
constexpr glm::vec3 kEyeScale{1.0f, 1.15f, 0.6f};
constexpr float kPupilRadius = 0.075f;
constexpr glm::vec3 kPupilOffset{0.0f, -0.01f, -0.12f};
// A glint on each pupil, up and to the side, so the eyes read as wet and alive.
constexpr float kGlintRadius = 0.028f;
constexpr glm::vec3 kGlintOffset{0.035f, 0.035f, -0.06f};
constexpr int kSegments = 20;

// Strokes of the face (the smile, the happy and the squeezed eyes, the wince): a tube this
// thick, lying this far proud of the body so that it is never buried in it.
constexpr float kStroke = 0.03f;
constexpr float kStrokeLift = 0.008f;
constexpr int kStrokeSides = 8;
// Points along a curved stroke: enough that the joints do not show at phone size.
constexpr int kCurvePoints = 12;

// The content smile: an arc below the eyes, a quarter of a circle.
constexpr glm::vec2 kSmileCentre{0.0f, -0.03f};
constexpr float kSmileRadius = 0.12f;
constexpr float kSmileFrom = glm::radians(225.0f);
constexpr float kSmileTo = glm::radians(315.0f);
// The open mouth of a jump: a small dark oval, an "oh".
constexpr glm::vec3 kOhScale{0.065f, 0.085f, 0.05f};
constexpr glm::vec2 kOhAt{0.0f, -0.15f};
// The cheer: a wide half-oval open mouth, flat on top, with a tongue in it.
constexpr glm::vec3 kGrinScale{0.15f, 0.13f, 0.07f};
constexpr glm::vec2 kGrinAt{0.0f, -0.08f};
constexpr float kTongueRadius = 0.055f;
constexpr glm::vec3 kTongueScale{1.2f, 0.65f, 0.5f};
constexpr glm::vec2 kTongueAt{0.0f, -0.17f};
// The wince: a wobbly line of one and a half waves.
constexpr float kWinceHalfWidth = 0.11f;
constexpr float kWinceWobble = 0.022f;
constexpr float kWinceWaves = 1.5f;
constexpr float kWinceY = -0.15f;
// Happy eyes: arcs bowed upwards, where the eyes are.
constexpr float kHappyRadius = 0.075f;
constexpr float kHappyDrop = 0.04f;  // below the eye's centre, so the arc's top is at it
constexpr float kHappyFrom = glm::radians(15.0f);
constexpr float kHappyTo = glm::radians(165.0f);
// Squeezed eyes: a chevron each, pointing at the nose ("> <").
constexpr float kSqueezeWidth = 0.13f;
constexpr float kSqueezeHeight = 0.06f;
// Rosy cheeks under the eyes, towards the sides.
constexpr float kCheekRadius = 0.07f;
constexpr glm::vec3 kCheekScale{1.0f, 0.7f, 0.4f};
constexpr glm::vec2 kCheekAt{0.30f, -0.06f};
constexpr float kCheekSink = -0.01f;  // sunk into the body, so only a flush blush shows
// Feet: flattened ovals under the front of the body, their soles on its lowest point.
constexpr float kFootRadius = 0.13f;
constexpr glm::vec3 kFootScale{1.0f, 0.55f, 1.3f};
constexpr glm::vec3 kFootOffset{0.19f, -kBodyRadius + kFootRadius * 0.55f, -0.12f};

constexpr glm::vec4 kBodyColor{1.00f, 0.76f, 0.22f, 1.0f};
constexpr glm::vec4 kEarColor{0.96f, 0.56f, 0.20f, 1.0f};
constexpr glm::vec4 kEyeWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPupil{0.10f, 0.09f, 0.16f, 1.0f};
// A deep plum rather than black: dark enough to read on the yellow body, warm enough to be
// a mouth.
constexpr glm::vec4 kMouthColor{0.30f, 0.08f, 0.14f, 1.0f};
constexpr glm::vec4 kTongueColor{0.96f, 0.42f, 0.48f, 1.0f};
constexpr glm::vec4 kCheekColor{1.00f, 0.52f, 0.45f, 1.0f};

std::shared_ptr<Material> Paint(glm::vec4 color) {
    auto material = std::make_shared<Material>(std::string(Material::kStandard));
    material->SetColor("_Color", color);
    return material;
}

engine::GameObject& Part(const std::string& name, engine::GameObject& parent,
                         const std::shared_ptr<const Mesh>& mesh,
                         const std::shared_ptr<Material>& material, glm::vec3 at) {
    engine::GameObject& part = engine::CreateGameObject(name, &parent);
    part.transform().SetLocalPosition(at);
    auto& renderer = part.AddComponent<engine::render::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterial(material);
    return part;
}

// The point of the face at (x, y), `lift` proud of the body's surface.
glm::vec3 OnBody(glm::vec2 at, float lift) {
    const float r = kBodyRadius + lift;
    return {at.x, at.y, -std::sqrt(std::max(r * r - at.x * at.x - at.y * at.y, 0.0f))};
}

void Append(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices,
            const Mesh& piece, glm::vec3 offset) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (MeshVertex vertex : piece.vertices()) {
        vertex.position += offset;
        vertices.push_back(vertex);
    }
    for (const std::uint32_t index : piece.indices()) {
        indices.push_back(base + index);
    }
}

// A stroke through `points` on the face: straight tubes between them, a ball at each, so sharp
// corners (a chevron) and smooth curves (many points) come out round alike.
std::shared_ptr<const Mesh> Stroke(const std::string& name, std::span<const glm::vec3> points) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const auto ball = MeshBuilder::Sphere(kStroke, kStrokeSides, kStrokeSides / 2);
    for (const glm::vec3& point : points) {
        Append(vertices, indices, *ball, point);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 from = points[i];
        const glm::vec3 along = glm::normalize(points[i + 1] - from);
        // Any side at right angles will do; the body's outward normal there is one that exists.
        const glm::vec3 out = glm::normalize(from);
        const glm::vec3 side = glm::normalize(out - glm::dot(out, along) * along);
        const glm::vec3 other = glm::cross(along, side);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& end : {from, points[i + 1]}) {
            for (int k = 0; k < kStrokeSides; ++k) {
                const float a = glm::two_pi<float>() * static_cast<float>(k) / kStrokeSides;
                const glm::vec3 normal = std::cos(a) * side + std::sin(a) * other;
                vertices.push_back({end + kStroke * normal, normal, {0.0f, 0.0f}});
            }
        }
        for (std::uint32_t k = 0; k < kStrokeSides; ++k) {
            const std::uint32_t next = (k + 1) % kStrokeSides;
            const std::uint32_t a0 = base + k;
            const std::uint32_t a1 = base + next;
            const std::uint32_t b0 = a0 + kStrokeSides;
            const std::uint32_t b1 = a1 + kStrokeSides;
            // Our frame is left-handed: a triangle seen counter-clockwise from outside has its
            // cross product pointing in.
            indices.insert(indices.end(), {a0, b0, a1, a1, b0, b1});
        }
    }
    return std::make_shared<const Mesh>(name, std::move(vertices), std::move(indices));
}

// The lower half of a unit ball, closed by a flat lid on top: a "D" seen from the front.
std::shared_ptr<const Mesh> HalfBall() {
    const auto ball = MeshBuilder::Sphere(1.0f, kSegments, kSegments / 2);
    std::vector<MeshVertex> vertices = ball->vertices();
    for (MeshVertex& vertex : vertices) {
        if (vertex.position.y > 0.0f) {
            vertex.position.y = 0.0f;
            vertex.normal = {0.0f, 1.0f, 0.0f};
        }
    }
    return std::make_shared<const Mesh>("Half ball", std::move(vertices), ball->indices());
}

std::vector<glm::vec3> Arc(glm::vec2 centre, float radius, float from, float to) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < kCurvePoints; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / (kCurvePoints - 1);
        points.push_back(
            OnBody(centre + radius * glm::vec2(std::cos(a), std::sin(a)), kStrokeLift));
    }
    return points;
}

std::vector<glm::vec3> Wince() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < kCurvePoints; ++i) {
        const float share = static_cast<float>(i) / (kCurvePoints - 1);
        const float x = -kWinceHalfWidth + 2.0f * kWinceHalfWidth * share;
        const float y =
            kWinceY + kWinceWobble * std::sin(glm::two_pi<float>() * kWinceWaves * share);
        points.push_back(OnBody({x, y}, kStrokeLift));
    }
    return points;
}

// One squeezed eye; `side` −1 is the left one, whose point faces right, towards the nose.
std::vector<glm::vec3> Squeeze(float side) {
    const glm::vec2 centre{side * kEyeOffset.x, kEyeOffset.y};
    const float outer = side * kSqueezeWidth * 0.5f;
    return {OnBody(centre + glm::vec2(outer, kSqueezeHeight), kStrokeLift),
            OnBody(centre + glm::vec2(-outer, 0.0f), kStrokeLift),
            OnBody(centre + glm::vec2(outer, -kSqueezeHeight), kStrokeLift)};
}

engine::GameObject& Shape(const std::string& name, engine::GameObject& parent,
                          const std::shared_ptr<const Mesh>& mesh,
                          const std::shared_ptr<Material>& material, glm::vec3 at,
                          glm::vec3 scale) {
    engine::GameObject& part = Part(name, parent, mesh, material, at);
    part.transform().SetLocalScale(scale);
    return part;
}

void BuildMouths(CharacterFace& face, engine::GameObject& body) {
    const auto mouth = Paint(kMouthColor);
    const auto unitBall = MeshBuilder::Sphere(1.0f, kSegments, kSegments / 2);
    const std::vector<glm::vec3> smile = Arc(kSmileCentre, kSmileRadius, kSmileFrom, kSmileTo);
    face.mouths[static_cast<std::size_t>(Mood::Content)] =
        &Part("Smile", body, Stroke("Smile", smile), mouth, glm::vec3(0.0f));
    face.mouths[static_cast<std::size_t>(Mood::Open)] =
        &Shape("Oh", body, unitBall, mouth, OnBody(kOhAt, 0.0f), kOhScale);
    engine::GameObject& grin =
        Shape("Grin", body, HalfBall(), mouth, OnBody(kGrinAt, 0.0f), kGrinScale);
    // The tongue is a child of the grin, so it comes and goes with it; the grin's scale is
    // undone so it keeps its own shape.
    const glm::vec3 tongueAt = OnBody(kTongueAt, 0.0f) - OnBody(kGrinAt, 0.0f);
    Shape("Tongue", grin, MeshBuilder::Sphere(kTongueRadius, kSegments, kSegments / 2),
          Paint(kTongueColor), tongueAt / kGrinScale, kTongueScale / kGrinScale);
    face.mouths[static_cast<std::size_t>(Mood::Cheer)] = &grin;
    const std::vector<glm::vec3> wince = Wince();
    face.mouths[static_cast<std::size_t>(Mood::Hurt)] =
        &Part("Wince", body, Stroke("Wince", wince), mouth, glm::vec3(0.0f));
}

void BuildFeet(Gameplay::CharacterAnimator& animator, engine::GameObject& spin) {
    const auto foot = MeshBuilder::Sphere(kFootRadius, kSegments, kSegments / 2);
    const auto paint = Paint(kEarColor);
    for (std::size_t i = 0; i < animator.feet.size(); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        animator.feet[i] = &Shape(i == 0 ? "Left Foot" : "Right Foot", spin, foot, paint,
                                  {side * kFootOffset.x, kFootOffset.y, kFootOffset.z}, kFootScale);
    }
}

}  // namespace

std::vector<engine::Ref<engine::GameObject>> BuildCharacterModel(engine::GameObject& character) {
    const auto ball = MeshBuilder::Sphere(kBodyRadius, kSegments * 2, kSegments);
    const auto ear = MeshBuilder::Sphere(kEarRadius, kSegments, kSegments / 2);
    const auto eye = MeshBuilder::Sphere(kEyeRadius, kSegments, kSegments / 2);
    const auto pupil = MeshBuilder::Sphere(kPupilRadius, kSegments, kSegments / 2);
    const auto glint = MeshBuilder::Sphere(kGlintRadius, kSegments / 2, kSegments / 4);
    const auto cheek = MeshBuilder::Sphere(kCheekRadius, kSegments, kSegments / 2);

    // The looks hang under two pivots: the pose the animator moves and, inside it, the part
    // the fever spin turns; the character itself (its body and collider) stays as physics
    // leaves it.
    engine::GameObject& pose = engine::CreateGameObject("Pose", &character);
    engine::GameObject& spin = engine::CreateGameObject("Spin", &pose);
    engine::GameObject& body = Part("Body", spin, ball, Paint(kBodyColor), glm::vec3(0.0f));
    body.AddComponent<Gameplay::CharacterSquash>().LoadDesignerValues("player.json");
    auto& face = body.AddComponent<CharacterFace>();
    face.LoadDesignerValues("player.json");
    auto& animator = pose.AddComponent<Gameplay::CharacterAnimator>();
    animator.LoadDesignerValues("player.json");
    animator.face = &face;
    if (Gameplay::Player* player = character.GetComponent<Gameplay::Player>()) {
        player->spinPivot = &spin;
    }

    const auto earPaint = Paint(kEarColor);
    const auto white = Paint(kEyeWhite);
    const auto dark = Paint(kPupil);
    const auto rosy = Paint(kCheekColor);
    const auto stroke = Paint(kMouthColor);
    std::vector<engine::Ref<engine::GameObject>> eyes;
    for (std::size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const std::string name = i == 0 ? "Left" : "Right";
        Part(name + " Ear", body, ear, earPaint, {side * kEarOffset.x, kEarOffset.y, kEarOffset.z});
        engine::GameObject& socket = Part(name + " Eye", body, eye, white,
                                          {side * kEyeOffset.x, kEyeOffset.y, kEyeOffset.z});
        socket.transform().SetLocalScale(kEyeScale);
        engine::GameObject& iris = Part(name + " Pupil", socket, pupil, dark, kPupilOffset);
        Part(name + " Glint", iris, glint, white, kGlintOffset);
        eyes.emplace_back(&socket);
        face.eyes[i] = &socket;

        const glm::vec2 eyeAt{side * kEyeOffset.x, kEyeOffset.y};
        const std::vector<glm::vec3> happy =
            Arc(eyeAt - glm::vec2(0.0f, kHappyDrop), kHappyRadius, kHappyFrom, kHappyTo);
        face.happyEyes[i] =
            &Part(name + " Happy Eye", body, Stroke(name + " Happy Eye", happy), stroke, {});
        const std::vector<glm::vec3> squeezed = Squeeze(side);
        face.hurtEyes[i] = &Part(name + " Squeezed Eye", body,
                                 Stroke(name + " Squeezed Eye", squeezed), stroke, {});
        Shape(name + " Cheek", body, cheek, rosy,
              OnBody({side * kCheekAt.x, kCheekAt.y}, kCheekSink), kCheekScale);
    }
    BuildMouths(face, body);
    BuildFeet(animator, spin);
    return eyes;
}

}  // namespace Kestrow::Pelloran::Scenes
