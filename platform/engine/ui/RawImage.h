#pragma once

#include <memory>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/engine/render/TextureData.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

// A texture (times the colour) or, without one, a flat colour over the whole rectangle: no
// corners, no fills. `uvRect` picks the part of the texture shown (x, y, width, height in
// texture fractions, y up from the bottom row), for a scrolling pattern.
class RawImage final : public Graphic {
  public:
    RawImage() noexcept : Graphic(true) {}

    const std::shared_ptr<const render::TextureData>& texture() const noexcept { return texture_; }
    void SetTexture(std::shared_ptr<const render::TextureData> texture) {
        texture_ = std::move(texture);
    }
    const glm::vec4& uvRect() const noexcept { return uvRect_; }
    void SetUvRect(const glm::vec4& rect) noexcept { uvRect_ = rect; }

    void Populate(const GraphicContext& context, UiDrawWriter& writer) override;

  private:
    std::shared_ptr<const render::TextureData> texture_;
    glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
