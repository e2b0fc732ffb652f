/*
 * Checks the aids for building levels by hand, from small templates registered on the spot: chunks
 * spawn preview platforms, theme chunks are grouped by how many platforms they hold, and a
 * controller fills a container with randomly picked pieces. Removal takes effect with the next
 * frame, so the tests run one before they look for leftovers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/Chunk.h"
#include "game/level/ChunksData.h"
#include "game/level/LevelController.h"
#include "game/level/LevelTheme.h"
#include "game/level/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestrow::Pelloran::Level::Chunk;
using Kestrow::Pelloran::Level::ChunksData;
using Kestrow::Pelloran::Level::LevelController;
using Kestrow::Pelloran::Level::LevelTheme;
using Kestrow::Pelloran::Level::Platform;
using Template = std::shared_ptr<const engine::SceneTemplate>;

// The hand-building aids: chunk previews, chunks sorted by size, a quick random stack.
class LevelEditorTest : public testsupport::EngineFixture {
  protected:
    // The factory keeps its own copy of the name, because the template can be used long after this
    // call has returned.
    Template Plank(const std::string& name) {
        return engine().RegisterTemplate(name,
                                         [name](engine::GameObject* parent) -> engine::GameObject& {
                                             return engine::CreateGameObject(name, parent);
                                         });
    }

    // A chunk template holding `platforms` planks.
    Template ChunkOf(const std::string& name, std::size_t platforms) {
        const Template plank = Plank(name + " plank");
        return engine().RegisterTemplate(
            name, [plank, platforms, name](engine::GameObject* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject(name, parent);
                // The list holds the same plank template several times over; just its length
                // matters for the sorting.
                root.AddComponent<Chunk>().platforms.assign(platforms, plank);
                return root;
            });
    }
};

TEST_F(LevelEditorTest, AChunkPreviewsOnePlatformPerLevelAndReplacesItsLastPreview) {
    engine::GameObject& root = engine::CreateGameObject("Chunk");
    auto& chunk = root.AddComponent<Chunk>();
    chunk.platforms = {Plank("A"), nullptr, Plank("B")};
    chunk.visualize();
    ASSERT_EQ(chunk.generatedPlatforms.size(), 2u) << "an empty entry makes nothing";
    // The empty middle entry makes no object but still takes up its level, so the third entry
    // stands at 2 + 0.5 = 2.5 and not at 1.5.
    const std::vector<float> heights{0.5f, 2.5f};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const engine::Transform& t = chunk.generatedPlatforms[i]->transform();
        EXPECT_EQ(t.parent(), &root.transform());
        EXPECT_EQ(t.localPosition(), glm::vec3(0.0f, heights[i], 0.0f));
        EXPECT_EQ(t.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // The reference turns false once its object is destroyed. It is taken before the second
    // preview, which replaces the list it came from.
    const engine::Ref<engine::GameObject> old = chunk.generatedPlatforms.front();
    chunk.visualize();
    Frame();
    EXPECT_FALSE(old) << "the previous preview is removed";
    EXPECT_EQ(chunk.generatedPlatforms.size(), 2u);
    EXPECT_EQ(root.transform().childCount(), 2u);
}

TEST_F(LevelEditorTest, ChunksAreSortedByTheirPlatformCountAndOversizedOnesLeftOut) {
    LevelTheme theme;
    theme.name = "Stones";
    theme.chunks = {ChunkOf("two", 2), ChunkOf("none", 0), ChunkOf("five", 5),
                    ChunkOf("two again", 2), ChunkOf("seven", 7)};
    engine::LogCapture lines;
    const ChunksData data(theme);
    EXPECT_EQ(data.Chunks().size(), 5u);
    // Indexed by platform count: one chunk with none, two with two, one with five. The chunk of
    // seven is still among the five in Chunks() but belongs to no size, and MaxSlices stays at 5.
    const std::vector<std::size_t> sizes{1, 0, 2, 0, 0, 1, 0};
    for (std::size_t s = 0; s < ChunksData::kSizes; ++s) {
        EXPECT_EQ(data.ChunksBySize()[s].size(), sizes[s]) << s << " platforms";
    }
    // Chunks of equal size keep the order of the theme, so the second one in this group is the
    // theme's fourth.
    EXPECT_EQ(data.ChunksBySize()[2][1], theme.chunks[3]);
    EXPECT_EQ(data.MaxSlices(), 5);
    EXPECT_TRUE(lines.Contains("\"Stones\"")) << "the load names its theme";
    Frame();
    // Counting platforms means making a copy of each chunk; after a frame none of those copies may
    // be left in the world.
    EXPECT_EQ(engine::Find("two"), nullptr) << "the copies read are removed";
}

TEST_F(LevelEditorTest, ARandomStackGetsPlatformsFromTheStacksAndCleansUp) {
    // A fixed seed makes the random picks the same on each run, though the checks below accept
    // either colour for any piece.
    engine::Random::InitState(3);
    engine::GameObject& holder = engine::CreateGameObject("Container");
    auto& controller = engine::CreateGameObject("Controller").AddComponent<LevelController>();
    controller.container = &holder.transform();
    controller.currentY = 4.0f;
    controller.stacks = {Plank("Red"), Plank("Blue")};
    controller.StartRun(6);
    ASSERT_EQ(holder.transform().childCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const engine::GameObject& made = holder.transform().GetChild(i)->gameObject();
        EXPECT_TRUE(made.name() == "Red" || made.name() == "Blue") << made.name();
        // The plank templates make bare objects, so the Platform component must have been added by
        // the controller. All six pieces sit at its currentY of 4, which does not advance from one
        // to the next.
        EXPECT_NE(made.GetComponent<Platform>(), nullptr);
        EXPECT_EQ(made.transform().localPosition(), glm::vec3(0.0f, 4.0f, 0.0f));
    }
    controller.clean();
    Frame();
    EXPECT_EQ(holder.transform().childCount(), 0u);
}

}  // namespace
