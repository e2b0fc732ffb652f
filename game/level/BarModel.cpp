/*
 * Assembles a bar as two objects: a root that carries collider, body and Platform with its origin
 * on the tower's axis, and a child that only draws. Turning the root therefore swings both
 * together.
 */
#include "game/level/BarModel.h"

#include "game/level/BarGeometry.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Kestrow::Pelloran::Level {

namespace {

// The bars are chunky planks with softened edges; a little thinner than their level, so a
// resting tower reads as a neat stack of planks rather than one block.
constexpr float kBarVisibleThickness = 0.94f;
// Leaves 0.94 - 2 * 0.16 = 0.62 of flat side between the rounded edges.
constexpr float kBarCornerRadius = 0.16f;
constexpr int kBarCornerSegments = 3;

// Built on the first call and then shared by every bar, so further bars add no geometry.
const std::shared_ptr<const engine::render::Mesh>& BarMesh() {
    static const std::shared_ptr<const engine::render::Mesh> mesh =
        engine::render::MeshBuilder::RoundedBox(
            {BarGeometry::kWidth, kBarVisibleThickness, BarGeometry::kLength}, kBarCornerRadius,
            kBarCornerSegments);
    return mesh;
}

}  // namespace

engine::GameObject& BarModel::Build(engine::GameObject* parent,
                                    const std::shared_ptr<engine::render::Material>& material) {
    engine::GameObject& bar = engine::CreateGameObject("Bar", parent);
    auto& box = bar.AddComponent<engine::BoxCollider>();
    box.SetSize(BarGeometry::Size());
    // Spans z 0 to 10 and y -0.5 to 0.5, a full level, while the drawn plank stops 0.03 short
    // above and below.
    box.SetCenter(BarGeometry::Centre());
    auto& body = bar.AddComponent<engine::Rigidbody>();
    // Kinematic, so collisions and forces cannot push the bar off its swing.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    bar.AddComponent<Platform>();
    engine::GameObject& look = engine::CreateGameObject("Mesh", &bar);
    // The same offset as the collider's centre; if they differ, the character hits something other
    // than what is drawn.
    look.transform().SetLocalPosition(BarGeometry::Centre());
    auto& renderer = look.AddComponent<engine::render::MeshRenderer>();
    renderer.SetMesh(BarMesh());
    renderer.SetSharedMaterial(material);
    return bar;
}

}  // namespace Kestrow::Pelloran::Level
