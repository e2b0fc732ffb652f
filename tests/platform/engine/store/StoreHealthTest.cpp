/*
 * Checks how StoreHealth passes store problems on to the player: the line reaches standard error
 * even with the game's log off, and a repeated NotSaving from one store is told once while other
 * events are told each time. Notices outlive a single test, so the fixture works under two store
 * names of its own and forgets them before and after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/StoreHealth.h"
#include "tests/platform/engine/store/StandardErrorCapture.h"

namespace engine {
namespace {

constexpr std::string_view kStore = "Test store";
constexpr std::string_view kOtherStore = "Other test store";

class StoreHealthTest : public ::testing::Test {
  protected:
    void SetUp() override { Forget(); }
    void TearDown() override {
        Forget();
        // One test switches the log off for the whole process, so it is switched on again here
        // even when that test fails.
        Log::SetEnabled(true);
    }
    // Only this test's stores: other tests' stores are theirs.
    static std::vector<StoreNotice> Ours() {
        std::vector<StoreNotice> ours = StoreHealth::Notices();
        std::erase_if(
            ours, [](const StoreNotice& n) { return n.store != kStore && n.store != kOtherStore; });
        return ours;
    }
    static void Forget() {
        StoreHealth::ForgetForTests(kStore);
        StoreHealth::ForgetForTests(kOtherStore);
    }
};

// Release builds switch the game's log off; what the player must know still reaches them.
TEST_F(StoreHealthTest, ThePlayerIsToldOnStandardErrorEvenWithTheLogOff) {
    Log::SetEnabled(false);
    testsupport::StandardErrorCapture stderrLines;
    // This line must not appear: the count of one below then belongs to Report alone.
    Log::Error("a line of the game's log");
    EXPECT_TRUE(StoreHealth::Report(kStore, StoreProblem::RestoredFromBackup, "restored it"));
    EXPECT_EQ(stderrLines.LineCount(), 1u) << stderrLines.Text();
    EXPECT_NE(stderrLines.Text().find("restored it"), std::string::npos);
}

TEST_F(StoreHealthTest, AStoreThatCannotSaveSaysSoOncePerSessionAndEveryOtherEventIsTold) {
    LogCapture capture;
    const struct {
        std::string_view store;
        StoreProblem problem;
        bool told;
    } events[] = {
        {kStore, StoreProblem::NotSaving, true},
        {kStore, StoreProblem::NotSaving, false},
        {kOtherStore, StoreProblem::NotSaving, true},
        {kStore, StoreProblem::RestoredFromBackup, true},
        {kStore, StoreProblem::RestoredFromBackup, true},
        {kStore, StoreProblem::NotSaving, false},
    };
    for (const auto& event : events) {
        EXPECT_EQ(StoreHealth::Report(event.store, event.problem, "line"), event.told);
    }
    // Of six events, the second and the last repeat NotSaving for the same store and are refused,
    // which leaves four. Forgetting that store then removes three of them.
    EXPECT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(Ours().size(), 4u);
    EXPECT_TRUE(StoreHealth::Has(StoreProblem::NotSaving));
    EXPECT_FALSE(StoreHealth::Has(StoreProblem::StartedAfresh));
    StoreHealth::ForgetForTests(kStore);
    ASSERT_EQ(Ours().size(), 1u);
    EXPECT_EQ(Ours()[0].store, kOtherStore);
}

}  // namespace
}  // namespace engine
