// An endless tower grows by placing again the bars far below the character: the placed bar
// must behave as a new one would, and the tower's places must still answer by level.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/CurrencyObject.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/RigidbodyConstraints.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "tests/game/level/TowerFixture.h"

namespace {

using Kestrow::Pelloran::Level::Platform;
using Kestrow::Pelloran::Level::PlatformValues;

// Levels below the last landing past which a bar at rest may be placed again.
constexpr int kReuseDepth = 40;
// Tall enough to leave bars to spare: with the character on level 60, those at levels 2 to 19 are
// more than 40 below and may be placed again.
constexpr int kTower = 60;

class BarReuseTest : public leveltest::TowerFixture {
  protected:
    // The height is set after InitValues and before StartGame, so it is the one the run starts
    // with. The step lets the new tower settle before a test touches it.
    void BuildEndless(int platforms) {
        spawner->InitValues();
        spawner->levelNumber = platforms;
        spawner->StartGame();
        Steps(1);
    }

    // Every bar at rest, the character standing on `level`.
    void RestAllAndLandOn(int level) {
        // Puts the bars at rest without playing out their swings, since depth alone does not free
        // a bar.
        for (Platform* bar : spawner->Platforms()) {
            bar->MoveToFinalPosition();
        }
        // Stands in for a real landing: no character is created, and the depth of a bar is judged
        // from this value.
        spawner->landHeight = static_cast<float>(level);
    }

    // The last entry is the highest place, whether its bar is new or placed again. Gives null for
    // an empty tower or an emptied place, so a test can assert on it before use.
    Platform* Newest() const {
        const auto& tower = spawner->currentPlatforms;
        return tower.empty() || !tower.back() ? nullptr : tower.back()->GetComponent<Platform>();
    }
};

// The flag tells whether the next AddPlatform should move the bar of level 2 to the top or create
// another one.
struct DepthCase {
    const char* name;
    int landedLevel;
    bool reused;
};

TEST_F(BarReuseTest, OnlyABarAtRestFarEnoughBelowIsPlacedAgain) {
    // The first bar that may be placed again is the third (level 2); the first two stay.
    const DepthCase cases[] = {
        {"just within reach of the view", 2 + kReuseDepth, false},
        {"one level further", 3 + kReuseDepth, true},
        {"far above", kTower, true},
    };
    // The first two cases sit on either side of the limit: from level 42 the bar at level 2 is
    // exactly 40 below and stays, from level 43 it is 41 below and is taken.
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildEndless(kTower);
        RestAllAndLandOn(c.landedLevel);
        // Taken before AddPlatform, so that before[2] still names the bar of level 2 after it has
        // moved.
        const std::vector<Platform*> before = spawner->Platforms();
        spawner->AddPlatform();
        EXPECT_EQ(spawner->order.size(), static_cast<std::size_t>(kTower) + 1);
        // The tower's order grows by one either way, but the container gains a child only when a
        // bar is created: 60 children after a reuse, 61 otherwise.
        EXPECT_EQ(spawner->chunksContainer->childCount(),
                  static_cast<std::size_t>(kTower) + (c.reused ? 0 : 1));
        Platform* newest = Newest();
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest == before[2], c.reused);
        // idx counts from one while places count from zero, so the bar in place 60 has idx 61.
        EXPECT_EQ(newest->idx, kTower + 1);
        // A bar that moves leaves its old entry empty instead of erasing it; erasing would shift
        // the entries above and break the lookup by level.
        EXPECT_EQ(!spawner->currentPlatforms[2], c.reused);
        EXPECT_TRUE(spawner->isLastPlatform(kTower + 1));
        EXPECT_FALSE(spawner->isLastPlatform(kTower));
        EXPECT_EQ(newest->transform().GetSiblingIndex(),
                  spawner->chunksContainer->childCount() - 1);
        // The old tower must be gone before the next case builds its own, or the child counts
        // would include both.
        spawner->removeOldRun();
        Steps(1);
    }
}

TEST_F(BarReuseTest, APlacedBarIsANewBarAtTheTop) {
    BuildEndless(kTower);
    Platform* bottom = spawner->Platforms()[2];
    // Flashing leaves extra state on the bar, which the new placement has to clear along with the
    // rest state.
    bottom->Flash();
    Steps(2);
    RestAllAndLandOn(kTower);
    // A pickup the spawner left on the bar goes with its old place; anything else on it stays.
    engine::GameObject& pickup = engine::CreateGameObject("Pickup", &bottom->gameObject());
    pickup.AddComponent<Kestrow::Pelloran::Gameplay::CurrencyObject>();
    // This field is what sets the pickup apart from the marker below, which is also a child of the
    // bar but must stay.
    bottom->pickup = &pickup;
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    const engine::Ref<engine::GameObject> pickupRef(&pickup);
    engine::CreateGameObject("Marker", &bottom->gameObject());
    // Read before AddPlatform, which uses this height for the bar it places and then moves on to
    // the next.
    const float nextY = spawner->currentPlatformY;

    spawner->AddPlatform();
    ASSERT_EQ(Newest(), bottom);
    EXPECT_FALSE(bottom->IsDestinationReached());
    EXPECT_FALSE(bottom->sleeping());
    EXPECT_TRUE(bottom->canMove);
    EXPECT_FALSE(bottom->IsSwinging());
    EXPECT_EQ(bottom->timer, 0.0f);
    EXPECT_EQ(bottom->transform().localPosition().y, nextY);
    // A swing starts a quarter turn from rest at 180 degrees: at 90 for a positive direction, at
    // 270 otherwise.
    EXPECT_NEAR(bottom->CurrentYaw(), bottom->_platformValues.Direction > 0.0f ? 90.0f : 270.0f,
                1e-3f);
    ASSERT_NE(bottom->rb.get(), nullptr);
    EXPECT_EQ(bottom->rb->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(bottom->rb->detectCollisions());
    // The pickup has to be off the bar as soon as it is placed, before the step after which it
    // must be destroyed.
    ASSERT_EQ(bottom->transform().childCount(), 2u);
    EXPECT_NE(bottom->meshRenderer.get(), nullptr);
    EXPECT_EQ(bottom->transform().GetChild(1)->gameObject().name(), "Marker");
    Steps(1);
    EXPECT_FALSE(pickupRef) << "the pickup is destroyed";
}

TEST_F(BarReuseTest, PlacesAnswerByLevelOnceBarsArePlacedAgain) {
    BuildEndless(kTower);
    RestAllAndLandOn(kTower);
    for (int i = 0; i < 5; ++i) {
        spawner->AddPlatform();
    }
    // Still 60 children after five additions proves that each one moved an old bar, which the
    // checks below rely on.
    ASSERT_EQ(spawner->chunksContainer->childCount(), static_cast<std::size_t>(kTower));
    for (int i = 0; i < 5; ++i) {
        const auto place = static_cast<std::size_t>(kTower + i);
        const Platform* placed = spawner->currentPlatforms[place]->GetComponent<Platform>();
        // Reduced to its sign, the form in which the spawner's lookups answer.
        const int direction = placed->_platformValues.Direction > 0.0f ? 1 : -1;
        SCOPED_TRACE(place);
        EXPECT_EQ(placed->idx, kTower + i + 1);
        EXPECT_EQ(spawner->getPlatformDirection(kTower + i), direction);
        // Makes this place the current one, so the lookup without an argument must agree with the
        // lookup by level.
        spawner->currentPlatformsCount = kTower + i;
        EXPECT_EQ(spawner->getCurrentPlatformDirection(), direction);
    }
    // The tower's bounds still hang from the second bar, which is never placed again.
    const engine::Bounds bounds = spawner->calculateContainerBoundsEndless();
    EXPECT_EQ(bounds.min().y, spawner->Platforms()[1]->transform().position().y);
}

// The state the old bar is left in before it is recycled; each flag stands for one call made on
// it.
struct RecycleCase {
    const char* name;
    bool flashed;
    bool gameOver;
    bool frozen;
};

// A bar placed again swings, step by step, exactly as a new bar given the same timing.
TEST_F(BarReuseTest, APlacedBarSwingsAsANewOne) {
    const RecycleCase cases[] = {
        {"at rest", false, false, false},
        {"flashed", true, false, false},
        {"after the end of a run", false, true, false},
        {"frozen", false, false, true},
    };
    const PlatformValues timing = Timing(90.0f, 1.0f, 0.5f);
    for (const RecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old bar first completes a swing with another speed, direction and third timing
        // value, so anything left over from it would show up as a difference from the new bar.
        Platform& old = MakePlatform(Timing(180.0f, -1.0f, 0.0f));
        Steps(24);
        ASSERT_TRUE(old.IsDestinationReached());
        if (c.flashed) {
            old.Flash();
        }
        if (c.gameOver) {
            old.GameOver();
        }
        if (c.frozen) {
            // The test never unfreezes the bar, so recycling and initializing it must do so, or it
            // would not keep pace with the new one.
            old.SetFrozen(true);
        }
        Steps(2);
        // Recycle comes before initialize, which gives the bar its new timing. The new bar is made
        // with no step in between, so both start their swings together.
        old.Recycle();
        old.initialize(timing, 0.0f);
        Platform& fresh = MakePlatform(timing);
        for (int step = 0; step < 48; ++step) {
            Steps(1);
            // Compared without tolerance: the same timing over the same steps must give exactly
            // the same angle.
            ASSERT_EQ(old.CurrentYaw(), fresh.CurrentYaw()) << "step " << step;
            ASSERT_EQ(old.IsDestinationReached(), fresh.IsDestinationReached()) << "step " << step;
        }
        // Guards against a false pass in which both bars agree only because neither gets to the
        // end.
        EXPECT_TRUE(old.IsDestinationReached());
        engine::Destroy(old.gameObject());
        engine::Destroy(fresh.gameObject());
        Steps(1);
    }
}

// The stretch a search by height gives holds every bar of those levels, in a tower whose
// bottom bars have been placed again at its top (leaving empty places), and little else.
TEST_F(BarReuseTest, BarsBetweenHoldsEveryBarOfTheLevelsAskedForAndFewMore) {
    // Six additions empty places 2 to 7, so the case from 3 to 7 searches a stretch whose bars
    // have all left.
    constexpr int kPlacedAgain = 6;
    BuildEndless(kTower);
    RestAllAndLandOn(kTower);
    for (int i = 0; i < kPlacedAgain; ++i) {
        spawner->AddPlatform();
    }
    const auto& tower = spawner->currentPlatforms;
    ASSERT_FALSE(tower[2]) << "the third bar was placed again";
    struct Case {
        const char* what;
        float lowest;
        float highest;
    };
    const float top = tower.back()->transform().position().y;
    const Case cases[] = {
        {"around the character", 30.2f, 33.8f},
        {"one level exactly", 20.0f, 20.0f},
        {"the kept bottom bars", -10.0f, 2.5f},
        {"where bars left", 3.0f, 7.0f},
        {"the bars placed again", top - 3.0f, top},
        {"above the tower", top + 2.0f, top + 9.0f},
        {"everything", -1e9f, 1e9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bars = spawner->BarsBetween(c.lowest, c.highest);
        // The result is a view into currentPlatforms, not a copy, so it must lie within that
        // storage. An empty view may point elsewhere and is accepted.
        ASSERT_TRUE(bars.empty() || (bars.data() >= tower.data() &&
                                     bars.data() + bars.size() <= tower.data() + tower.size()));
        // The distance between the pointers gives the place at which the view begins.
        const std::size_t first =
            bars.empty() ? 0 : static_cast<std::size_t>(bars.data() - tower.data());
        std::size_t wanted = 0;
        // Looks at the whole tower one entry at a time and so finds the right answer without
        // relying on the search.
        for (std::size_t entry = 0; entry < tower.size(); ++entry) {
            if (!tower[entry]) {
                continue;
            }
            const float y = tower[entry]->transform().position().y;
            // Both ends count as inside, so a range from 20 to 20 still asks for a bar standing at
            // exactly 20.
            if (y < c.lowest || y > c.highest) {
                continue;
            }
            ++wanted;
            EXPECT_TRUE(entry >= first && entry < first + bars.size())
                << "the bar at " << y << " is left out";
        }
        // A level either side at most, besides the places bars left.
        const std::size_t left = static_cast<std::size_t>(
            std::count_if(bars.begin(), bars.end(), [](const auto& bar) { return !bar; }));
        // Empty places are not held against the search. If one bar is wanted, up to three may be
        // returned.
        EXPECT_LE(bars.size() - left, wanted + 2);
    }
}

// With a picture, the end of a run draws the places the bars left as they rested.
TEST_F(BarReuseTest, TheWholeTowerIsDrawnAtTheEndOfARun) {
    engine::render::RenderWorld::Install(engine(), nullptr);
    BuildEndless(kTower);
    RestAllAndLandOn(kTower);
    // Kept as a copy, because the mesh moves with its bar when AddPlatform takes it to the top.
    const glm::vec3 rested = spawner->Platforms()[2]->meshRenderer->transform().position();
    spawner->AddPlatform();
    spawner->AddPlatform();
    // Counted after the two bars have moved, so that any further children are the pictures
    // GameOver adds for places 2 and 3.
    const std::size_t children = spawner->gameObject().transform().childCount();
    spawner->GameOver();
    const engine::Transform& holder = spawner->gameObject().transform();
    ASSERT_EQ(holder.childCount(), children + 2);
    // Children count from zero, so this index is the first one added: the picture for the lowest
    // emptied place.
    const engine::Transform* picture = holder.GetChild(children);
    ASSERT_NE(picture->gameObject().GetComponent<engine::render::MeshRenderer>(), nullptr);
    EXPECT_EQ(picture->position(), rested);
    spawner->GameOver();
    EXPECT_EQ(holder.childCount(), children + 2) << "each place is drawn once";
    spawner->removeOldRun();
    Steps(1);
    // Clearing the run must take the pictures away too, or they would pile up from one run to the
    // next. The bars hang under chunksContainer and do not enter this count.
    EXPECT_EQ(holder.childCount(), children);
}

}  // namespace
