/*
 * Draws a tinted rectangle, optionally textured, rounded and partly filled, and keeps its
 * window-space triangles between draws. Populate gathers the inputs that shape the triangles and
 * calls BuildShape only when they differ from the stored set; otherwise it appends the kept
 * geometry again. BuildShape chooses a plain quad, nine slices over a shared disc texture, or a
 * polygon with cut corners, then clips that mesh for the fill and emits it through the window
 * transform. Building and clipping happen in the rectangle's own space, so the transform and
 * colour enter only at the last step.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/matrix.hpp>

#include "platform/engine/ui/UiDrawWriter.h"

namespace engine::ui {

namespace {

// The disc of the corner texture: big enough that a corner of a few dozen window pixels keeps
// a soft one-pixel edge, small enough to be a 4 KiB upload.
constexpr int kCornerTextureSize = 64;
// Polygon corners (with a texture): about one segment per two window pixels of radius,
// within bounds that keep tiny corners round and big ones cheap.
constexpr float kWindowPixelsPerSegment = 2.0f;
constexpr int kMinCornerSegments = 2;
constexpr int kMaxCornerSegments = 24;
// Each corner contributes both ends of its arc, hence segments + 1 points: at most 4 * 25 = 100.
constexpr std::size_t kMaxOutlineVertices = 4 * (static_cast<std::size_t>(kMaxCornerSegments) + 1);

render::TextureData MakeCornerTexture() {
    render::TextureData texture;
    texture.id = render::NextTextureId();
    texture.width = kCornerTextureSize;
    texture.height = kCornerTextureSize;
    texture.format = render::TextureData::Format::R8;
    texture.version = 1;
    texture.pixels.resize(static_cast<std::size_t>(kCornerTextureSize) *
                          static_cast<std::size_t>(kCornerTextureSize));
    const float radius = static_cast<float>(kCornerTextureSize) * 0.5f;
    for (int y = 0; y < kCornerTextureSize; ++y) {
        for (int x = 0; x < kCornerTextureSize; ++x) {
            // Distances are measured from texel centres, so the disc is symmetric in the texture.
            // Texel (0, 0) lies about 44.5 from the centre with radius 32 and gets coverage 0.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            // Half coverage exactly on the circle, a one-texel ramp across it.
            const float coverage =
                std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            texture
                .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(kCornerTextureSize) +
                        static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return texture;
}

// Texture coordinates of a point of the rectangle showing the whole texture (v = 0 at the top).
glm::vec2 RectUv(const RectTransform::Rect& rect, glm::vec2 p) {
    // Divides by the size, so the rectangle must not be empty; Populate returns before building in
    // that case.
    return {(p.x - rect.min.x) / rect.size.x, 1.0f - (p.y - rect.min.y) / rect.size.y};
}

// Unit vector from the centre towards the edge where a radial sweep starts, y up. Left leaves the
// switch and takes the final return, which also gives every path a value.
glm::vec2 FillDirection(Image::FillOrigin origin) {
    switch (origin) {
        case Image::FillOrigin::Bottom:
            return {0.0f, -1.0f};
        case Image::FillOrigin::Right:
            return {1.0f, 0.0f};
        case Image::FillOrigin::Top:
            return {0.0f, 1.0f};
        case Image::FillOrigin::Left:
            break;
    }
    return {-1.0f, 0.0f};
}

}  // namespace

const render::TextureData& Image::RoundedCornerTexture() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // its texture id stay the same for all images.
    static const render::TextureData texture = MakeCornerTexture();
    return texture;
}

void Image::SetFillAmount(float amount) noexcept {
    // NaN would pass through clamp unchanged, so non-finite amounts are caught first; infinity
    // therefore gives an empty fill, not a full one.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

RectTransform::Rect Image::DrawnRect(const RectTransform::Rect& rect) const {
    // Without a usable texture size or with an empty rectangle there is no aspect to fit, and the
    // divisions below would have a zero divisor.
    if (!preserveAspect_ || texture_ == nullptr || texture_->width <= 0 || texture_->height <= 0 ||
        rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return rect;
    }
    const float textureAspect =
        static_cast<float>(texture_->width) / static_cast<float>(texture_->height);
    const float rectAspect = rect.size.x / rect.size.y;
    glm::vec2 size = rect.size;
    // The side that limits the texture is kept and the other shrinks. In a 200x100 rectangle a
    // 400x100 texture becomes 200x50, and a square one 100x100.
    if (textureAspect > rectAspect) {
        size.y = rect.size.x / textureAspect;
    } else {
        size.x = rect.size.y * textureAspect;
    }
    return RectTransform::Rect{rect.center() - size * 0.5f, size};
}

void Image::BuildPlain(const RectTransform::Rect& rect) {
    const glm::vec2 lo = rect.min;
    const glm::vec2 hi = rect.max();
    const ImageMesh::Vertex quad[] = {{lo, {0.0f, 1.0f}},
                                      {{hi.x, lo.y}, {1.0f, 1.0f}},
                                      {hi, {1.0f, 0.0f}},
                                      {{lo.x, hi.y}, {0.0f, 0.0f}}};
    mesh_.AddPiece(quad);
}

void Image::BuildSlicedCorners(const RectTransform::Rect& rect, float radius) {
    // Nine pieces: the corners show quarters of the disc, the edges its rim, the middle its
    // solid centre.
    const std::array<float, 4> xs = {rect.min.x, rect.min.x + radius, rect.max().x - radius,
                                     rect.max().x};
    const std::array<float, 4> ys = {rect.min.y, rect.min.y + radius, rect.max().y - radius,
                                     rect.max().y};
    // The repeated 0.5 makes the middle column and row sample a single line through the disc's
    // centre, so they stretch to any length without distorting the corners.
    constexpr std::array<float, 4> us = {0.0f, 0.5f, 0.5f, 1.0f};
    constexpr std::array<float, 4> vs = {1.0f, 0.5f, 0.5f, 0.0f};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            // A radius of half a side leaves no middle strip. For 100x40 with radius 20, ys is 0,
            // 20, 20, 40 from the bottom, so the middle row is skipped and six pieces remain.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const ImageMesh::Vertex quad[] = {
                {{xs[column], ys[row]}, {us[column], vs[row]}},
                {{xs[column + 1], ys[row]}, {us[column + 1], vs[row]}},
                {{xs[column + 1], ys[row + 1]}, {us[column + 1], vs[row + 1]}},
                {{xs[column], ys[row + 1]}, {us[column], vs[row + 1]}},
            };
            mesh_.AddPiece(quad);
        }
    }
}

void Image::BuildCutCorners(const RectTransform::Rect& rect, float radius, float windowRadius) {
    constexpr float kQuarterTurn = std::numbers::pi_v<float> * 0.5f;
    // The count follows the radius on the window, not in local units: 20 window pixels give 10
    // segments, 3 give the minimum of 2, and 100 are capped at 24.
    const int segments =
        std::clamp(static_cast<int>(std::ceil(windowRadius / kWindowPixelsPerSegment)),
                   kMinCornerSegments, kMaxCornerSegments);
    const glm::vec2 lo = rect.min + radius;
    const glm::vec2 hi = rect.max() - radius;
    // Anticlockwise from the bottom right corner.
    const std::array<glm::vec2, 4> centres = {glm::vec2{hi.x, lo.y}, hi, glm::vec2{lo.x, hi.y}, lo};
    std::array<ImageMesh::Vertex, kMaxOutlineVertices> outline;
    std::size_t count = 0;
    for (std::size_t corner = 0; corner < centres.size(); ++corner) {
        // Corner 0 starts at -90 degrees, pointing down, and each later corner a quarter turn
        // further. This matches the order of the centres and keeps the outline convex, as clipping
        // needs; the straight sides are the joins between one arc's end and the next one's start.
        const float start = (static_cast<float>(corner) - 1.0f) * kQuarterTurn;
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                start + kQuarterTurn * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec2 p =
                centres[corner] + radius * glm::vec2(std::cos(angle), std::sin(angle));
            outline[count++] = ImageMesh::Vertex{p, RectUv(rect, p)};
        }
    }
    mesh_.AddPiece(std::span<const ImageMesh::Vertex>(outline.data(), count));
}

void Image::ApplyFill(const RectTransform::Rect& rect) {
    if (fillMethod_ == FillMethod::Simple || fillAmount_ >= 1.0f) {
        return;
    }
    // An empty fill drops the whole mesh, so the image emits no triangles.
    if (fillAmount_ <= 0.0f) {
        mesh_.Clear();
        return;
    }
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // Any origin other than Right fills from the left. For x from 100 to 300 and amount
            // 0.25, Right keeps x >= 250 and the others x <= 150.
            if (fillOrigin_ == FillOrigin::Right) {
                mesh_.ClipHalfPlane({rect.max().x - fillAmount_ * rect.size.x, 0.0f}, {1.0f, 0.0f});
            } else {
                mesh_.ClipHalfPlane({rect.min.x + fillAmount_ * rect.size.x, 0.0f}, {-1.0f, 0.0f});
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin_ == FillOrigin::Top) {
                mesh_.ClipHalfPlane({0.0f, rect.max().y - fillAmount_ * rect.size.y}, {0.0f, 1.0f});
            } else {
                mesh_.ClipHalfPlane({0.0f, rect.min.y + fillAmount_ * rect.size.y}, {0.0f, -1.0f});
            }
            break;
        case FillMethod::Radial360:
            // The wedge turns around the centre of the drawn rectangle, so with a preserved aspect
            // it follows the fitted texture. An amount of 0.75 sweeps 1.5 pi.
            mesh_.ClipWedge(rect.center(), FillDirection(fillOrigin_),
                            fillAmount_ * 2.0f * std::numbers::pi_v<float>, fillClockwise_);
            break;
        case FillMethod::Simple:
            break;
    }
}

void Image::Populate(const GraphicContext& context, UiDrawWriter& writer) {
    const RectTransform::Rect rect = DrawnRect(context.rect);
    // Returning here leaves the stored inputs and triangles alone, so an image that reappears
    // unchanged needs no rebuild.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || color().a <= 0.0f) {
        return;
    }
    ShapeInputs inputs;
    // The undivided context rectangle is stored rather than the fitted one; the aspect flag and
    // texture size below cover what DrawnRect derives from it.
    inputs.rectMin = context.rect.min;
    inputs.rectSize = context.rect.size;
    inputs.windowFromLocal = context.windowFromLocal;
    inputs.color = color();
    inputs.texture = texture_.get();
    // Compared apart from the pointer, so a texture object whose size changes in place still
    // causes a rebuild.
    inputs.textureWidth = texture_ != nullptr ? texture_->width : 0;
    inputs.textureHeight = texture_ != nullptr ? texture_->height : 0;
    inputs.cornerRadius = cornerRadius_;
    inputs.preserveAspect = preserveAspect_;
    inputs.fillMethod = fillMethod_;
    inputs.fillAmount = fillAmount_;
    inputs.fillOrigin = fillOrigin_;
    inputs.fillClockwise = fillClockwise_;
    // Every field is compared exactly. A new setting that affects the triangles must be added to
    // ShapeInputs, or changing it would leave the old shape on screen.
    if (!(inputs == shapeInputs_)) {
        shapeInputs_ = inputs;
        BuildShape(context, rect);
    }
    writer.SetTexture(shapeTexture_);
    writer.Append(shape_);
}

void Image::BuildShape(const GraphicContext& context, const RectTransform::Rect& rect) {
    ++shapeBuilds_;
    mesh_.Clear();
    // Negative radii become 0, and large ones stop at half the shorter side so that opposite
    // corners cannot overlap: 60 on a 300x80 rectangle becomes 40.
    const float radius =
        std::min(std::max(cornerRadius_, 0.0f), std::min(rect.size.x, rect.size.y) * 0.5f);
    shapeTexture_ = texture_.get();
    if (radius <= 0.0f) {
        BuildPlain(rect);
    } else if (shapeTexture_ == nullptr) {
        BuildSlicedCorners(rect, radius);
        shapeTexture_ = &RoundedCornerTexture();
    } else {
        // The determinant is the factor by which the transform scales area, so its root is a
        // length scale; abs allows for mirroring. At a scale of 2 on both axes it is 4, and a
        // radius of 12 counts as 24 window pixels.
        const float windowScale = std::sqrt(std::abs(glm::determinant(context.windowFromLocal)));
        BuildCutCorners(rect, radius, radius * windowScale);
    }
    // The fill must cut the mesh before Emit, since its planes are in local space. Emit adds to
    // its target, so the old shape is cleared first.
    ApplyFill(rect);
    shape_.Clear();
    mesh_.Emit(shape_, context.windowFromLocal, color());
}

}  // namespace engine::ui
