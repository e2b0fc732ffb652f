/*
 * Plays preset levels from start to end and checks the traces a run leaves: the controller's flags
 * and mode, its time scale, the currency paid, the completion record, the analytics reports and
 * the fireworks. The tests share the fixture's level manager, run controller, spawner and builder.
 * A typical one selects and starts a level with StartLevel, ends it with runCompleted or GameOver,
 * then reads public fields, events it has subscribed to, or the reported lines. Listeners have to
 * be in place before the run ends, because the payment is announced as an event.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/level/GameMode.h"
#include "game/level/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/support/EventCounter.h"

namespace {

using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::NotifyEvent;
using Kestrow::Pelloran::Gameplay::GameManager;
using Kestrow::Pelloran::Gameplay::GameMode;
using leveltest::Progression;
using leveltest::Progressions;

namespace Names = Kestrow::Framework::Events::EventNames;
namespace Markers = Kestrow::Framework::Events::EventMarkers;

// The run controller's side of preset levels: starting one through the level manager,
// the mode's clock from the level settings, and what the end of a level reports and pays.
class LevelRunTest : public leveltest::LevelWorld {
  protected:
    // Records every "UpdateCurrency" as (amount, marker).
    struct Payouts {
        // Kept in order of arrival, so comparing the whole vector also catches one payment too
        // many.
        std::vector<std::pair<int, int>> heard;
        EventSubscription subscription;
        // A missing amount is recorded as -1 and a missing marker as 0, so an incomplete event
        // still adds an entry and spoils the comparison instead of vanishing.
        void Hear(const void* /*sender*/, const GameEventArgs& args) {
            heard.emplace_back(args.GetInt(0).value_or(-1), args.GetInt(1).value_or(0));
        }
    };

    // Selects the level in the level manager before handing the same category and level to the run
    // controller, so both sides agree on what is being played. Both indices count from zero, while
    // the reports count levels from one: StartLevel(1, 2) is reported as "Fireball", "3".
    void StartLevel(int c, int l) {
        levels->ActiveCategoryID = c;
        levels->ActiveLevelID = l;
        manager->GameStartLevel(Category(c), LevelOf(c, l));
    }

    // A test that expects a payment calls this before it completes a level. The currency object is
    // borrowed from the first theme, so the builder needs at least one theme with at least one
    // stack object.
    void EnableCurrency() {
        manager->currencyEnabled = true;
        manager->currencyObject = builder->themes.front().stackObjects.front();
    }
};

TEST_F(LevelRunTest, ATileStartsItsLevelThroughTheLevelManager) {
    StartLevel(1, 1);
    EXPECT_TRUE(manager->gameStarted);
    EXPECT_EQ(manager->gameMode, GameMode::Fireball);
    EXPECT_EQ(levels->ActiveLevelData.get(), &LevelOf(1, 1));
    EXPECT_EQ(spawner->levelData, nullptr) << "built and handed back";
    EXPECT_EQ(spawner->Platforms().size(), LevelOf(1, 1).platforms.size());
    // The test sets no theme itself, so the 2 has to come from starting a level of category 1.
    EXPECT_EQ(builder->getTheme(), 2);
}

TEST_F(LevelRunTest, WithoutALevelManagerATileStartsNothing) {
    engine::Destroy(levels->gameObject());
    // The frame lets the destruction take effect, and the assertion after it makes sure the
    // instance is really gone. Otherwise the start below would be an ordinary one.
    Frame();
    ASSERT_FALSE(Kestrow::Pelloran::Level::LevelManager::instance);
    manager->GameStartLevel(Category(0), LevelOf(0, 0));
    EXPECT_FALSE(manager->gameStarted);
}

TEST_F(LevelRunTest, ARestartPlaysTheSelectedLevelAgain) {
    StartLevel(0, 1);
    manager->GameOver(true);
    // Overwrites the mode on purpose: the SlowMotion expected below can then only come from the
    // restart, not be left over from the first run.
    manager->gameMode = GameMode::Standard;
    manager->GameStartLevel();
    EXPECT_EQ(manager->gameMode, GameMode::SlowMotion);
    EXPECT_EQ(spawner->Platforms().size(), LevelOf(0, 1).platforms.size());
    // The level at index 1 is reported as "2", and the restart adds a second "Start" for the same
    // level.
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", "Slow Motion", "2"},
                                                        {"Fail", "Slow Motion", "2"},
                                                        {"Start", "Slow Motion", "2"}}));
}

// The modes' clocks come from the level settings (0.25 and 2 here); without a level manager
// the run controller's own values (0.5 and 1.5) stand in.
TEST_F(LevelRunTest, TheModesClocksComeFromTheLevelSettings) {
    struct Case {
        GameMode mode;
        float withSettings;
        float without;
    };
    // Only SlowMotion and HighSpeed differ between the two columns; the other modes run at 1 with
    // or without settings.
    const std::vector<Case> cases{{GameMode::Standard, 1.0f, 1.0f},
                                  {GameMode::SlowMotion, 0.25f, 0.5f},
                                  {GameMode::HighSpeed, 2.0f, 1.5f},
                                  {GameMode::PerfectJumps, 1.0f, 1.0f},
                                  {GameMode::Fireball, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        manager->gameMode = c.mode;
        EXPECT_FLOAT_EQ(manager->GetTimeScaleMode(), c.withSettings) << static_cast<int>(c.mode);
    }
    // The pass with settings has to come first, since the level manager is not brought back after
    // this.
    engine::Destroy(levels->gameObject());
    Frame();
    for (const Case& c : cases) {
        manager->gameMode = c.mode;
        EXPECT_FLOAT_EQ(manager->GetTimeScaleMode(), c.without) << static_cast<int>(c.mode);
    }
}

TEST_F(LevelRunTest, OnlyTheFirstCompletionOfALevelPaysItsReward) {
    EnableCurrency();
    Payouts payouts;
    // Subscribed before the first attempt, so that its payment is heard. The handler writes into
    // this local object, which also owns the subscription, so the two go out of scope together.
    payouts.subscription = EventSubscription::Subscribe(Names::UpdateCurrency,
                                                        NotifyEvent::Bind<&Payouts::Hear>(payouts));
    const testsupport::EventCounter announced(Names::OnLevelCompleted);
    // The second round completes the same level again and must add nothing to what was heard,
    // although the run itself ends in the same state.
    for (int attempt = 0; attempt < 2; ++attempt) {
        StartLevel(1, 2);
        manager->runCompleted();
        EXPECT_TRUE(manager->clearedGame);
        EXPECT_FALSE(manager->gameStarted);
        Frames(2);
    }
    EXPECT_EQ(
        payouts.heard,
        (std::vector<std::pair<int, int>>{{manager->levelCompleteReward, Markers::RewardCode}}));
    // The completion event fires once for the two attempts, while the progression list below holds
    // a "Complete" for each.
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(levels->GetLevelCompleted(1, 2));
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", "Fireball", "3"},
                                                        {"Complete", "Fireball", "3"},
                                                        {"Start", "Fireball", "3"},
                                                        {"Complete", "Fireball", "3"}}))
        << "a completed level is not reported failed";
}

// What a first completion pays reaches analytics as a reward of its own, so the resource
// events still add up to the balance; a repeat pays nothing and reports nothing.
TEST_F(LevelRunTest, AFirstCompletionReportsWhatItPaid) {
    EnableCurrency();
    for (int attempt = 0; attempt < 2; ++attempt) {
        StartLevel(1, 2);
        manager->runCompleted();
        Frames(2);
    }
    std::vector<std::string> reported;
    for (const std::string& line : analytics::AnalyticsService::ReadBack()) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Keeps resource events other than the starting balance. The defaults given to value()
        // turn an absent field into an empty text or 0 instead of an exception. With a reward of
        // 20, the line kept would read "Source reward LevelComplete 20".
        if (event.value("kind", "") == "resource" && event.value("itemId", "") != "StartCurrency") {
            reported.push_back(event.value("flow", "") + " " + event.value("itemType", "") + " " +
                               event.value("itemId", "") + " " +
                               std::to_string(event.value("amount", 0)));
        }
    }
    EXPECT_EQ(reported, std::vector<std::string>{"Source reward LevelComplete " +
                                                 std::to_string(manager->levelCompleteReward)})
        << "nothing was picked up, so no pickup is reported";
}

// A completed level celebrates with the fireworks template, made as a child of the camera
// that stands at the camera, so what it shows in view stays in view while the camera pulls
// out; a failed level does not, and without a template nothing is made. The copy, once put
// away, is the next celebration's.
TEST_F(LevelRunTest, ACompletedLevelShowsItsFireworksInFrontOfTheCamera) {
    constexpr glm::vec3 kInView{0.0f, 1.0f, 12.0f};
    engine::GameObject& camera = engine::CreateGameObject("Main Camera");
    camera.AddComponent<Kestrow::Pelloran::Gameplay::CameraFollow>();
    Frame();
    // Looks only at the camera's direct children, so a hit also proves the parent. Inactive copies
    // are counted too, which lets the last part tell a reused copy from a second one.
    const auto shows = [&camera] {
        std::vector<engine::GameObject*> found;
        for (const auto& child : camera.children()) {
            if (child->name() == "Fireworks") {
                found.push_back(child.get());
            }
        }
        return found;
    };
    StartLevel(0, 0);
    manager->runCompleted();
    EXPECT_TRUE(shows().empty()) << "no template, no fireworks";

    // The builder puts one child at a fixed offset inside the show, so the test can compare where
    // that child ends up with the same offset seen from the camera.
    manager->fireworks = std::make_shared<const engine::SceneTemplate>(
        "Fireworks", [kInView](engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& show = engine::CreateGameObject("Fireworks", parent);
            engine::CreateGameObject("InView", &show).transform().SetLocalPosition(kInView);
            return show;
        });
    StartLevel(0, 1);
    manager->GameOver(true);
    EXPECT_TRUE(shows().empty()) << "a failed level does not celebrate";

    StartLevel(0, 1);
    manager->runCompleted();
    ASSERT_EQ(shows().size(), 1U);
    engine::GameObject& show = *shows().front();
    EXPECT_EQ(show.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(show.transform().GetChild(0)->position(), camera.transform().TransformPoint(kInView));

    show.SetActive(false);  // as the show's own end puts it away
    Frames(2);
    StartLevel(1, 0);
    manager->runCompleted();
    ASSERT_EQ(shows().size(), 1U);
    // The same address and a count of one together show that the hidden copy was switched on again
    // rather than replaced.
    EXPECT_EQ(shows().front(), &show);
    EXPECT_TRUE(show.activeSelf()) << "the same copy plays again";
}

TEST_F(LevelRunTest, WithoutCurrencyACompletionPaysNothingButStillCounts) {
    Payouts payouts;
    payouts.subscription = EventSubscription::Subscribe(Names::UpdateCurrency,
                                                        NotifyEvent::Bind<&Payouts::Hear>(payouts));
    StartLevel(0, 0);
    manager->runCompleted();
    EXPECT_TRUE(payouts.heard.empty());
    EXPECT_TRUE(levels->GetLevelCompleted(0, 0));
}

TEST_F(LevelRunTest, OnlyAFailedPresetLevelIsReportedFailed) {
    struct Case {
        const char* name;
        bool preset;
        bool instant;
    };
    for (const Case c : {Case{"endless", false, false}, Case{"level, pulled out", true, false},
                         Case{"level, revive refused", true, true}}) {
        SCOPED_TRACE(c.name);
        // Reports pile up over the cases, so each case compares with the count at its own start. A
        // preset level adds two, "Start" and "Fail"; an endless run adds none.
        const std::size_t before = Progressions().size();
        if (c.preset) {
            StartLevel(0, 1);
        } else {
            manager->GameStart();
        }
        manager->GameOver(c.instant);
        const std::vector<Progression> after = Progressions();
        if (c.preset) {
            ASSERT_EQ(after.size(), before + 2);
            EXPECT_EQ(after.back(), (Progression{"Fail", "Slow Motion", "2"}));
        } else {
            EXPECT_EQ(after.size(), before);
        }
        // Drops a reset still waiting from this GameOver, so it cannot run in the middle of the
        // next case.
        manager->CancelInvoke("doReset");
        Frames(2);
    }
}

}  // namespace
