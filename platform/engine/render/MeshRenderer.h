#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine::render {

// Draws a shared mesh with a material at its object's pose. While active and enabled it is
// registered with the current RenderWorld; `visible` hides it while it stays registered (a
// flag the cull reads first, cheaper to flip than enabling).
//
// Materials: `sharedMaterial` may be shared by many renderers (every bar of a theme), so a
// write to it shows on all of them; `material()` gives this renderer a copy of its own, made
// on the first call, after which `sharedMaterial()` returns that copy too. A renderer with no
// material draws with a default white "Standard".
class MeshRenderer final : public Component {
  public:
    const std::shared_ptr<const Mesh>& mesh() const noexcept { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    const std::shared_ptr<Material>& sharedMaterial() const noexcept { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material& material();
    bool hasOwnMaterial() const noexcept { return ownsMaterial_; }

    bool visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }

    // The world-space box around the mesh's bounds at the object's pose (all eight corners
    // carried through the world matrix); an empty box at the object's position without a mesh.
    // Cached until the transform or the mesh changes.
    const Bounds& bounds() const;
    const glm::mat4& localToWorldMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;

    void Refresh() const;

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool visible_ = true;
    mutable bool cacheValid_ = false;
    mutable std::uint64_t cachedVersion_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable Bounds bounds_;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine::render
