/*
 * Checks how shapes given to a draw writer end up as vertices, indices and commands in a draw
 * list. Each test writes to lists of its own and then reads them directly. A command stands for a
 * run of consecutive indices under one texture and one clip, so the tests pin down when a run goes
 * on, how a polygon is cut into triangles, and whether geometry kept aside and appended gives the
 * same list as writing its shapes directly.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/render/TextureData.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/ui/UiDrawWriter.h"
#include "platform/engine/ui/UiGeometry.h"

namespace uitest {
namespace {

using engine::ui::UiDrawList;
using engine::ui::UiDrawWriter;
using engine::ui::UiVertex;

TEST(UiDrawWriterTest, RunsJoinWhileTextureAndClipStayTheSame) {
    const engine::render::TextureData atlas;
    const engine::render::TextureData disc;
    struct Quad {
        const engine::render::TextureData* texture;
        bool clip;
        float clipRight;
    };
    struct Case {
        std::string name;
        std::vector<Quad> quads;
        // Expected indexCount of each command, in order. A quad is two triangles, 6 indices, so in
        // "texture changes" the first quad stands alone with 6 and the two atlas quads share a
        // command of 12.
        std::vector<std::uint32_t> commandIndexCounts;
    };
    const Case cases[] = {
        {"one texture", {{nullptr, false, 0}, {nullptr, false, 0}}, {12}},
        {"texture changes", {{nullptr, false, 0}, {&atlas, false, 0}, {&atlas, false, 0}}, {6, 12}},
        {"and back", {{&atlas, false, 0}, {&disc, false, 0}, {&atlas, false, 0}}, {6, 6, 6}},
        {"clip starts", {{&atlas, false, 0}, {&atlas, true, 100}, {&atlas, true, 100}}, {6, 12}},
        {"clip moves", {{&atlas, true, 100}, {&atlas, true, 200}}, {6, 6}},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        UiDrawWriter writer(list);
        for (const Quad& quad : c.quads) {
            // Texture and clip are set again before every quad, changed or not, so repeating the
            // same state must not split a run.
            writer.SetTexture(quad.texture);
            if (quad.clip) {
                writer.SetClip({0.0f, 0.0f}, {quad.clipRight, 50.0f});
            } else {
                writer.ClearClip();
            }
            writer.Quad(UiVertex{{0, 0}}, UiVertex{{1, 0}}, UiVertex{{1, 1}}, UiVertex{{0, 1}});
        }
        ASSERT_EQ(list.commands.size(), c.commandIndexCounts.size()) << c.name;
        // Commands must follow one another without gap or overlap: those of "texture changes"
        // start at 0 and 6 and end at 18, the size of the index list.
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            EXPECT_EQ(list.commands[i].firstIndex, first) << c.name << " command " << i;
            EXPECT_EQ(list.commands[i].indexCount, c.commandIndexCounts[i]) << c.name;
            first += list.commands[i].indexCount;
        }
        EXPECT_EQ(first, list.indices.size()) << c.name;
        EXPECT_EQ(list.vertices.size(), c.quads.size() * 4) << c.name;
    }
}

TEST(UiDrawWriterTest, PolygonsBecomeFansAndTooFewVerticesAddNothing) {
    UiDrawList list;
    UiDrawWriter writer(list);
    const UiVertex two[] = {UiVertex{{0, 0}}, UiVertex{{1, 0}}};
    writer.Polygon(two);
    EXPECT_TRUE(list.commands.empty());
    const UiVertex pentagon[] = {UiVertex{{0, 0}}, UiVertex{{2, 0}}, UiVertex{{3, 1}},
                                 UiVertex{{1, 2}}, UiVertex{{-1, 1}}};
    writer.Polygon(pentagon);
    // Five vertices give three triangles, each starting at the polygon's first vertex.
    EXPECT_EQ(list.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST(UiDrawWriterTest, KeptGeometryAppendsAsIfItsShapesWereWrittenThere) {
    const engine::render::TextureData atlas;
    const engine::render::TextureData disc;
    const UiVertex quad[] = {UiVertex{{0, 0}}, UiVertex{{1, 0}}, UiVertex{{1, 1}},
                             UiVertex{{0, 1}}};
    const UiVertex two[] = {UiVertex{{5, 5}}, UiVertex{{6, 5}}};
    const UiVertex pentagon[] = {UiVertex{{0, 0}}, UiVertex{{2, 0}}, UiVertex{{3, 1}},
                                 UiVertex{{1, 2}}, UiVertex{{-1, 1}}};
    engine::ui::UiGeometry kept;
    kept.Polygon(pentagon);
    kept.Polygon(two);
    kept.Quad(quad[0], quad[1], quad[2], quad[3]);
    const engine::ui::UiGeometry nothing;

    // A quad of its own first, then the kept shapes twice: once joining its run, once under
    // another texture; nothing kept adds no run.
    UiDrawList written;
    UiDrawList appended;
    UiDrawWriter direct(written);
    UiDrawWriter writer(appended);
    // Puts four vertices in the list first, so that indices kept from zero have to be shifted on
    // appending: the first pentagon starts at vertex 4, not 0.
    direct.Polygon(quad);
    writer.Polygon(quad);
    for (const engine::render::TextureData* texture :
         {static_cast<const engine::render::TextureData*>(nullptr), &atlas}) {
        direct.SetTexture(texture);
        direct.Polygon(pentagon);
        direct.Polygon(two);
        direct.Polygon(quad);
        writer.SetTexture(texture);
        writer.Append(kept);
    }
    // Only this writer gets a third texture; as nothing is written under it, the lists must still
    // match.
    writer.SetTexture(&disc);
    writer.Append(nothing);
    // A fixed count keeps the two lists from being wrong alike. The null texture continues the
    // opening quad's run, 6 + 9 + 6 = 21 indices, and the atlas run has 15.
    ASSERT_EQ(written.commands.size(), 2u);

    ASSERT_EQ(appended.commands.size(), written.commands.size());
    for (std::size_t i = 0; i < written.commands.size(); ++i) {
        EXPECT_EQ(appended.commands[i].texture, written.commands[i].texture) << "command " << i;
        EXPECT_EQ(appended.commands[i].firstIndex, written.commands[i].firstIndex) << i;
        EXPECT_EQ(appended.commands[i].indexCount, written.commands[i].indexCount) << i;
    }
    EXPECT_EQ(appended.indices, written.indices);
    ASSERT_EQ(appended.vertices.size(), written.vertices.size());
    for (std::size_t i = 0; i < written.vertices.size(); ++i) {
        EXPECT_EQ(appended.vertices[i].position, written.vertices[i].position) << "vertex " << i;
    }
}

}  // namespace
}  // namespace uitest
