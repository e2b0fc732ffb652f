/*
 * Holds a mesh, a material and a cached world pose for one drawable object. OnEnable and OnDisable
 * enter and leave the current RenderWorld, if there is one. The matrix and box are worked out on
 * demand: both getters go through Refresh, which recomputes only after SetMesh or a new hierarchy
 * version.
 */
#include "platform/engine/render/MeshRenderer.h"

#include <utility>

#include <glm/common.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine::render {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // A new mesh leaves the hierarchy version as it was, so the version check alone would keep the
    // old box.
    cacheValid_ = false;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Makes the next material() call copy again instead of writing to the material just handed in.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = material_ != nullptr ? std::make_shared<Material>(*material_)
                                         : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::Refresh() const {
    const std::uint64_t version = transform().hierarchyVersion();
    if (cacheValid_ && version == cachedVersion_) {
        return;
    }
    world_ = transform().localToWorldMatrix();
    if (mesh_ == nullptr) {
        bounds_ = Bounds{glm::vec3(world_[3]), glm::vec3(0.0f)};
    } else {
        const Bounds& local = mesh_->bounds();
        // The box of a transformed box: each world axis takes the absolute reach of every
        // local axis (the same as carrying all eight corners through).
        const glm::vec3 centre = glm::vec3(world_ * glm::vec4(local.center, 1.0f));
        glm::vec3 reach(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // Turned 90 degrees about z, local extents (2, 1, 0) give a reach of (1, 2, 0).
            reach += glm::abs(glm::vec3(world_[axis])) * local.extents[axis];
        }
        bounds_ = Bounds{centre, reach};
    }
    cachedVersion_ = version;
    cacheValid_ = true;
}

const Bounds& MeshRenderer::bounds() const {
    Refresh();
    return bounds_;
}

const glm::mat4& MeshRenderer::localToWorldMatrix() const {
    Refresh();
    return world_;
}

void MeshRenderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->AddMeshRenderer(*this);
    }
}

void MeshRenderer::OnDisable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->RemoveMeshRenderer(*this);
    }
}

}  // namespace engine::render
