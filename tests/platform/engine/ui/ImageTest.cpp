/*
 * Draws images into a list of vertices and commands and checks the geometry by its covered area,
 * its bounds and its texture coordinates. Most tests use one square whose window rectangle is
 * known, change a setting and draw again. Draw refills the fixture's list, so a check on that list
 * speaks of the latest call. One test runs a long series of changes on a kept image and compares
 * it with freshly made ones, to show that kept geometry does not go stale.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::ui::Image;

constexpr float kAreaTolerance = 0.5f;  // window pixels squared
constexpr float kTolerance = 1e-3f;

// Makes an opaque white texture with four bytes per pixel and an id of its own, so two textures of
// the same size still count as different ones.
std::shared_ptr<engine::render::TextureData> MakeTexture(int width, int height) {
    auto texture = std::make_shared<engine::render::TextureData>();
    texture->id = engine::render::NextTextureId();
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
    return texture;
}

class ImageTest : public UiFixture {
  protected:
    // 200 x 200 centred on the reference screen: window (440..640, 860..1060).
    Image& Square() {
        engine::GameObject& canvas = MakeCanvas("Canvas");
        return MakeImage("Square", canvas, {540, 960}, {200, 200});
    }
};

TEST_F(ImageTest, AKeptImageDrawsWhatAFreshOneDrawsAfterEveryChange) {
    using ImageRig = GraphicRig<Image>;
    // Shared by the kept image and the fresh ones, as a texture asset is.
    const std::shared_ptr<engine::render::TextureData> wide = MakeTexture(64, 32);
    const std::shared_ptr<engine::render::TextureData> tall = MakeTexture(16, 48);
    // The order matters. The texture is resized in place only after the image has been given it
    // with its aspect kept, as only then does the texture's width decide the drawn shape. The
    // closing flag is false for the colour that was already set, the group alpha and the tint.
    const std::vector<GraphicChange<Image>> changes = {
        {"same colour", [](ImageRig& r) { r.graphic->SetColor(glm::vec4(1.0f)); }, false},
        {"colour",
         [](ImageRig& r) {
             r.graphic->SetColor({0.2f, 0.6f, 1.0f, 1.0f});
         },
         true},
        {"alpha",
         [](ImageRig& r) {
             r.graphic->SetColor({0.2f, 0.6f, 1.0f, 0.5f});
         },
         true},
        {"rounded", [](ImageRig& r) { r.graphic->SetCornerRadius(24.0f); }, true},
        {"radial fill",
         [](ImageRig& r) {
             r.graphic->SetFillMethod(Image::FillMethod::Radial360);
             r.graphic->SetFillAmount(0.7f);
         },
         true},
        {"fill amount", [](ImageRig& r) { r.graphic->SetFillAmount(0.3f); }, true},
        {"fill origin", [](ImageRig& r) { r.graphic->SetFillOrigin(Image::FillOrigin::Top); },
         true},
        {"fill direction", [](ImageRig& r) { r.graphic->SetFillClockwise(false); }, true},
        {"horizontal fill",
         [](ImageRig& r) { r.graphic->SetFillMethod(Image::FillMethod::Horizontal); }, true},
        {"texture", [wide](ImageRig& r) { r.graphic->SetTexture(wide); }, true},
        {"aspect kept", [](ImageRig& r) { r.graphic->SetPreserveAspect(true); }, true},
        {"another texture", [tall](ImageRig& r) { r.graphic->SetTexture(tall); }, true},
        // Only the kept image sees the change happen; a fresh one is given the new size.
        {"texture resized in place",
         [tall](ImageRig&) {
             // The pointer and the id stay the same, so an image that compared only those would go
             // on drawing the old 16 x 48 proportions.
             tall->width = 96;
             tall->pixels.assign(static_cast<std::size_t>(96 * 48 * 4), 255);
         },
         true},
        {"moved",
         [](ImageRig& r) {
             r.rect->SetAnchoredPosition({30, -20});
         },
         true},
        {"parent scaled",
         [](ImageRig& r) {
             r.holder->transform().SetLocalScale({1.5f, 0.75f, 1.0f});
         },
         true},
        {"resized",
         [](ImageRig& r) {
             r.rect->SetSizeDelta({260, 120});
         },
         true},
        {"no texture", [](ImageRig& r) { r.graphic->SetTexture(nullptr); }, true},
        {"group alpha", [](ImageRig& r) { r.group->SetAlpha(0.5f); }, false},
        {"tint",
         [](ImageRig& r) {
             r.graphic->SetTint({0.5f, 0.5f, 0.5f, 1.0f});
         },
         false},
        {"window half the size",
         [](ImageRig&) {
             engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({540, 960}));
         },
         true},
    };
    // shapeBuilds is handed over so that the helper can follow how often the kept image built its
    // shape, and not only what it drew.
    ExpectKeptDrawsAsFresh<Image>({200, 160}, changes,
                                  [](const Image& image) { return image.shapeBuilds(); });
}

TEST_F(ImageTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    Image& image = Square();
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        glm::vec2 min;  // window pixels
        glm::vec2 max;
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // The square spans 440 to 640 and 860 to 1060, so a quarter from the left ends at 440 + 50 =
    // 490 and a tenth from the top at 860 + 20 = 880. Window y grows downwards, which puts the
    // bottom half at 960 to 1060.
    const Case cases[] = {
        {M::Horizontal, O::Left, 0.25f, {440, 860}, {490, 1060}},
        {M::Horizontal, O::Left, 1.0f, {440, 860}, {640, 1060}},
        {M::Horizontal, O::Right, 0.25f, {590, 860}, {640, 1060}},
        {M::Vertical, O::Bottom, 0.5f, {440, 960}, {640, 1060}},
        {M::Vertical, O::Top, 0.1f, {440, 860}, {640, 880}},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        const Bounds2 bounds = VertexBounds(Draw());
        // The list was filled by the Draw call above. The area shows how much is covered and the
        // bounds show on which side.
        EXPECT_NEAR(CoveredArea(list), 40000.0f * c.amount, kAreaTolerance) << c.amount;
        EXPECT_NEAR(bounds.min.x, c.min.x, kTolerance);
        EXPECT_NEAR(bounds.min.y, c.min.y, kTolerance);
        EXPECT_NEAR(bounds.max.x, c.max.x, kTolerance);
        EXPECT_NEAR(bounds.max.y, c.max.y, kTolerance);
    }
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().vertices.empty()) << "an empty fill draws nothing";
    image.SetFillMethod(Image::FillMethod::Simple);
    // The amount is still 0 from the lines above, yet the whole square is drawn.
    EXPECT_NEAR(CoveredArea(Draw()), 40000.0f, kAreaTolerance) << "Simple ignores the amount";
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
    Image& image = Square();
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(Image::FillOrigin::Top);
    // From an edge's middle, each eighth of a turn over a square covers an eighth of it; the
    // last 36 degrees left open from 0.9 are a triangle on half the top edge.
    const float openTriangle = 0.5f * 100.0f * 100.0f * std::tan(std::numbers::pi_v<float> / 5.0f);
    // An eighth of a turn from the middle of the top edge is a triangle of 100 x 100 / 2 = 5000,
    // and five eighths are 25000. At 0.9 the open triangle is about 3633, which leaves about
    // 36367.
    const struct {
        float amount;
        float area;
    } sweeps[] = {{0.125f, 5000.0f},  {0.25f, 10000.0f}, {0.5f, 20000.0f},
                  {0.625f, 25000.0f}, {0.75f, 30000.0f}, {0.9f, 40000.0f - openTriangle},
                  {1.0f, 40000.0f}};
    for (const auto& sweep : sweeps) {
        image.SetFillAmount(sweep.amount);
        EXPECT_NEAR(CoveredArea(Draw()), sweep.area, kAreaTolerance) << sweep.amount;
    }

    struct Case {
        std::string name;
        Image::FillOrigin origin;
        bool clockwise;
        glm::vec2 min;  // window pixels of a quarter fill
        glm::vec2 max;
    };
    // A quarter turn from the middle of an edge fills exactly one 100 x 100 corner of the square,
    // so the bounds alone tell the origin and the direction apart.
    const Case cases[] = {
        {"top, clockwise: top right", Image::FillOrigin::Top, true, {540, 860}, {640, 960}},
        {"top, anticlockwise: top left", Image::FillOrigin::Top, false, {440, 860}, {540, 960}},
        {"bottom, clockwise: bottom left",
         Image::FillOrigin::Bottom,
         true,
         {440, 960},
         {540, 1060}},
        {"left, clockwise: top left", Image::FillOrigin::Left, true, {440, 860}, {540, 960}},
    };
    image.SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        const Bounds2 bounds = VertexBounds(Draw());
        EXPECT_NEAR(bounds.min.x, c.min.x, kTolerance) << c.name;
        EXPECT_NEAR(bounds.min.y, c.min.y, kTolerance) << c.name;
        EXPECT_NEAR(bounds.max.x, c.max.x, kTolerance) << c.name;
        EXPECT_NEAR(bounds.max.y, c.max.y, kTolerance) << c.name;
    }
}

// Values beyond the range go to the nearer end, but infinity becomes 0 just as NaN does, although
// 2 becomes 1. The comparison is exact, and a kept NaN would fail it, as NaN never equals
// anything.
TEST_F(ImageTest, FillAmountIsClampedAndNeverNaN) {
    Image& image = Square();
    const struct {
        float given;
        float kept;
    } cases[] = {{2.0f, 1.0f},
                 {-1.0f, 0.0f},
                 {0.4f, 0.4f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& c : cases) {
        image.SetFillAmount(c.given);
        EXPECT_EQ(image.fillAmount(), c.kept) << c.given;
    }
}

TEST_F(ImageTest, RoundedCornersWithoutTextureUseTheCoverageDisc) {
    Image& image = Square();
    image.SetCornerRadius(24.0f);
    const engine::ui::UiDrawList& drawn = Draw();
    ASSERT_EQ(drawn.commands.size(), 1u);
    // Without a texture of its own, the image draws with the shared disc, so the address is
    // compared and not the contents.
    EXPECT_EQ(drawn.commands[0].texture, &Image::RoundedCornerTexture());
    // Three columns by three rows of quads with four vertices each.
    EXPECT_EQ(drawn.vertices.size(), 9u * 4u) << "corners, edges and middle";
    // The quads still cover the full square; the corners are cut by the disc's coverage and not by
    // the geometry.
    EXPECT_NEAR(CoveredArea(drawn), 40000.0f, kAreaTolerance) << "the disc's edge does the cut";
    for (const engine::ui::UiVertex& v : drawn.vertices) {
        const bool outerX = std::abs(v.position.x - 440.0f) < kTolerance ||
                            std::abs(v.position.x - 640.0f) < kTolerance;
        // Checks both directions: vertices on the left or right edge must have u at exactly 0 or
        // 1, and no inner vertex may.
        EXPECT_EQ(outerX, v.uv.x == 0.0f || v.uv.x == 1.0f)
            << "only the outer edge reaches the rim";
    }

    const engine::render::TextureData& disc = Image::RoundedCornerTexture();
    EXPECT_EQ(disc.format, engine::render::TextureData::Format::R8);
    const auto texel = [&](int x, int y) {
        // R8 has one byte per pixel, so the index needs no factor of four.
        return disc.pixels[static_cast<std::size_t>(y * disc.width + x)];
    };
    // The middle is fully covered and the corner not at all.
    EXPECT_EQ(texel(disc.width / 2, disc.height / 2), 255);
    EXPECT_EQ(texel(0, 0), 0);
    EXPECT_GE(texel(disc.width / 2, 0), 250) << "the rim's middle is inside";

    // A radius past half the short side stops there: the middle row disappears.
    auto* rect = image.GetComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({200, 100});
    // On a height of 100 the radius stops at 50. The top and bottom corners then meet, leaving
    // three columns by two rows, or 6 quads.
    image.SetCornerRadius(1000.0f);
    EXPECT_EQ(Draw().vertices.size(), 6u * 4u);
    EXPECT_NEAR(CoveredArea(list), 20000.0f, kAreaTolerance);
}

TEST_F(ImageTest, RoundedCornersWithTextureAreCutAsPolygons) {
    Image& image = Square();
    image.SetTexture(MakeTexture(8, 8));
    const float radius = 40.0f;
    image.SetCornerRadius(radius);
    const engine::ui::UiDrawList& drawn = Draw();
    ASSERT_EQ(drawn.commands.size(), 1u);
    EXPECT_EQ(drawn.commands[0].texture, image.texture().get());
    // The four corner squares add up to 4 r², and the quarter circles left in them to a full
    // circle of π r². With r = 40 about 1373 is cut away, leaving about 38627.
    const float exact = 40000.0f - (4.0f - std::numbers::pi_v<float>)*radius * radius;
    // The arcs are made of straight pieces, so the area may differ by half a percent, about 193
    // square pixels.
    EXPECT_NEAR(CoveredArea(drawn), exact, exact * 0.005f);
    const Bounds2 bounds = VertexBounds(drawn);
    EXPECT_NEAR(bounds.min.x, 440.0f, kTolerance);
    EXPECT_NEAR(bounds.max.y, 1060.0f, kTolerance);
    for (const engine::ui::UiVertex& v : drawn.vertices) {
        // Texture coordinates follow the position within the whole rectangle, so cutting the
        // corners must not stretch or shift the picture.
        EXPECT_NEAR(v.uv.x, (v.position.x - 440.0f) / 200.0f, 1e-4f);
        EXPECT_NEAR(v.uv.y, (v.position.y - 860.0f) / 200.0f, 1e-4f) << "v = 0 at the top";
    }

    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    // The rounded shape is symmetric, so half the width covers half its area whichever side the
    // fill starts from.
    EXPECT_NEAR(CoveredArea(Draw()), exact * 0.5f, exact * 0.005f) << "fill cuts the rounded shape";
}

TEST_F(ImageTest, PreserveAspectFitsTheTextureInTheMiddle) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    struct Case {
        glm::vec2 rect;
        int textureWidth;
        int textureHeight;
        glm::vec2 drawn;
    };
    // The texture is scaled by the smaller of the two ratios. For 200 x 100 in 300 x 300 those are
    // 1.5 and 3, so it is drawn 300 x 150; a square texture in 400 x 100 is held to 100 x 100 by
    // the height.
    const Case cases[] = {
        {{300, 300}, 200, 100, {300, 150}},
        {{300, 300}, 100, 200, {150, 300}},
        {{400, 100}, 100, 100, {100, 100}},
    };
    for (const Case& c : cases) {
        Image& image = MakeImage("Picture", canvas, {540, 960}, c.rect);
        image.SetTexture(MakeTexture(c.textureWidth, c.textureHeight));
        image.SetPreserveAspect(true);
        const Bounds2 bounds = VertexBounds(Draw());
        EXPECT_NEAR(bounds.max.x - bounds.min.x, c.drawn.x, kTolerance);
        EXPECT_NEAR(bounds.max.y - bounds.min.y, c.drawn.y, kTolerance);
        // The space left over is split evenly, so the drawn middle stays at the rectangle's
        // middle.
        EXPECT_NEAR((bounds.min.x + bounds.max.x) * 0.5f, 540.0f, kTolerance);
        EXPECT_NEAR((bounds.min.y + bounds.max.y) * 0.5f, 960.0f, kTolerance);
        image.SetPreserveAspect(false);
        // With the option off, the picture is stretched over the full rectangle again.
        EXPECT_NEAR(CoveredArea(Draw()), c.rect.x * c.rect.y, kAreaTolerance);
        // The canvas is shared by all cases, so each image has to go before the next is drawn, or
        // the bounds would take in both.
        engine().Destroy(image.gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace uitest
