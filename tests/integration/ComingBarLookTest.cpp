#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Level::Platform;

// Drawn, so the look of each bar is chosen. The bar the character faces is found here from
// the character's height alone (the fixture's NextBar), not from the spawner's own choice.
class ComingBarLookTest : public GameSceneFixture {
  protected:
    ComingBarLookTest() {
        engine::render::RenderWorld::Install(engine(), nullptr);
        LoadScene(kSeed);
    }

    // Drawn with the theme's own bar colours rather than the faded ones.
    static bool DrawnInFull(const Platform& bar) {
        const std::shared_ptr<engine::render::Material>& own = bar.meshRenderer->sharedMaterial();
        const std::shared_ptr<engine::render::Material>& theme =
            Themes::ThemeBuilder::instance->getActiveTheme().platformMaterial;
        return own != nullptr && own->GetColor("_Color1") == theme->GetColor("_Color1") &&
               own->GetColor("_Color2") == theme->GetColor("_Color2");
    }

    // Jumps onto the next bar `landings` times, calling `watch` every frame until each
    // landing; answers the landings made before the run ended.
    int Climb(int landings, const std::function<void()>& watch) {
        int landed = 0;
        for (; landed < landings; ++landed) {
            if (!JumpNextBar()) {
                break;
            }
            RunUntil([&] {
                watch();
                return player().canJump();
            });
        }
        return landed;
    }
};

// Through every jump, the rise over a bar still swinging in included, the bar the character
// faces and any bar still coming to rest beneath it are drawn in full, and a bar swinging
// above the faced one is faded.
TEST_F(ComingBarLookTest, TheBarTheCharacterFacesIsNeverFaded) {
    constexpr int kLandings = 50;
    ASSERT_TRUE(Themes::ThemeBuilder::instance);
    ASSERT_TRUE(Themes::ThemeBuilder::instance->getActiveTheme().platformMaterial);
    StartRun();
    int facedFrames = 0;
    int beneathFrames = 0;  // frames with a bar still swinging below the faced one
    int fadedSeen = 0;
    int faults = 0;
    std::string firstFault;
    const auto fault = [&](const std::string& what) {
        if (faults++ == 0) {
            firstFault = what + " at the character's height " +
                         std::to_string(player().transform().position().y);
        }
    };
    const auto watch = [&] {
        const Platform* faced = NextBar();
        if (faced == nullptr) {
            return;
        }
        ++facedFrames;
        if (!faced->meshRenderer->visible() || !DrawnInFull(*faced)) {
            fault("the faced bar " + std::to_string(faced->idx) + " is faded or hidden");
        }
        for (const Platform* bar : chunks().Platforms()) {
            if (bar->IsDestinationReached() || bar->isFireball) {
                continue;
            }
            if (bar->idx < faced->idx) {
                ++beneathFrames;
                if (!DrawnInFull(*bar)) {
                    fault("bar " + std::to_string(bar->idx) + " beneath the character is faded");
                }
            } else if (bar->idx > faced->idx && bar->animating && bar->meshRenderer->visible()) {
                ++fadedSeen;
                if (DrawnInFull(*bar)) {
                    fault("bar " + std::to_string(bar->idx) + " ahead of its turn is in full");
                }
            }
        }
    };
    EXPECT_EQ(Climb(kLandings, watch), kLandings) << "the run ended early";
    EXPECT_EQ(faults, 0) << faults << " frames; first: " << firstFault;
    EXPECT_GT(facedFrames, 0);
    EXPECT_GT(beneathFrames, 0) << "the character rose over a bar still swinging in";
    EXPECT_GT(fadedSeen, 0) << "a bar swung in ahead of its turn";
}

// The hide pass looks only at the bars whose look can change; every frame of a long climb
// (bars placed again at the top among them) each bar must still be drawn as the whole
// tower's rule says: hidden over the ceiling above the character, hidden while it waits
// above the faced bar and faded while it swings there, and otherwise drawn in full.
TEST_F(ComingBarLookTest, EveryBarIsDrawnAsTheCeilingAndItsTurnSayThroughALongClimb) {
    constexpr int kLandings = 70;
    StartRun();
    const std::shared_ptr<engine::render::Material>& theme =
        Themes::ThemeBuilder::instance->getActiveTheme().platformMaterial;
    int faults = 0;
    int hiddenSeen = 0;
    std::string firstFault;
    const auto watch = [&] {
        const Platform* next = chunks().NextBar();
        const float standing = chunks().landHeight + Level::BarGeometry::kLevelHeight;
        const float ceiling = std::max(player().transform().position().y, standing) +
                              chunks().disableRenderingAbovePlayerY;
        for (const Platform* bar : chunks().Platforms()) {
            const engine::render::MeshRenderer& look = *bar->meshRenderer;
            const bool waits = !bar->isFireball && next != nullptr &&
                               !bar->IsDestinationReached() && bar->idx > next->idx;
            const bool early = waits && bar->animating;
            const bool shown = bar->transform().position().y <= ceiling && (!waits || early);
            hiddenSeen += shown ? 0 : 1;
            const bool lookRight =
                look.hasOwnMaterial() || !shown || (look.sharedMaterial() == theme) != early;
            if (look.visible() != shown || !lookRight) {
                if (faults++ == 0) {
                    firstFault = "bar " + std::to_string(bar->idx) +
                                 (shown ? " hidden or faded" : " drawn") +
                                 " with the character at " +
                                 std::to_string(player().transform().position().y);
                }
            }
        }
    };
    EXPECT_EQ(Climb(kLandings, watch), kLandings) << "the run ended early";
    EXPECT_EQ(faults, 0) << faults << " bar-frames; first: " << firstFault;
    EXPECT_GT(hiddenSeen, 0);
    const auto& tower = chunks().currentPlatforms;
    EXPECT_TRUE(std::any_of(tower.begin(), tower.end(), [](const auto& bar) { return !bar; }))
        << "bars far below were placed again at the top";
}

// A death knocks the body off the tower and it falls past the pedestal: the tower it fell from
// stays in the picture through the fall and the pull-out, with the bar that struck it.
TEST_F(ComingBarLookTest, TheTowerStaysDrawnWhileTheKnockedOffCharacterFalls) {
    constexpr int kLandings = 6;
    constexpr int kFramesOfTheFall = 90;  // a second and a half at 60 frames a second
    StartRun();
    for (int landed = 0; landed < kLandings; ++landed) {
        ASSERT_TRUE(LandNextBar()) << "landing " << landed + 1;
    }
    // Nobody taps: the next bar strikes.
    ASSERT_TRUE(RunUntilEvent(Framework::Events::EventNames::OnDeath));
    const float fellFrom = player().transform().position().y;
    int hiddenFrames = 0;
    std::string firstHidden;
    for (int frame = 0; frame < kFramesOfTheFall; ++frame) {
        Frame();
        for (const Platform* bar : chunks().Platforms()) {
            if (bar->IsDestinationReached() && !bar->meshRenderer->visible()) {
                if (hiddenFrames++ == 0) {
                    firstHidden = "bar " + std::to_string(bar->idx) +
                                  " at rest hidden with the body at " +
                                  std::to_string(player().transform().position().y);
                }
            }
        }
    }
    EXPECT_LT(player().transform().position().y, fellFrom) << "the body was meant to fall";
    EXPECT_EQ(hiddenFrames, 0) << firstHidden;
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
