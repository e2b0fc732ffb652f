/*
 * Checks which message the save notice picks and when it comes on screen. The table test calls the
 * static TermFor and needs no scene. The fixture builds a holder with a pill and a label under it,
 * and the play test reports a problem to StoreHealth and waits for the notice to react. Reports
 * are kept by store label outside the fixture, so the label is forgotten both before and after
 * each test.
 */
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "game/ui/SaveNotice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/store/StoreHealth.h"
#include "platform/localization/Localize.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

using engine::StoreHealth;
using engine::StoreProblem;

// A label of our own, so the notices of the game's real stores never mix in.
constexpr std::string_view kStore = "Notice test store";

struct WorstCase {
    bool notSaving, startedAfresh, recovered, restored;
    std::optional<std::string_view> term;
};

// Nothing being kept now outranks what was lost, which outranks what came back.
TEST(SaveNoticeTerms, TheWorstOfTheSessionsProblemsIsTheOneShown) {
    // Rows set lower-ranked flags beside the winner: with startedAfresh, recovered and restored
    // all true, the lost message must beat the other two.
    const WorstCase cases[] = {
        {false, false, false, false, std::nullopt},
        {false, false, false, true, "Saved progress was restored from a backup"},
        {false, false, true, true, "Saved progress was damaged; some of it is back"},
        {false, true, true, true, "Saved progress was damaged and is lost"},
        {true, false, false, true, "Progress can't be saved right now"},
        {true, true, true, true, "Progress can't be saved right now"},
    };
    for (const WorstCase& c : cases) {
        EXPECT_EQ(SaveNotice::TermFor(c.notSaving, c.startedAfresh, c.recovered, c.restored),
                  c.term);
    }
}

class SaveNoticeTest : public testsupport::EngineFixture {
  protected:
    SaveNoticeTest() {
        StoreHealth::ForgetForTests(kStore);
        engine::GameObject& holder = engine::CreateGameObject("SaveNotice");
        pill = &engine::CreateGameObject("Pill", &holder);
        engine::GameObject& text = engine::CreateGameObject("Text", pill);
        label = &text.AddComponent<localization::Localize>();
        notice = &holder.AddComponent<SaveNotice>();
        notice->content = pill;
        notice->label = label;
        // The notice sits on the holder, not on the pill, so hiding the pill leaves the notice
        // running and able to show it again.
        pill->SetActive(false);
    }
    ~SaveNoticeTest() override { StoreHealth::ForgetForTests(kStore); }

    engine::GameObject* pill = nullptr;
    localization::Localize* label = nullptr;
    SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, HiddenWhileAllIsWellAndShownOnceAStoreStopsSavingDuringPlay) {
    Frame();
    EXPECT_FALSE(pill->activeSelf());
    StoreHealth::Report(kStore, StoreProblem::NotSaving, "the test's disk is full");
    // A disk can fill during a run: the menu looks again within its interval.
    Frames(static_cast<int>(SaveNotice::kCheckInterval * 60.0f) + 2);
    // The wait was the interval at 60 frames a second plus two spare frames; an interval of 2 s
    // would make 122.
    EXPECT_TRUE(pill->activeSelf());
    EXPECT_EQ(label->term(), "Progress can't be saved right now");
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
