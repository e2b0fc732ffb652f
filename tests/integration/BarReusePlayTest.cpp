#include <algorithm>
#include <cstddef>
#include <set>

#include <gtest/gtest.h>

#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Level::Platform;

class BarReusePlayTest : public GameSceneFixture {};

// Far enough up, the tower stops making bars and places the lowest ones again; the character
// keeps finding the next bar, the tower stays ahead of it, and every level has one bar.
TEST_F(BarReusePlayTest, AClimbPastTheFirstBarsPlacesThemAgain) {
    constexpr int kLandings = 50;
    StartRun();
    const int ahead = manager().endlessLevelNumber;
    ASSERT_GT(ahead, 0);
    std::size_t largestContainer = 0;
    for (int i = 0; i < kLandings; ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i + 1);
        ASSERT_TRUE(LandNextBar());
        EXPECT_GE(static_cast<int>(chunks().order.size()) - static_cast<int>(chunks().landHeight),
                  ahead);
        largestContainer = std::max(largestContainer, chunks().chunksContainer->childCount());
    }
    EXPECT_LT(largestContainer, chunks().order.size()) << "some bars were placed again";

    std::set<int> levels;
    for (const Platform* bar : chunks().Platforms()) {
        EXPECT_TRUE(levels.insert(bar->idx).second) << "level " << bar->idx << " twice";
        std::size_t pickups = 0;
        const engine::Transform& t = bar->transform();
        for (std::size_t c = 0; c < t.childCount(); ++c) {
            pickups +=
                t.GetChild(c)->gameObject().GetComponent<Gameplay::CurrencyObject>() != nullptr
                    ? 1u
                    : 0u;
        }
        EXPECT_LE(pickups, 1u) << "level " << bar->idx;
    }
    EXPECT_EQ(*levels.rbegin(), static_cast<int>(chunks().order.size()));
    // The perfect streak flashes what it holds: only bars the character has landed on.
    for (const engine::Ref<Platform>& member : player().Platforms) {
        if (member) {
            EXPECT_LE(member->idx, static_cast<int>(chunks().landHeight));
        }
    }
    EXPECT_TRUE(manager().gameStarted);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
