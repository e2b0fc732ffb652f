/*
 * Tests how a menu screen derives its transition lengths from its animation lists, plays those
 * lists when it opens and closes, refuses input while it moves, and filters the lists by name. The
 * table tests build one screen per row, fill its lists and flags, and then run a frame, in which
 * the screen works out what the test reads next. Recording animators write to one shared list of
 * plays, so a test empties that list before the call whose plays it wants to see. One test uses
 * real animators and notes the frame in which each starts. Time is stepped by hand in frames,
 * which is why waits can be checked to the exact frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationActivator.h"
#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowMultiAnimator.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Animation::KestrowAnimation;
using Kestrow::Framework::Animation::KestrowAnimationActivator;
using Kestrow::Framework::Animation::KestrowAnimationHandler;
using Kestrow::Framework::Animation::KestrowAnimationWrapper;
using Kestrow::Framework::Animation::KestrowMultiAnimator;

// Times are in seconds. The delay runs before the duration and the two add up, so {"late", 0.5F,
// 0.8F} occupies 1.3 s of a transition. Leaving the delay out of the braces means no delay.
struct AnimationTiming {
    const char* label;
    float duration;
    float startDelay = 0.0F;
};

class MenuScreenBaseTest : public MenuFixture {
  protected:
    // The label becomes the object's name, the label of its recorded plays and its animationId, so
    // a play can be matched to a table row. The animator is only created under the screen's object
    // here; the caller still has to put it into inAnimations or outAnimations for the screen to
    // count and play it.
    RecordingAnimator& AddAnimator(MenuScreenBase& screen, const AnimationTiming& timing) {
        engine::GameObject& object =
            engine::CreateGameObject(timing.label, screen.menuScreen.get());
        auto& animator = object.AddComponent<RecordingAnimator>(plays, timing.label,
                                                                timing.duration, timing.startDelay);
        animator.animationId = timing.label;
        return animator;
    }

    // An activator on its own object, driving a multi-animator whose template animator has
    // the given timing.
    KestrowAnimationActivator& AddActivator(MenuScreenBase& screen, const AnimationTiming& timing) {
        // Unlike the activator's own object below, the template's object is not placed under the
        // screen.
        engine::GameObject& holder =
            engine::CreateGameObject(std::string(timing.label) + " template");
        auto& templateAnimator = holder.AddComponent<RecordingAnimator>(
            plays, timing.label, timing.duration, timing.startDelay);
        auto& multi = holder.AddComponent<KestrowMultiAnimator>();
        // The screen can reach the template's timing only by a chain: the activator's
        // multiAnimations entry leads to this multi-animator, and this field leads on to the
        // template. Both links have to be in place before the frame that computes the lengths.
        multi.animator = &templateAnimator;
        engine::GameObject& object =
            engine::CreateGameObject(timing.label, screen.menuScreen.get());
        auto& activator = object.AddComponent<KestrowAnimationActivator>();
        activator.multiAnimations.emplace_back(multi);
        return activator;
    }

    // Handed to each recording animator when it is made, so plays from different animators land
    // here in the order they happen.
    std::vector<Play> plays;
};

TEST_F(MenuScreenBaseTest, TransitionLengthsComeFromTheLongestAnimation) {
    struct Case {
        const char* label;
        std::vector<AnimationTiming> in;
        std::vector<AnimationTiming> out;
        bool hasDifferentMoveOut;
        bool removeDelays;
        float expectedIn;
        float expectedOut;
    };
    // An entry's length is its duration plus its delay, and the in length is the largest of these:
    // max(0.5 + 0.8, 1.0) = 1.3. The out length is never below the in length: an out entry of 0.25
    // against 1.0 leaves 1.0, while 2.0 + 0.5 against 0.5 gives 2.5. Removing delays does not
    // shorten it either, so that row expects 1.3 and not 1.0.
    const std::vector<Case> cases = {
        {"closing backwards takes as long as opening",
         {{"short", 0.5F}, {"long", 1.0F}},
         {},
         false,
         false,
         1.0F,
         1.0F},
        {"start delays count",
         {{"late", 0.5F, 0.8F}, {"long", 1.0F}},
         {},
         false,
         false,
         1.3F,
         1.3F},
        {"without delays the close is still never shorter than the open",
         {{"late", 0.5F, 0.8F}, {"long", 1.0F}},
         {},
         false,
         true,
         1.3F,
         1.3F},
        {"a shorter out list keeps the in length",
         {{"long", 1.0F}},
         {{"quick", 0.25F}},
         true,
         false,
         1.0F,
         1.0F},
        {"a longer out list counts with its delays",
         {{"short", 0.5F}},
         {{"slow", 2.0F, 0.5F}},
         true,
         false,
         0.5F,
         2.5F},
        {"no animations", {}, {}, false, false, 0.0F, 0.0F},
    };
    for (const Case& c : cases) {
        TestScreen& screen = CreateScreen(c.label);
        for (const AnimationTiming& timing : c.in) {
            screen.inAnimations.emplace_back(AddAnimator(screen, timing));
        }
        for (const AnimationTiming& timing : c.out) {
            screen.outAnimations.emplace_back(AddAnimator(screen, timing));
        }
        screen.hasDifferentMoveOut = c.hasDifferentMoveOut;
        screen.removeDelays = c.removeDelays;
        // The lengths are computed during this frame, so the lists and both flags have to be
        // complete before it.
        Frame();
        EXPECT_FLOAT_EQ(screen.screenTransitionInDuration, c.expectedIn) << c.label;
        EXPECT_FLOAT_EQ(screen.screenTransitionOutDuration, c.expectedOut) << c.label;
    }
}

TEST_F(MenuScreenBaseTest, AnActivatorAddsItsTemplatesTimingToTheEntryBeforeIt) {
    // In the first row the template joins the animator before it: 0.5 + 0.1 + 0.25 = 0.85. In the
    // last row the activator has nothing before it and counts 0.35, and the animator behind it
    // starts a new count of 0.2. The longest is then 0.35; a plain sum would give 0.55.
    struct Case {
        const char* label;
        bool animatorFirst;
        float animatorDuration;
        float expected;
    };
    // The activator's template: 0.25 s after a delay of 0.1 s.
    const Case cases[] = {
        {"after an animator", true, 0.5F, 0.85F},
        {"alone", false, 0.0F, 0.35F},
        {"an animator after it starts a new count", false, 0.2F, 0.35F},
    };
    for (const Case& c : cases) {
        TestScreen& screen = CreateScreen(c.label);
        if (c.animatorFirst) {
            screen.inAnimations.emplace_back(AddAnimator(screen, {"before", c.animatorDuration}));
        }
        screen.inAnimations.emplace_back(AddActivator(screen, {"activator", 0.25F, 0.1F}));
        // A duration of zero marks the row without any plain animator, so nothing is added after
        // the activator there.
        if (!c.animatorFirst && c.animatorDuration > 0.0F) {
            screen.inAnimations.emplace_back(AddAnimator(screen, {"after", c.animatorDuration}));
        }
        Frame();
        EXPECT_FLOAT_EQ(screen.screenTransitionInDuration, c.expected) << c.label;
    }
}

TEST_F(MenuScreenBaseTest, TransitionsPlayTheAnimationsSoThatTheyEndTogether) {
    struct Case {
        const char* label;
        std::vector<AnimationTiming> in;
        bool hasDifferentMoveOut;
        bool removeDelays;
        std::vector<Play> closing;
    };
    // To end together, each entry is played backwards after the longest length less its own. With
    // late at 0.5 + 0.5 = 1.0 and early at 0.4, late starts at once and early after 0.6. Removing
    // delays gives up the common end and starts them all at once, and a separate out list plays
    // forwards in place of the in list.
    const std::vector<Case> cases = {
        {"the longest backwards at once, the shorter after the difference",
         {{"long", 1.0F}, {"short", 0.5F}},
         false,
         false,
         {{"long", "backwards after", 0.0F}, {"short", "backwards after", 0.5F}}},
        {"delays count in the difference",
         {{"late", 0.5F, 0.5F}, {"early", 0.4F}},
         false,
         false,
         {{"late", "backwards after", 0.0F}, {"early", "backwards after", 0.6F}}},
        {"removing delays plays every one backwards at once",
         {{"late", 0.5F, 0.5F}, {"early", 0.4F}},
         false,
         true,
         {{"late", "backwards without delay"}, {"early", "backwards without delay"}}},
        {"a separate out list plays forwards", {{"in", 1.0F}}, true, false, {{"out", "forward"}}},
    };
    for (const Case& c : cases) {
        TestScreen& screen = CreateScreen(c.label);
        for (const AnimationTiming& timing : c.in) {
            screen.inAnimations.emplace_back(AddAnimator(screen, timing));
        }
        if (c.hasDifferentMoveOut) {
            screen.outAnimations.emplace_back(AddAnimator(screen, {"out", 0.3F}));
        }
        screen.hasDifferentMoveOut = c.hasDifferentMoveOut;
        screen.removeDelays = c.removeDelays;
        Frame();

        // Only the plays caused by OpenMenu may be in the list when it is compared.
        plays.clear();
        screen.OpenMenu();
        std::vector<Play> opening;
        // Opening is expected to play the in list forwards in list order in every row, including
        // the one that removes delays.
        for (const AnimationTiming& timing : c.in) {
            opening.push_back({timing.label, "forward"});
        }
        EXPECT_EQ(plays, opening) << c.label;
        // Three seconds outlast the longest transition in the table, 1.0 s, so the close begins
        // from a screen that has finished opening.
        Seconds(3.0F);

        plays.clear();
        screen.CloseMenu();
        // Has to stop the test on a mismatch, because the loop below uses the size of plays to
        // index the expected list.
        ASSERT_EQ(plays.size(), c.closing.size()) << c.label;
        for (std::size_t i = 0; i < plays.size(); ++i) {
            EXPECT_EQ(plays[i].label, c.closing[i].label) << c.label;
            EXPECT_EQ(plays[i].kind, c.closing[i].kind) << c.label;
            // The delay comes from subtracting floats, such as 1.0 - 0.4, so it is compared with a
            // tolerance.
            EXPECT_NEAR(plays[i].delay, c.closing[i].delay, 1e-5F) << c.label;
        }
        Seconds(3.0F);
    }
}

TEST_F(MenuScreenBaseTest, ClosingWithRealAnimatorsStartsTheShortOneWhenTheLongOneHasAsLongLeft) {
    engine::CreateGameObject("Animation handler").AddComponent<KestrowAnimationHandler>();
    TestScreen& screen = CreateScreen("screen");
    // This test closes the screen without ever opening it, so the object is activated by hand.
    screen.menuScreen->SetActive(true);
    // A startedAt of -1 means the animator never started, and that value fails the checks at the
    // end.
    struct Watched {
        const char* label;
        float duration;
        int startedAt = -1;
    };
    Watched watched[] = {{"long", 1.0F}, {"short", 0.5F}};
    // The listeners hold a reference to this counter and so store its value at the moment an
    // animator starts. It is still 0 during CloseMenu, which makes 0 mean "at once".
    int frame = 0;
    // The listener keeps a reference to w, so the loop has to bind to the array elements
    // themselves. A copy would end with each pass and take the recorded frame with it.
    for (Watched& w : watched) {
        KestrowAnimationWrapper wrapper;
        wrapper.animationType = Kestrow::Framework::Animation::AnimationType::Scale;
        wrapper.scale = glm::vec3(2.0F);
        wrapper.duration = w.duration;
        engine::GameObject& object = engine::CreateGameObject(w.label, screen.menuScreen.get());
        auto& animator = object.AddComponent<KestrowAnimator>(wrapper);
        animator.animationWrapper.OnStarted.AddListener([&w, &frame] { w.startedAt = frame; });
        screen.inAnimations.emplace_back(animator);
    }
    Frame();
    // The start of the short animator is derived from this length, 1.0 - 0.5 = 0.5 s, so the frame
    // checks below mean nothing unless it holds.
    ASSERT_FLOAT_EQ(screen.screenTransitionOutDuration, 1.0F);

    screen.CloseMenu();
    // The counter is raised before the frame runs, so a start inside the first frame is recorded
    // as 1. One second is the whole close, which leaves time for the short animator to start
    // halfway.
    for (frame = 1; frame <= kFramesPerSecond; ++frame) {
        Frame();
    }
    EXPECT_EQ(watched[0].startedAt, 0) << "the long one at once";
    // Half a second, give or take a frame of the animator's own step counting.
    const int halfSecond = kFramesPerSecond / 2;
    EXPECT_GE(watched[1].startedAt, halfSecond - 1) << "the short one after 0.5 s";
    EXPECT_LE(watched[1].startedAt, halfSecond + 1) << "the short one after 0.5 s";
}

TEST_F(MenuScreenBaseTest, AMovingScreenTakesNoInput) {
    enum class Op { Open, OpenWithDelay, Close, CloseWithDelay };
    // Frames are counted from the call under test, and frame 0 is the state right after it, before
    // any time has passed. The checkpoints of a row must be in rising order, because the loop
    // advances by the difference to the one before.
    struct Checkpoint {
        int frame;
        bool shown;
        bool interactive;
        bool animating;
    };
    // The shared delay is MenuScreenManager::moveDelay, set just before the call and read after
    // the last checkpoint. In the rows with delay its 0.25 s is used twice: 15 frames of waiting,
    // then 15 frames of moving, which ends at frame 30 although the screen's own length is 0.5 s.
    // Afterwards it holds the screen's own length in every row.
    struct Case {
        const char* label;
        Op op;
        float sharedDelayBefore;
        float sharedDelayAfter;
        std::vector<Checkpoint> checkpoints;
    };
    // The screen moves for 0.5 s (30 frames) each way.
    const std::vector<Case> cases = {
        {"opening shows the screen at once and ignores the shared delay",
         Op::Open,
         2.0F,
         0.5F,
         {{0, true, false, true}, {29, true, false, true}, {30, true, true, false}}},
        {"opening with delay first waits the shared delay, then moves for as long again",
         Op::OpenWithDelay,
         0.25F,
         0.5F,
         {{0, false, false, false},
          {14, false, false, false},
          {15, true, false, true},
          {29, true, false, true},
          {30, true, true, false}}},
        {"closing stops input at once and hides the screen at the end",
         Op::Close,
         2.0F,
         0.5F,
         {{0, true, false, true}, {29, true, false, true}, {30, false, false, false}}},
        {"closing with delay waits the shared delay before moving",
         Op::CloseWithDelay,
         0.25F,
         0.5F,
         {{0, true, false, false},
          {14, true, false, false},
          {15, true, false, true},
          {29, true, false, true},
          {30, false, false, false}}},
    };
    for (const Case& c : cases) {
        TestScreen& screen = CreateScreen(c.label);
        int opened = 0;
        int closed = 0;
        screen.menuOpened.AddListener([&opened] { ++opened; });
        screen.menuClosed.AddListener([&closed] { ++closed; });
        Frame();
        // The screen has no animations, so its starting frame derives lengths of zero. Values
        // written before that frame would be lost.
        screen.screenTransitionInDuration = 0.5F;
        screen.screenTransitionOutDuration = 0.5F;
        const bool closing = c.op == Op::Close || c.op == Op::CloseWithDelay;
        // A close needs a screen that is fully open. One second is more than the 0.5 s opening,
        // and the assertion confirms that input is on before the close is expected to stop it.
        if (closing) {
            screen.OpenMenu();
            Seconds(1.0F);
            ASSERT_TRUE(Interactive(screen)) << c.label;
        }
        // The preparing OpenMenu has raised menuOpened once already. It has also written
        // moveDelay, so both values are set here, after the preparation.
        opened = 0;
        MenuScreenManager::moveDelay = c.sharedDelayBefore;

        switch (c.op) {
            case Op::Open:
                screen.OpenMenu();
                break;
            case Op::OpenWithDelay:
                screen.OpenMenuWithDelay();
                break;
            case Op::Close:
                screen.CloseMenu();
                break;
            case Op::CloseWithDelay:
                screen.CloseMenuWithDelay();
                break;
        }
        // Both events are raised inside the call itself, before any frame runs, even when the
        // movement has to wait for the shared delay.
        EXPECT_EQ(opened, closing ? 0 : 1) << c.label;
        EXPECT_EQ(closed, closing ? 1 : 0) << c.label;
        int frame = 0;
        for (const Checkpoint& point : c.checkpoints) {
            Frames(point.frame - frame);
            frame = point.frame;
            EXPECT_EQ(Shown(screen), point.shown) << c.label << " at frame " << frame;
            EXPECT_EQ(Interactive(screen), point.interactive) << c.label << " at frame " << frame;
            EXPECT_EQ(screen.isAnimating, point.animating) << c.label << " at frame " << frame;
        }
        EXPECT_FLOAT_EQ(MenuScreenManager::moveDelay, c.sharedDelayAfter) << c.label;
        // The hidden screen takes no input, yet its canvas group is already switched back on.
        if (closing) {
            EXPECT_TRUE(screen.canvasGroup->interactable()) << c.label << ": ready to open again";
        }
        // The listeners refer to opened and closed, which end with this pass, so the screen is
        // removed before the next row begins.
        engine::Destroy(screen.gameObject());
        Frame();
    }
}

TEST_F(MenuScreenBaseTest, ANameFilterKeepsTheMatchingAnimatorsOfTheListedObjects) {
    struct Case {
        const char* label;
        const char* inName;
        const char* outName;
        bool hasDifferentMoveOut;
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const std::vector<Case> cases = {
        {"the id contains the filter, whatever the case",
         "MENUIN",
         "",
         false,
         {"MenuIn", "title menuIn"},
         {"Out"}},
        {"no filter keeps the lists", "", "", false, {"MenuIn"}, {"Out"}},
        {"the out filter applies only to a separate out list",
         "",
         "out",
         false,
         {"MenuIn"},
         {"Out"}},
        {"a separate out list is filtered too", "", "out", true, {"MenuIn"}, {"Out", "outro"}},
    };
    for (const Case& c : cases) {
        TestScreen& screen = CreateScreen(c.label);
        engine::GameObject& holder = engine::CreateGameObject("holder", screen.menuScreen.get());
        // Several animators share one object, so a single list entry can grow into several when
        // the filter searches that object.
        for (const char* id : {"MenuIn", "title menuIn", "Out", "outro"}) {
            holder.AddComponent<RecordingAnimator>(plays, id, 0.1F).animationId = id;
        }
        auto& notAnAnimator = holder.AddComponent<KestrowAnimationActivator>();
        auto animators = holder.GetComponents<KestrowAnimator>();
        // The components come in the order they were added, so index 0 is "MenuIn" and index 2 is
        // "Out".
        screen.inAnimations = {engine::Ref<KestrowAnimation>(animators[0])};
        screen.outAnimations = {engine::Ref<KestrowAnimation>(animators[2])};
        // With a filter the list names just the activator. The expected animators can then come
        // only from a search of the object it sits on, not from what the list held before. MENUIN
        // finds both "MenuIn" and "title menuIn" this way.
        if (c.inName[0] != '\0') {
            screen.inAnimations = {engine::Ref<KestrowAnimation>(notAnAnimator)};
        }
        if (c.hasDifferentMoveOut) {
            screen.outAnimations = {engine::Ref<KestrowAnimation>(notAnAnimator)};
        }
        screen.inAnimationName = c.inName;
        screen.outAnimationName = c.outName;
        screen.hasDifferentMoveOut = c.hasDifferentMoveOut;
        Frame();

        const auto ids = [](const MenuScreenBase::Animations& list) {
            std::vector<std::string> found;
            for (const engine::Ref<KestrowAnimation>& entry : list) {
                const auto* animator = dynamic_cast<const KestrowAnimator*>(entry.get());
                // An entry that is no animator gets a text of its own, so a list the filter left
                // untouched shows up as a mismatch.
                found.push_back(animator != nullptr ? animator->animationId : "not an animator");
            }
            return found;
        };
        EXPECT_EQ(ids(screen.inAnimations), c.in) << c.label;
        EXPECT_EQ(ids(screen.outAnimations), c.out) << c.label;
    }
}

}  // namespace
}  // namespace menutest
