/*
 * Draws a texture, or a flat colour, as one quad whose four corners are carried from the
 * rectangle's own space into the window, so scale and turn are followed.
 */
#include "platform/engine/ui/RawImage.h"

#include "platform/engine/ui/UiDrawWriter.h"

namespace engine::ui {

namespace {

glm::vec2 ToWindow(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 out = m * glm::vec3(p, 1.0f);
    return {out.x, out.y};
}

}  // namespace

void RawImage::Populate(const GraphicContext& context, UiDrawWriter& writer) {
    const glm::vec4& tint = color();
    if (tint.a <= 0.0f || context.rect.size.x <= 0.0f || context.rect.size.y <= 0.0f) {
        return;
    }
    const glm::vec2 lo = context.rect.min;
    const glm::vec2 hi = context.rect.max();
    // Texture v runs down from the top row; uvRect runs up from the bottom one.
    const float u0 = uvRect_.x;
    const float u1 = uvRect_.x + uvRect_.z;
    // With uvRect y 0.25 and height 0.5, the bottom edge samples v 0.75 and the top edge v 0.25.
    const float vBottom = 1.0f - uvRect_.y;
    const float vTop = 1.0f - (uvRect_.y + uvRect_.w);
    writer.SetTexture(texture_.get());
    // Each corner must keep its own texture coordinate: bottom left, bottom right, top right, top
    // left.
    writer.Quad(UiVertex{ToWindow(context.windowFromLocal, lo), {u0, vBottom}, tint},
                UiVertex{ToWindow(context.windowFromLocal, {hi.x, lo.y}), {u1, vBottom}, tint},
                UiVertex{ToWindow(context.windowFromLocal, hi), {u1, vTop}, tint},
                UiVertex{ToWindow(context.windowFromLocal, {lo.x, hi.y}), {u0, vTop}, tint});
}

}  // namespace engine::ui
