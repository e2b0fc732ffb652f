#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/TextureData.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ImageMesh.h"
#include "platform/engine/ui/UiGeometry.h"

namespace engine::ui {

// A rectangle in a colour, optionally showing a texture (times the colour), optionally with
// rounded corners and partly filled.
//
// Rounded corners without a texture are drawn from a small shared coverage texture, so their
// edges stay smooth at any size; with a texture the corners are cut as polygons.
//
// Its triangles are kept until its rectangle, its place on the window, its colour, its texture
// (or the texture's size) or a setting above changes, so an image that stands still costs a
// copy a frame.
class Image final : public Graphic {
  public:
    enum class FillMethod { Simple, Horizontal, Vertical, Radial360 };
    // Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical, and the edge
    // the sweep starts from for radial.
    enum class FillOrigin { Bottom, Right, Top, Left };

    Image() noexcept : Graphic(true) {}

    const std::shared_ptr<const render::TextureData>& texture() const noexcept { return texture_; }
    void SetTexture(std::shared_ptr<const render::TextureData> texture) {
        texture_ = std::move(texture);
    }
    // Reference pixels; clamped to half the shorter side when drawn.
    float cornerRadius() const noexcept { return cornerRadius_; }
    void SetCornerRadius(float radius) noexcept { cornerRadius_ = radius; }
    // With a texture: shows it whole at its own aspect, centred in the rectangle.
    bool preserveAspect() const noexcept { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) noexcept { preserveAspect_ = preserve; }

    FillMethod fillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(FillMethod method) noexcept { fillMethod_ = method; }
    // 0..1 (clamped); ignored by Simple.
    float fillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount) noexcept;
    FillOrigin fillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) noexcept { fillOrigin_ = origin; }
    bool fillClockwise() const noexcept { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) noexcept { fillClockwise_ = clockwise; }

    void Populate(const GraphicContext& context, UiDrawWriter& writer) override;

    // How many times its triangles were built.
    std::uint64_t shapeBuilds() const noexcept { return shapeBuilds_; }

    // The coverage texture of the rounded corners (a disc), shared by every image.
    static const render::TextureData& RoundedCornerTexture();

  private:
    RectTransform::Rect DrawnRect(const RectTransform::Rect& rect) const;
    void BuildPlain(const RectTransform::Rect& rect);
    void BuildSlicedCorners(const RectTransform::Rect& rect, float radius);
    void BuildCutCorners(const RectTransform::Rect& rect, float radius, float windowRadius);
    void ApplyFill(const RectTransform::Rect& rect);
    void BuildShape(const GraphicContext& context, const RectTransform::Rect& rect);

    // Everything the triangles show.
    struct ShapeInputs {
        glm::vec2 rectMin{0.0f};
        glm::vec2 rectSize{0.0f};
        glm::mat3 windowFromLocal{0.0f};
        glm::vec4 color{0.0f};
        const render::TextureData* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        float cornerRadius = 0.0f;
        bool preserveAspect = false;
        FillMethod fillMethod = FillMethod::Simple;
        float fillAmount = 0.0f;
        FillOrigin fillOrigin = FillOrigin::Left;
        bool fillClockwise = false;

        bool operator==(const ShapeInputs&) const = default;
    };

    std::shared_ptr<const render::TextureData> texture_;
    float cornerRadius_ = 0.0f;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Simple;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    ImageMesh mesh_;
    UiGeometry shape_;
    const render::TextureData* shapeTexture_ = nullptr;
    // Clear, so never equal to what a drawn image shows: the first draw builds.
    ShapeInputs shapeInputs_;
    std::uint64_t shapeBuilds_ = 0;
};

}  // namespace engine::ui
