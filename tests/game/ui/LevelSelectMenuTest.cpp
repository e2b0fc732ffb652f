/*
 * Drives the level select and checks its paging, what it shows for the current page, and how it
 * opens, closes and makes way for a level. A test usually brings the screen to rest on a page with
 * OpenOn, acts through the screen's own methods or the scroll's velocity, then runs frames and
 * reads the state. SettledPage finds the page where the strip comes to rest, so paging tests need
 * not know how long a glide takes. Timed steps are counted in frames, 60 to the second.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"
#include "tests/game/ui/ScreensFixture.h"

namespace screenstest {
namespace {

class LevelSelectMenuTest : public ScreensFixture {
  protected:
    LevelSelectMenuTest() {
        BuildLevelSelect();
        Frame();
    }

    // Opens the screen on `page` and lets it settle there.
    void OpenOn(int page) {
        select->OpenMenu();
        // Speed left over from an earlier glide would carry the strip off the page it is about to
        // be placed on.
        scroll->StopMovement();
        PlaceStrip(page);
        Frames(30);
    }

    // Frames until the pages rest on a breakpoint (at most `limit` frames); the page reached.
    std::optional<int> SettledPage(int limit = 600) {
        // Runs a frame before it first looks, or a strip that has not yet set off would count as
        // settled where it started. Position alone is not enough either: a fling can be within
        // half a unit of a breakpoint while it passes, so the speed must have dropped too. When
        // the limit runs out the result is empty, which equals no page and fails the comparison.
        for (int frame = 0; frame < limit; ++frame) {
            Frame();
            for (int page = 0; page < kPageCount; ++page) {
                if (std::abs(StripX() - Breakpoint(page)) < 0.5f &&
                    std::abs(scroll->velocity().x) < 1.0f) {
                    return page;
                }
            }
        }
        return std::nullopt;
    }

    bool ArrowShown(const engine::Ref<engine::GameObject>& arrow) const {
        return arrow->activeSelf();
    }
};

TEST_F(LevelSelectMenuTest, ArrowsAskForTheNeighbouringPageOnlyWhereThereIsOne) {
    struct Case {
        int page;
        bool left;
        int target;
    };
    // A target of -1 means that no page is asked for, and the strip stays where it is: right from
    // page 2 heads for 3, right from page 3 for nothing.
    const Case cases[] = {
        {0, true, -1},  // the first page has no page to its left
        {1, true, 0},  {3, true, 2},   {0, false, 1},
        {2, false, 3}, {3, false, -1},  // nor the last one to its right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left ? "left" : "right") + " from page " +
                     std::to_string(c.page));
        OpenOn(c.page);
        ASSERT_EQ(select->nearest, c.page);
        ASSERT_EQ(select->fixedTarget, -1);
        if (c.left) {
            select->ScrollLeft();
        } else {
            select->ScrollRight();
        }
        EXPECT_EQ(select->fixedTarget, c.target);
        EXPECT_EQ(SettledPage(), c.target == -1 ? c.page : c.target);
        EXPECT_EQ(select->fixedTarget, -1) << "cleared once the page is reached";
    }
}

TEST_F(LevelSelectMenuTest, APageAskedForIsReachedWhereverAFlingWouldHaveSnapped) {
    // A fling from page 1 that glides past the middle towards page 2 before it slows enough
    // to snap.
    const glm::vec2 fling{-2000.0f, 0.0f};
    struct Case {
        const char* name;
        int asked;  // -1: the fling alone
        int reached;
    };
    for (const Case c : {Case{"fling alone", -1, 2}, Case{"left arrow during the fling", 0, 0},
                         Case{"a dot tapped during the fling", 3, 3}}) {
        SCOPED_TRACE(c.name);
        OpenOn(1);
        scroll->SetVelocity(fling);
        // Lets the fling get under way, so that the request comes in the middle of it. After one
        // frame the strip is still nearest to page 1, which is why the left arrow means page 0.
        Frame();
        if (c.asked == 0) {
            select->ScrollLeft();
        } else if (c.asked > 0) {
            select->Goto(c.asked);
        }
        EXPECT_EQ(SettledPage(), c.reached);
        EXPECT_EQ(select->nearest, c.reached);
        EXPECT_EQ(select->levelTitle->term(), kCategories[c.reached].name)
            << "the page reached is the one shown";
        EXPECT_EQ(themes->getTheme(), c.reached) << "in its category's theme";
    }
}

TEST_F(LevelSelectMenuTest, APageWithoutABreakpointIsNeverHeadedFor) {
    OpenOn(2);
    // One id past the last page, 3, and one below the first.
    for (const int id : {7, -4}) {
        SCOPED_TRACE(id);
        select->Goto(id);
        EXPECT_EQ(SettledPage(), 2);
        EXPECT_EQ(select->fixedTarget, -1);
        EXPECT_EQ(select->levelTitle->term(), kCategories[2].name);
    }
    select->OnSectionChange(9);
    EXPECT_EQ(select->levelTitle->term(), kCategories[2].name) << "no such category: ignored";
}

TEST_F(LevelSelectMenuTest, TheCurrentPageShowsItsTitleCountAndBrightDot) {
    // One of this category's two levels, hence "1/2" below.
    Complete(1, 0);
    OpenOn(1);
    EXPECT_EQ(select->levelTitle->term(), "High Speed");
    EXPECT_EQ(select->levelCounter->text(), "1/2");
    EXPECT_EQ(themes->getTheme(), 1);
    for (int d = 0; d < kPageCount; ++d) {
        SCOPED_TRACE(d);
        EXPECT_FLOAT_EQ(
            select->PaginationDots[static_cast<std::size_t>(d)]->color().a,
            d == 1 ? UI::LevelSelectMenu::kCurrentDotAlpha : UI::LevelSelectMenu::kOtherDotAlpha);
    }
}

TEST_F(LevelSelectMenuTest, AFullyCompletedCategorysDotShowsTheCompletePicture) {
    Complete(0, 0);  // a category begun is not complete
    Complete(1, 0);
    Complete(1, 1);
    // One completion is enough for category 3 but not for category 0, so the picture must follow
    // each category's own number of levels.
    Complete(3, 0);
    const bool complete[kPageCount] = {false, true, false, true};
    OpenOn(0);
    for (int d = 0; d < kPageCount; ++d) {
        SCOPED_TRACE(d);
        const glm::vec4 shown = select->PaginationDots[static_cast<std::size_t>(d)]->color();
        const glm::vec4 picture = complete[d] ? kCompleteDot : kIncompleteDot;
        // Compares the colour without its alpha, which tells the current page's dot from the
        // others.
        EXPECT_EQ(glm::vec3(shown), glm::vec3(picture));
    }
}

TEST_F(LevelSelectMenuTest, ArrowsAppearWhereThereIsAPageToGoTo) {
    struct Case {
        int page;
        bool left;
        bool right;
    };
    select->OpenMenu();
    // The order makes each arrow both come and go: the right one is hidden on page 3 and back on
    // page 2, the left one appears on page 1 and is gone again on page 0.
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{3, true, false},
                         Case{2, true, true}, Case{0, false, true}}) {
        SCOPED_TRACE(c.page);
        PlaceStrip(c.page);
        // Arrows change only after kArrowSeconds; the wait is rounded up to whole frames, with
        // four to spare.
        Frames(static_cast<int>(std::ceil(kArrowSeconds * 60.0f)) + 4);
        EXPECT_EQ(ArrowShown(select->leftArrow), c.left);
        EXPECT_EQ(ArrowShown(select->rightArrow), c.right);
        EXPECT_FALSE(select->isInvokingLeft);
        EXPECT_FALSE(select->isInvokingRight);
    }
}

TEST_F(LevelSelectMenuTest, OpeningShowsTheScreenAtTheMenusClockWithItsArrowsHidden) {
    // A clock already at 1 would not show whether opening sets it.
    engine::Time::SetTimeScale(0.5f);
    audio::Audio::Recording()->Clear();
    select->OpenMenu();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(select->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "menus run at normal speed";
    EXPECT_EQ(audio::Audio::Recording()->CountOf("menuSwoosh"), 1U);
    EXPECT_FALSE(select->leftArrow->activeSelf());
    EXPECT_FALSE(select->rightArrow->activeSelf());
}

TEST_F(LevelSelectMenuTest, ClosingHidesTheScreenOnceItsAnimationsHavePlayedOutInRealTime) {
    OpenOn(0);
    engine::LogCapture capture;
    select->CloseMenu();
    EXPECT_EQ(select->count, 1);
    EXPECT_EQ(capture.Count("Started animations backwards, delay:0.4 timeMod:",
                            engine::LogLevel::Warning),
              1U);
    EXPECT_FALSE(select->canvasGroup->interactable()) << "no taps while it goes";
    // A slowed level's clock must not stretch the close.
    engine::Time::SetTimeScale(0.5f);
    const float closing = kScreenSlideSeconds + UI::LevelSelectMenu::kCloseGraceSeconds;
    // Brackets the moment of hiding: two frames before it the screen must still be there, and four
    // frames later, about two past it, gone. A close of 0.5 s would be looked at after 28 and 32
    // frames. Timed by the halved game clock it would take twice as long and fail the second look.
    const int before = static_cast<int>(std::floor(closing * 60.0f)) - 2;
    Frames(before);
    EXPECT_TRUE(screen->activeSelf());
    Frames(4);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(select->canvasGroup->interactable());
}

TEST_F(LevelSelectMenuTest, ReopeningWhileItClosesKeepsTheScreen) {
    OpenOn(0);
    select->CloseMenu();
    Frames(10);
    select->OpenMenu();
    // Two seconds, enough for the hide from the first CloseMenu to strike if reopening had not
    // called it off.
    Frames(120);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(select->canvasGroup->interactable());
}

TEST_F(LevelSelectMenuTest, LevelStartAndExitSwapTheScreenForTheInLevelPieces) {
    OpenOn(2);
    select->OnLevelStart();
    EXPECT_TRUE(inLevel->activeSelf());
    Frames(60);
    EXPECT_FALSE(screen->activeSelf());

    // Another theme during the level, so that the return to theme 2 is the work of OnLevelExit and
    // not a leftover.
    themes->setTheme(3);
    select->OnLevelExit();
    EXPECT_FALSE(inLevel->activeSelf());
    EXPECT_TRUE(screen->activeSelf());
    Frames(30);
    EXPECT_EQ(select->nearest, 2) << "back on the page the level came from";
    EXPECT_EQ(themes->getTheme(), 2);
}

TEST_F(LevelSelectMenuTest, MenuCloseTimeIsTheLongestAnimationWithItsDelay) {
    KestrowAnimator& slow = select->content->AddComponent<KestrowAnimator>(
        KestrowAnimationWrapper::FadeIn(0.6f, 0.25f));
    // Start delay and length add up, 0.25 + 0.6 = 0.85 s, and the longest sum in the list counts,
    // so this one must outlast the animations already there.
    select->animations.emplace_back(&slow);
    OpenOn(0);
    EXPECT_FLOAT_EQ(select->MenuCloseTime(), 0.85f);
}

}  // namespace
}  // namespace screenstest
