#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedAssetFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// Where a bar comes to rest after a full swing, in degrees.
constexpr float kRestAngle = 180.0f;
// Error of an angle read back from a bar's rotation, in degrees: far below the gaps the cases
// leave around the lenience.
constexpr float kAngleReadError = 2e-4f;

// Who sets the lenience the player judges a landing by at the start of a run.
enum class Lenience {
    RunDefault,  // the run controller as the code makes it
    RunAsset,    // the run controller with the fixture's run.json
    NoRun,       // no run controller: the player keeps its own
};

const char* Describe(Lenience lenience) {
    switch (lenience) {
        case Lenience::RunDefault:
            return "the run controller's default";
        case Lenience::RunAsset:
            return "the run controller with the fixture's run.json";
        case Lenience::NoRun:
            return "no run controller";
    }
    return "?";
}

class PerfectLenienceTest : public testsupport::EngineFixture {
  protected:
    PerfectLenienceTest() { audio::Audio::Reset(); }
    ~PerfectLenienceTest() override { audio::Audio::Reset(); }

    Player& MakePlayer(Lenience lenience) {
        if (lenience != Lenience::NoRun) {
            GameManager& manager =
                engine::CreateGameObject("GameManager").AddComponent<GameManager>();
            if (lenience == Lenience::RunAsset) {
                const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
                manager.LoadDesignerValues("run.json");
            }
        }
        Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
        player.PerfectJumpSequences = {{3, 1, {}, {}}, {5, 3, {}, {}}};
        player.StartGame();
        return player;
    }

    Level::Platform& MakeBar(float angle) {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, static_cast<float>(++bars), 0.0f});
        bar.transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        auto& platform = bar.AddComponent<Level::Platform>();
        platform.idx = bars;
        return platform;
    }

    int bars = 0;
};

// A landing is perfect when its bar rests within the lenience of the previous one; just past
// it the streak breaks and the landing starts a new one. The shipped game judges by the run
// controller's precision (0.025 degrees), copied at every run start over the player's own.
TEST_F(PerfectLenienceTest, ALandingJustInsideTheLenienceIsPerfectAndJustOutsideBreaksTheStreak) {
    struct Case {
        Lenience lenience;
        float offset;  // degrees between the second bar's rest and the first's
        bool perfect;
    };
    const Case cases[] = {
        {Lenience::RunDefault, 0.0f, true},
        {Lenience::RunDefault, 0.024f, true},
        {Lenience::RunDefault, -0.024f, true},
        {Lenience::RunDefault, 0.026f, false},
        {Lenience::RunDefault, -0.026f, false},
        {Lenience::RunDefault, 0.1f, false},
        // The fixture's precision is 0.04.
        {Lenience::RunAsset, 0.039f, true},
        {Lenience::RunAsset, -0.041f, false},
        // Without a run controller the player's own 0.48 holds.
        {Lenience::NoRun, 0.47f, true},
        {Lenience::NoRun, -0.49f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << Describe(c.lenience) << ", off by " << c.offset << " degrees");
        Player& player = MakePlayer(c.lenience);
        ASSERT_TRUE(player.HandlePerfectJump(MakeBar(kRestAngle))) << "the streak starts";
        Level::Platform& second = MakeBar(kRestAngle + c.offset);
        ASSERT_NEAR(second.transform().localEulerAngles().y, kRestAngle + c.offset,
                    kAngleReadError);

        EXPECT_EQ(player.HandlePerfectJump(second), c.perfect);
        EXPECT_EQ(player.perfectJumpCount, c.perfect ? 1 : 0);
        EXPECT_EQ(player.PerfectJumpTotal, c.perfect ? 2 : 1)
            << "a broken streak starts again with this landing";
        EXPECT_EQ(player.Platforms.size(), c.perfect ? 2U : 1U);

        // The next case starts from an empty scene, with no run controller unless it makes one.
        engine::Destroy(player.gameObject());
        if (GameManager::instance) {
            engine::Destroy(GameManager::instance->gameObject());
        }
        Frame();
        ASSERT_FALSE(GameManager::instance);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
