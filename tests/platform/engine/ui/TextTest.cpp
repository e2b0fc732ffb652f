/*
 * Checks text from layout to drawn quads: where glyphs are placed, how lines break, which copies
 * an outline or shadow adds, and how the glyph atlas is kept up to date. Each test makes text
 * objects on a shared canvas and calls Draw(), which brings the layout up to date and returns the
 * draw list; the layout is read only after that. Two counters on the text, for layouts and for
 * quads, show whether work was redone or kept. The tests share one cached font and therefore its
 * atlas, so they compare sizes and counts before and after instead of assuming a fresh atlas. All
 * of them are skipped if the font is not installed.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/Utf8.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::ui::TextLayout;

// In reference pixels. Tests that ask the font directly for size 48 rely on the default window
// drawing one pixel per reference pixel.
constexpr float kFontSize = 48.0f;

// Starts inside out, so the first glyph sets both corners. With no glyphs it stays that way, and
// an upper limit on max holds trivially, which the empty case of the line breaking test relies on.
struct Extent {
    glm::vec2 min{1e30f};
    glm::vec2 max{-1e30f};
};

// Covers the glyphs' boxes, which can differ from layout.size(): a glyph may begin after its pen
// position or reach past its advance.
Extent GlyphExtent(const TextLayout& layout) {
    Extent extent;
    for (const TextLayout::Glyph& glyph : layout.glyphs()) {
        extent.min = glm::min(extent.min, glyph.min);
        extent.max = glm::max(extent.max, glyph.min + glyph.size);
    }
    return extent;
}

class TextTest : public UiFixture {
  protected:
    // Skipping in SetUp keeps the test body from running, so the bodies can use the font without
    // checking it for null.
    void SetUp() override {
        font = engine::ui::FontCache::Get(engine::ui::FontCache::kSansPath);
        if (font == nullptr) {
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        }
    }

    // The canvas is made on the first call and then shared, so several texts in one test end up in
    // one draw list. The font size is always kFontSize; a test that needs another sets it
    // afterwards, before drawing.
    Text& MakeText(const std::string& content, glm::vec2 size,
                   TextAnchor alignment = TextAnchor::UpperLeft) {
        if (canvas == nullptr) {
            canvas = &MakeCanvas("Canvas");
        }
        auto& rect = MakeRect("Text", *canvas, glm::vec2(0.5f), {0, 0}, size);
        auto& text = rect.gameObject().AddComponent<Text>();
        text.SetFontSize(kFontSize);
        text.SetAlignment(alignment);
        text.SetText(content);
        return text;
    }

    std::shared_ptr<engine::ui::Font> font;
    engine::GameObject* canvas = nullptr;
};

// One text is realigned for each case, so the test also fails if a change of alignment leaves the
// old layout in place. Layout coordinates start at the rectangle's bottom left with y up, so the
// upper row is checked against the rectangle's height and the lower row against 0.
TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    const glm::vec2 rect{600, 300};
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
        {TextAnchor::UpperRight, 2, 0},   {TextAnchor::MiddleLeft, 0, 1},
        {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2},
        {TextAnchor::LowerRight, 2, 2},
    };
    // Margins a glyph's side bearing or the font's ascent can leave.
    const float slack = kFontSize * 0.35f;
    Text& text = MakeText("Hello", rect);
    for (const Case& c : cases) {
        // The layout is brought up to date by Draw(), so reading the extent before it would give
        // the previous case's glyphs.
        text.SetAlignment(c.anchor);
        Draw();
        const Extent extent = GlyphExtent(text.layout());
        const float middleX = (extent.min.x + extent.max.x) * 0.5f;
        const float middleY = (extent.min.y + extent.max.y) * 0.5f;
        switch (c.column) {
            case 0:
                EXPECT_NEAR(extent.min.x, 0.0f, slack) << static_cast<int>(c.anchor);
                break;
            case 1:
                EXPECT_NEAR(middleX, rect.x * 0.5f, slack) << static_cast<int>(c.anchor);
                break;
            default:
                EXPECT_NEAR(extent.max.x, rect.x, slack) << static_cast<int>(c.anchor);
        }
        switch (c.row) {
            case 0:
                EXPECT_NEAR(extent.max.y, rect.y, slack) << static_cast<int>(c.anchor);
                break;
            case 1:
                EXPECT_NEAR(middleY, rect.y * 0.5f, slack) << static_cast<int>(c.anchor);
                break;
            default:
                EXPECT_NEAR(extent.min.y, 0.0f, slack) << static_cast<int>(c.anchor);
        }
        // The slack above would let a block stick out by almost 17 pixels, so these two limits
        // separately keep it inside the rectangle vertically.
        EXPECT_LE(extent.max.y, rect.y + 0.5f);
        EXPECT_GE(extent.min.y, -0.5f);
    }
}

TEST_F(TextTest, LinesBreakAtSpacesNewlinesAndInsideLongWords) {
    struct Case {
        std::string name;
        std::string content;
        float width;
        bool wrap;
        std::size_t lines;
    };
    // An empty line between two newlines counts as a line, while an empty string has none. The 20
    // m's have no space to break at, so they are split between letters: five lines means four to a
    // line, so an m must be more than 40 and at most 50 pixels wide.
    const Case cases[] = {
        {"fits on one line", "one two", 600, true, 1},
        {"wraps at spaces", "one two three four five six", 300, true, 3},
        {"no wrapping", "one two three four five six", 300, false, 1},
        {"newlines", "one\ntwo\n\nfour", 600, true, 4},
        {"newline and wrap", "one two three\nfour", 220, true, 3},
        {"a word wider than the line", std::string(20, 'm'), 200, true, 5},
        {"empty", "", 200, true, 0},
    };
    for (const Case& c : cases) {
        Text& text = MakeText(c.content, {c.width, 600});
        text.SetWrap(c.wrap);
        Draw();
        EXPECT_EQ(text.layout().lineCount(), c.lines) << c.name;
        // Without wrapping a line may be wider than the rectangle, so only wrapped text has its
        // width checked. The glyph boxes get a tenth of the font size extra, 4.8 pixels, for ink
        // that reaches past the advance.
        if (c.wrap) {
            EXPECT_LE(text.layout().size().x, c.width + 0.01f) << c.name;
            EXPECT_LE(GlyphExtent(text.layout()).max.x, c.width + kFontSize * 0.1f) << c.name;
        }
        // Removes the text and runs a frame, so the next case starts without it on the canvas.
        engine().Destroy(text.gameObject());
        Frame();
    }
}

// Both lines hold the same letter, so the distance between the two glyph boxes equals the distance
// between the baselines. The first line is the higher one and y grows up, which makes the
// difference positive. A spacing of 0.8 has to bring the lines closer than the font's own line
// height.
TEST_F(TextTest, LineSpacingSetsTheDistanceBetweenBaselines) {
    Text& text = MakeText("A\nA", {600, 600});
    const engine::ui::Font::Metrics metrics = font->GetMetrics(48);
    for (const float spacing : {1.0f, 1.5f, 0.8f}) {
        text.SetLineSpacing(spacing);
        Draw();
        const auto glyphs = text.layout().glyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NEAR(glyphs[0].min.x, glyphs[1].min.x, 1e-3f);
        EXPECT_NEAR(glyphs[0].min.y - glyphs[1].min.y, metrics.lineHeight * spacing, 1e-2f)
            << spacing;
    }
}

TEST_F(TextTest, Utf8TextDrawsItsOwnGlyphs) {
    struct Case {
        std::string name;
        std::string content;
        std::size_t quads;
        bool notdef;  // some glyph is the font's .notdef
    };
    // Spaces take up room but draw no quad, so three symbols with two spaces between them give 3.
    // In the malformed string each bad byte becomes a character of its own that the font can draw:
    // one letter and two bad bytes make 3 quads without .notdef.
    const Case cases[] = {
        {"accents and symbols", "é ★ ✓", 3, false},
        {"icons", "▶ ♪ ✕ ◀ ⚙", 5, false},
        {"bytes that are not UTF-8", "a\xff\xc3", 3, false},
        {"a code point the font lacks (pause)", "⏸", 1, true},
    };
    for (const Case& c : cases) {
        Text& text = MakeText(c.content, {800, 200});
        const engine::ui::UiDrawList& drawn = Draw();
        EXPECT_EQ(text.layout().glyphs().size(), c.quads) << c.name;
        EXPECT_EQ(drawn.vertices.size(), c.quads * 4) << c.name;
        bool sawNotdef = false;
        // The decoder advances offset itself, so the loop has no step. It ends only because the
        // decoder moves on after malformed bytes as well.
        for (std::size_t offset = 0; offset < c.content.size();) {
            const char32_t codePoint = engine::ui::DecodeUtf8(c.content, offset);
            if (codePoint != U' ') {
                // Glyph index 0 is .notdef in TrueType and OpenType fonts. Spaces are left out
                // because they draw nothing.
                sawNotdef = sawNotdef || font->GetGlyph(codePoint, 48)->index == 0;
            }
        }
        EXPECT_EQ(sawNotdef, c.notdef) << c.name;
        engine().Destroy(text.gameObject());
        Frame();
    }
}

TEST_F(TextTest, OutlineAndShadowAddCopiesBehindTheText) {
    struct Case {
        std::string name;
        bool outline;
        bool shadow;
        std::size_t quads;
    };
    // "AB" is two quads for each copy. A shadow adds one copy and an outline eight, so the outline
    // gives (1 + 8) * 2 = 18. With both it is (1 + 1 + 8) * 2 = 20: the shadow is cast by the text
    // alone and not by the outline copies as well.
    const Case cases[] = {
        {"plain", false, false, 2},
        {"shadow", false, true, 4},
        {"outline", true, false, 18},
        {"both", true, true, 20},
    };
    const glm::vec4 fill{1, 1, 1, 1};
    const glm::vec4 outline{0, 0, 1, 1};
    const glm::vec4 shadow{0, 0, 0, 0.5f};
    for (const Case& c : cases) {
        Text& text = MakeText("AB", {400, 200});
        text.SetColor(fill);
        if (c.outline) {
            text.SetOutline(3.0f, outline);
        }
        if (c.shadow) {
            text.SetShadow({4.0f, -4.0f}, shadow);
        }
        const engine::ui::UiDrawList& drawn = Draw();
        // An assertion, since the checks below index into the vertices and would read past the end
        // of a shorter list.
        ASSERT_EQ(drawn.vertices.size(), c.quads * 4) << c.name;
        ASSERT_EQ(drawn.commands.size(), 1u) << "one atlas, one command";
        // Vertices are drawn in order, so what comes first lies at the back: the shadow, then the
        // outline, then the text itself.
        EXPECT_EQ(drawn.vertices.front().color, c.shadow    ? shadow
                                                : c.outline ? outline
                                                            : fill)
            << c.name << ": the copies go first";
        EXPECT_EQ(drawn.vertices.back().color, fill) << c.name << ": the text is on top";
        // The text's own two quads are the last 8 vertices, so size - 8 is the same corner of the
        // same letter as the shadow's first vertex. With both effects that is index 72 of 80.
        if (c.shadow) {
            // The shadow falls 4 reference pixels right and down (window y grows down).
            const glm::vec2 offset = drawn.vertices.front().position -
                                     drawn.vertices[drawn.vertices.size() - 8].position;
            EXPECT_NEAR(offset.x, 4.0f, 1e-3f);
            EXPECT_NEAR(offset.y, 4.0f, 1e-3f);
        }
        engine().Destroy(text.gameObject());
        Frame();
    }
}

// The text's alpha multiplies that of its effects: at 0.5 the shadow's own 0.5 becomes 0.25 and
// the opaque outline becomes 0.5. At 0 no vertices are produced at all.
TEST_F(TextTest, AFadingTextTakesItsOutlineAndShadowAlong) {
    Text& text = MakeText("A", {400, 200});
    text.SetOutline(3.0f, glm::vec4(0, 0, 1, 1));
    text.SetShadow({4.0f, -4.0f}, glm::vec4(0, 0, 0, 0.5f));
    for (const float alpha : {1.0f, 0.5f, 0.0f}) {
        text.SetColor(glm::vec4(1, 1, 1, alpha));
        const engine::ui::UiDrawList& drawn = Draw();
        if (alpha == 0.0f) {
            EXPECT_TRUE(drawn.vertices.empty()) << "no ghost of a text faded out";
            continue;
        }
        ASSERT_FALSE(drawn.vertices.empty());
        EXPECT_FLOAT_EQ(drawn.vertices.front().color.a, 0.5f * alpha) << "the shadow";
        // The text is a single glyph, so its shadow takes vertices 0 to 3 and the first outline
        // copy starts at 4.
        EXPECT_FLOAT_EQ(drawn.vertices[4].color.a, alpha) << "the outline";
    }
}

// Two texts name the same file and three frames are drawn, yet one error is expected. The failed
// load must therefore be remembered per file, and not tried again by each text or in each frame.
TEST_F(TextTest, MissingFontLogsOnceAndDrawsNothing) {
    engine::LogCapture capture;
    Text& first = MakeText("Score", {400, 200});
    first.SetFontFile("/nonexistent/fonts/Missing.ttf");
    Text& second = MakeText("Best", {400, 200});
    second.SetFontFile("/nonexistent/fonts/Missing.ttf");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(Draw().vertices.empty());
    }
    EXPECT_EQ(capture.Count("Missing.ttf", engine::LogLevel::Error), 1u);

    first.SetFontFile("");
    EXPECT_FALSE(Draw().vertices.empty()) << "back to the style's font";
}

// The layout depends on the string, font, size, alignment and rectangle, and on the pixel size at
// which glyphs are rasterised. Colour, outline and position come in only when quads are made, so
// changing them must leave the layout count alone.
TEST_F(TextTest, LayoutIsKeptUntilSomethingItDependsOnChanges) {
    Text& text = MakeText("120", {400, 200});
    Draw();
    Draw();
    EXPECT_EQ(text.layoutBuilds(), 1u);

    struct Step {
        std::string name;
        void (*apply)(Text& text);
        bool rebuilds;
    };
    // The steps run on one text and build on each other, so their order matters. By the window
    // steps the font size is 60: the slightly smaller window scales it to about 59.9, which falls
    // into the same size bucket, while the half-size window asks for 30 and needs other glyphs.
    const Step steps[] = {
        {"same string", [](Text& t) { t.SetText("120"); }, false},
        {"new score", [](Text& t) { t.SetText("121"); }, true},
        {"colour",
         [](Text& t) {
             t.SetColor({1, 0, 0, 1});
         },
         false},
        {"outline",
         [](Text& t) {
             t.SetOutline(2.0f, {0, 0, 0, 1});
         },
         false},
        {"moved",
         [](Text& t) {
             t.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({5, 5});
         },
         false},
        {"resized",
         [](Text& t) {
             t.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({500, 200});
         },
         true},
        {"alignment", [](Text& t) { t.SetAlignment(TextAnchor::MiddleCenter); }, true},
        {"font size", [](Text& t) { t.SetFontSize(60.0f); }, true},
        {"bold", [](Text& t) { t.SetFontStyle(Text::FontStyle::Bold); }, true},
        {"window a little smaller, same glyph size",
         [](Text&) {
             engine::render::Screen::SetViewport(
                 engine::render::Viewport::Letterboxed({1078, 1916}));
         },
         false},
        {"window half the size",
         [](Text&) {
             engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({540, 960}));
         },
         true},
    };
    for (const Step& step : steps) {
        // The counter only grows, so each step is judged by the difference it makes.
        const std::uint64_t before = text.layoutBuilds();
        step.apply(text);
        Draw();
        EXPECT_EQ(text.layoutBuilds() - before, step.rebuilds ? 1u : 0u) << step.name;
    }
}

// The counterpart of the layout test for the finished quads, which hold colours and window
// positions as well. A new colour or a moved parent therefore counts as a rebuild here, though it
// leaves the layout alone.
TEST_F(TextTest, AKeptTextDrawsWhatAFreshOneDrawsAfterEveryChange) {
    using TextRig = GraphicRig<Text>;
    // Each entry is a name, a change and whether the quads must be built again. The entries build
    // on one another: "same string" expects no rebuild because the entry before it set that
    // string, and "same colour" expects none because white is what the text starts with. Group
    // alpha and tint must show without new quads. A new property that affects the quads needs an
    // entry here.
    const std::vector<GraphicChange<Text>> changes = {
        {"first string",
         [](TextRig& r) {
             r.graphic->SetFontSize(kFontSize);
             r.graphic->SetText("120");
         },
         true},
        {"same string", [](TextRig& r) { r.graphic->SetText("120"); }, false},
        {"same colour", [](TextRig& r) { r.graphic->SetColor(glm::vec4(1.0f)); }, false},
        {"new score", [](TextRig& r) { r.graphic->SetText("121"); }, true},
        {"colour",
         [](TextRig& r) {
             r.graphic->SetColor({1.0f, 0.2f, 0.1f, 1.0f});
         },
         true},
        {"alpha",
         [](TextRig& r) {
             r.graphic->SetColor({1.0f, 0.2f, 0.1f, 0.4f});
         },
         true},
        {"outline",
         [](TextRig& r) {
             r.graphic->SetOutline(3.0f, {0, 0, 0, 1});
         },
         true},
        {"outline colour",
         [](TextRig& r) {
             r.graphic->SetOutline(3.0f, {0, 0, 1, 1});
         },
         true},
        {"shadow",
         [](TextRig& r) {
             r.graphic->SetShadow({4, -4}, {0, 0, 0, 0.5f});
         },
         true},
        {"shadow offset",
         [](TextRig& r) {
             r.graphic->SetShadow({0, -8}, {0, 0, 0, 0.5f});
         },
         true},
        {"shadow colour",
         [](TextRig& r) {
             r.graphic->SetShadow({0, -8}, {1, 0, 0, 0.5f});
         },
         true},
        {"shadow off", [](TextRig& r) { r.graphic->ClearShadow(); }, true},
        {"moved",
         [](TextRig& r) {
             r.rect->SetAnchoredPosition({30, -20});
         },
         true},
        {"parent moved",
         [](TextRig& r) {
             r.holder->SetAnchoredPosition({-50, 70});
         },
         true},
        {"parent turned",
         [](TextRig& r) {
             r.holder->transform().SetLocalEulerAngles({0, 0, 15});
         },
         true},
        {"resized",
         [](TextRig& r) {
             r.rect->SetSizeDelta({600, 240});
         },
         true},
        {"aligned", [](TextRig& r) { r.graphic->SetAlignment(TextAnchor::LowerRight); }, true},
        {"group alpha", [](TextRig& r) { r.group->SetAlpha(0.5f); }, false},
        {"tint",
         [](TextRig& r) {
             r.graphic->SetTint({0.5f, 0.5f, 0.5f, 1.0f});
         },
         false},
        {"window half the size",
         [](TextRig&) {
             engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed({540, 960}));
         },
         true},
    };
    // Quad builds are counted and not layout builds, as a layout can be kept while its quads are
    // made anew.
    ExpectKeptDrawsAsFresh<Text>({400, 200}, changes,
                                 [](const Text& text) { return text.quadBuilds(); });
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheDrawnSize) {
    struct Case {
        glm::vec2 window;
        float pixelScale;
    };
    // At font size 96 these cases ask for glyphs of about 96, 48, 96 and 32 drawable pixels. The
    // third has the second's window but two drawable pixels to each window pixel, so it needs the
    // full size again.
    const Case cases[] = {
        {{1080, 1920}, 1.0f}, {{540, 960}, 1.0f}, {{540, 960}, 2.0f}, {{360, 640}, 1.0f}};
    Text& text = MakeText("W", {400, 200});
    text.SetFontSize(96.0f);
    for (const Case& c : cases) {
        const auto viewport = engine::render::Viewport::Letterboxed(c.window, c.pixelScale);
        const engine::ui::UiDrawList& drawn = Draw(viewport);
        ASSERT_EQ(drawn.vertices.size(), 4u);
        // The quad's first two vertices are its bottom corners, so their distance is the glyph's
        // width in window pixels. Multiplying by the pixel scale gives drawable pixels, the unit
        // in which texels have to match.
        const float windowWidth = drawn.vertices[1].position.x - drawn.vertices[0].position.x;
        const float texels = static_cast<float>(text.layout().glyphs()[0].region.width);
        // One texel per drawable pixel, to within a size bucket.
        EXPECT_NEAR(texels / (windowWidth * c.pixelScale), 1.0f, 0.04f) << c.window.x;
    }
}

// Every vertex's texture coordinate, in texels of the atlas as it is after the fill, must land
// on the glyph's own region.
void ExpectOnRegions(const engine::ui::UiDrawList& drawn, const Text& text,
                     std::size_t firstVertex) {
    // Expects a list with at least one command, and a text without outline or shadow, so that
    // glyph g is the quad at firstVertex + g * 4.
    const engine::render::TextureData& atlas = *drawn.commands.front().texture;
    const auto glyphs = text.layout().glyphs();
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const glm::vec2 uv = drawn.vertices[firstVertex + g * 4].uv;  // bottom left
        EXPECT_NEAR(uv.x * static_cast<float>(atlas.width), static_cast<float>(glyphs[g].region.x),
                    1e-2f);
        // Atlas rows count downwards, so the quad's bottom edge is at the region's y plus its
        // height: a region at y 10 with height 30 gives 40.
        EXPECT_NEAR(uv.y * static_cast<float>(atlas.height),
                    static_cast<float>(glyphs[g].region.y + glyphs[g].region.height), 1e-2f);
    }
}

// Both texts are filled in one Draw(), the small one first. Growing the atlas for the second
// changes the size that texture coordinates are divided by, so coordinates worked out for the
// first text with the old size would point at the wrong place.
TEST_F(TextTest, TextDrawnBeforeTheAtlasGrowsPointsAtItsNewSize) {
    Text& first = MakeText("Go", {800, 200});
    Text& second = MakeText("", {1000, 1900});
    std::string many;
    // The 94 printable ASCII characters after the space. At font size 200 they need far more room
    // than the first text.
    for (char c = '!'; c <= '~'; ++c) {
        many.push_back(c);
    }
    second.SetText(many);
    second.SetFontSize(200.0f);
    const std::uint64_t version = font->atlas().texture().version;
    const int width = font->atlas().texture().width;
    const int height = font->atlas().texture().height;
    const engine::ui::UiDrawList& drawn = Draw();
    // Other tests may already have enlarged the shared atlas. If it did not grow here the test
    // would prove nothing, so it stops.
    ASSERT_GT(font->atlas().texture().width * font->atlas().texture().height, width * height)
        << "the second text must grow the atlas for this test";
    EXPECT_GT(font->atlas().texture().version, version);
    // The first text was made first, so its vertices start at 0.
    ExpectOnRegions(drawn, first, 0);
}

// A full atlas is emptied and begins a new generation, which makes the regions stored in earlier
// layouts meaningless. The text itself does not change, so the atlas's generation is the only
// thing that can tell it to lay itself out again.
TEST_F(TextTest, AtlasThatStartsAgainRebuildsTheLayoutsThatUsedIt) {
    Text& text = MakeText("Best 42", {800, 200});
    Draw();
    ASSERT_EQ(text.layoutBuilds(), 1u);
    engine::LogCapture capture;
    const std::uint64_t generation = font->atlas().generation();
    // The largest glyphs fill even the largest atlas after a few dozen.
    for (char32_t c = U'A'; font->atlas().generation() == generation && c < U'A' + 400; ++c) {
        // Asking for a glyph rasterises it into the atlas, so the result is not needed. The loop
        // ends with the first new generation, and the limit of 400 characters keeps it from
        // running on if none begins.
        font->GetGlyph(c, engine::ui::Font::kMaxPixelSize);
    }
    ASSERT_NE(font->atlas().generation(), generation);
    // Exactly one warning, as the loop stops as soon as the atlas has started again.
    EXPECT_EQ(capture.Count("full", engine::LogLevel::Warning), 1u);
    const engine::ui::UiDrawList& drawn = Draw();
    EXPECT_EQ(text.layoutBuilds(), 2u);
    // The layout has to record the generation its regions came from, or the next restart would go
    // unnoticed.
    EXPECT_EQ(text.layout().atlasGeneration(), font->atlas().generation());
    ExpectOnRegions(drawn, text, 0);
}

// Compares the pair's width with the sum of the two letters measured alone. The half pixel keeps a
// mere rounding difference from passing as kerning.
TEST_F(TextTest, KerningTightensPairsThatHaveIt) {
    if (!font->hasKerning()) {
        GTEST_SKIP() << "this DejaVu Sans has no kerning table";
    }
    Text& pair = MakeText("AV", {800, 200});
    Text& a = MakeText("A", {800, 200});
    Text& v = MakeText("V", {800, 200});
    Draw();
    EXPECT_LT(pair.layout().size().x, a.layout().size().x + v.layout().size().x - 0.5f);
}

TEST_F(TextTest, PixelSizeBucketsStayCloseAndOrdered) {
    int previous = 0;
    // Steps of 0.5 are exact in floating point, so the loop really does reach 384.
    for (float pixels = 4.0f; pixels <= 384.0f; pixels += 0.5f) {
        const int bucket = engine::ui::Font::PixelSizeBucket(pixels);
        // A larger request must never get a smaller bucket, or growing text could suddenly be
        // drawn from coarser glyphs.
        EXPECT_GE(bucket, previous) << pixels;
        // Allows 4 percent for the spacing of the buckets plus half a pixel for rounding to whole
        // sizes. The half pixel matters mostly for small text: the tolerance is 0.165 at 4 pixels
        // and about 0.041 at 384.
        EXPECT_NEAR(static_cast<float>(bucket) / pixels, 1.0f, 0.04f + 0.5f / pixels) << pixels;
        previous = bucket;
    }
    // Sizes outside the range, zero and negative ones included, are clamped to the nearest limit,
    // so a caller does not have to check them first.
    EXPECT_EQ(engine::ui::Font::PixelSizeBucket(0.0f), engine::ui::Font::kMinPixelSize);
    EXPECT_EQ(engine::ui::Font::PixelSizeBucket(-5.0f), engine::ui::Font::kMinPixelSize);
    EXPECT_EQ(engine::ui::Font::PixelSizeBucket(1e9f), engine::ui::Font::kMaxPixelSize);
}

}  // namespace
}  // namespace uitest
