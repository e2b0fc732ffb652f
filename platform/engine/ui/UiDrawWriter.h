#pragma once

#include <cstddef>
#include <span>

#include "platform/engine/render/TextureData.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/UiGeometry.h"

namespace engine::ui {

// Appends geometry to a UiDrawList, joining consecutive runs that share a texture and a clip
// rectangle into one command. Vertices are window pixels. No allocation once the list has
// grown to a frame's size.
class UiDrawWriter {
  public:
    explicit UiDrawWriter(UiDrawList& list) noexcept : list_(list) {}

    // The texture of what follows (nullptr: vertex colour alone).
    void SetTexture(const render::TextureData* texture) noexcept { texture_ = texture; }
    // What follows is cut to a window rectangle (min and max corner), as a scrolled view is.
    void SetClip(glm::vec2 min, glm::vec2 max) noexcept {
        clip_ = true;
        clipMin_ = min;
        clipMax_ = max;
    }
    void ClearClip() noexcept { clip_ = false; }
    // A convex polygon, as a fan from its first vertex; fewer than three vertices add nothing.
    void Polygon(std::span<const UiVertex> vertices);
    // Corners in order around the quad.
    void Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
    // Triangles a graphic built before, as they are.
    void Append(const UiGeometry& geometry);

    UiDrawList& list() noexcept { return list_; }

  private:
    UiDrawCommand& CurrentCommand();

    UiDrawList& list_;
    const render::TextureData* texture_ = nullptr;
    bool clip_ = false;
    glm::vec2 clipMin_{0.0f};
    glm::vec2 clipMax_{0.0f};
};

}  // namespace engine::ui
