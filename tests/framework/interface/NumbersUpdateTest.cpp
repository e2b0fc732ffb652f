/*
 * Runs a NumbersUpdate ticker frame by frame and checks the texts it writes while it counts to a
 * new number, announces the difference and plays an attention animation around the count.
 * CreateTicker builds the ticker with its two texts, and CreateAnimators with WithAnimators adds
 * the animations. Most tests then run one frame so that the ticker starts, call SetNumber, and
 * advance a chosen number of frames of 1/60 s. SetNumber's second argument says whether the change
 * is a visible one, that is, counted and announced.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/interface/NumberFormat.h"
#include "framework/interface/NumbersUpdate.h"
#include "framework/menu/MenuFront.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

using Animation::KestrowAnimationWrapper;
using Animation::KestrowAnimator;

constexpr const char* kUntouched = "untouched";

// A ticker on a text, with an increase display of its own (inactive, saying kUntouched
// until the ticker writes to it).
class NumbersUpdateTest : public testsupport::EngineFixture {
  protected:
    // The initial text is in place before the first frame, because the ticker takes its starting
    // endNumber from it: "1,500" gives 1500. Each call points text and increase at the new
    // objects, so a test that builds several tickers loses its pointers to the earlier ones.
    NumbersUpdate& CreateTicker(const std::string& initialText) {
        engine::GameObject& object = engine().CreateGameObject("Ticker");
        text = &object.AddComponent<engine::ui::Text>();
        text->SetText(initialText);
        engine::GameObject& increaseObject = engine().CreateGameObject("Increase");
        increase = &increaseObject.AddComponent<engine::ui::Text>();
        increase->SetText(kUntouched);
        increaseObject.SetActive(false);
        NumbersUpdate& ticker = object.AddComponent<NumbersUpdate>();
        ticker.numberIncreaseDisplay = increase;
        return ticker;
    }

    // The start and end animators on an object of their own, with the given lengths.
    engine::GameObject& CreateAnimators(float startSeconds, float endSeconds) {
        engine::GameObject& object = engine().CreateGameObject("Attention");
        startAnimator = &object.AddComponent<KestrowAnimator>(
            KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.5f), startSeconds));
        // Both animators sit on the same object, so the id is what tells them apart; it has to
        // match the names WithAnimators gives the ticker.
        startAnimator->animationId = "CountIn";
        endAnimator = &object.AddComponent<KestrowAnimator>(
            KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.5f), endSeconds));
        endAnimator->animationId = "CountOut";
        return object;
    }

    // Called before the first frame in these tests, since the ticker has looked up both animators
    // by the end of it.
    void WithAnimators(NumbersUpdate& ticker, engine::GameObject& animators) {
        ticker.animationObject = &animators;
        ticker.animationStart = "CountIn";
        ticker.animationEnd = "CountOut";
    }

    // The texts shown over `frames` frames.
    std::vector<std::string> Shown(int frames) {
        // Entry 0 is the text after the first frame, so entry i belongs to frame i + 1.
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            Frame();
            shown.push_back(text->text());
        }
        return shown;
    }

    // Text that is no whole number becomes -1, which lies below all the values expected here and
    // so fails the comparisons.
    static int Number(const std::string& shown) {
        return NumberFormat::ParseInt(shown).value_or(-1);
    }

    // None of these is owned here; they point at components of engine objects and are valid only
    // until those objects are destroyed.
    engine::ui::Text* text = nullptr;
    engine::ui::Text* increase = nullptr;
    KestrowAnimator* startAnimator = nullptr;
    KestrowAnimator* endAnimator = nullptr;
};

TEST_F(NumbersUpdateTest, SettingTheSameValueTwiceDoesNothingTheSecondTime) {
    NumbersUpdate& ticker = CreateTicker("0");
    Frame();
    ticker.SetNumber(150, true);
    // A count takes half a second, 30 frames, so 40 frames leave it finished before the value is
    // set again.
    Shown(40);
    ASSERT_EQ(text->text(), "150");
    ASSERT_EQ(increase->text(), "+150");
    // A repeated announcement would write the same "+150" and go unnoticed, so the text is reset
    // to the marker first.
    increase->SetText(kUntouched);

    ticker.SetNumber(150, true);
    EXPECT_EQ(ticker.timer, 0.0f) << "no new count";
    EXPECT_EQ(increase->text(), kUntouched);
    EXPECT_EQ(Shown(5), std::vector<std::string>(5, "150"));

    ticker.SetNumber(2.5f, false);
    Frame();
    ticker.SetNumber(2.5f, true);
    EXPECT_EQ(increase->text(), kUntouched) << "the same holds for floats";
}

// The value is compared with the number read from the text, group comma included, so 1500 counts
// as already set.
TEST_F(NumbersUpdateTest, ATextShowingTheValueAlreadyIsNotCountedAgain) {
    NumbersUpdate& ticker = CreateTicker("1,500");
    Frame();
    EXPECT_EQ(ticker.endNumber, 1500);
    ticker.SetNumber(1500, true);
    EXPECT_EQ(increase->text(), kUntouched);
    EXPECT_EQ(Shown(3), std::vector<std::string>(3, "1,500"));
}

TEST_F(NumbersUpdateTest, AnInvisibleChangeShowsAtOnceWithoutIncreaseOrAnimation) {
    NumbersUpdate& ticker = CreateTicker("0");
    WithAnimators(ticker, CreateAnimators(0.3f, 0.2f));
    Frame();
    ticker.SetNumber(1234, false);
    Frame();
    EXPECT_EQ(text->text(), "1,234");
    EXPECT_EQ(increase->text(), kUntouched);
    EXPECT_FALSE(increase->gameObject().activeSelf());
    // Three seconds are well past the one-second wait that comes before an attention animation, so
    // one that was wrongly scheduled would have played by now.
    Frames(180);
    EXPECT_EQ(text->text(), "1,234");
    EXPECT_FALSE(ticker.animationStarted);
    EXPECT_FALSE(startAnimator->hasBeenCalled);
    EXPECT_FALSE(endAnimator->hasBeenCalled);
}

TEST_F(NumbersUpdateTest, AChangeAnnouncesItsDifferenceAndCountsThroughOverHalfASecond) {
    struct Case {
        int from;
        int to;
        const char* prefix;
        const char* suffix;
        const char* increase;
        const char* last;
    };
    // The sign's place depends on the direction: a rise puts "+" in front of the prefix, as in
    // "+$1,500", while a fall keeps the minus with the number, after the prefix, as in "$-1,500".
    const Case cases[] = {
        {120, 150, "", "", "+30", "150"},
        {150, 120, "", "", "-30", "120"},
        {1000, 2500, "$", "", "+$1,500", "$2,500"},
        {2500, 1000, "$", "", "$-1,500", "$1,000"},
        {5, 35, "", " coins", "+30 coins", "35 coins"},
    };
    for (const Case& c : cases) {
        NumbersUpdate& ticker = CreateTicker("0");
        ticker.prefix = c.prefix;
        ticker.suffix = c.suffix;
        Frame();
        // The invisible change brings the ticker to the starting value without a count, so the
        // next difference is measured from there and not from 0.
        ticker.SetNumber(c.from, false);
        Frame();
        ticker.SetNumber(c.to, true);
        EXPECT_EQ(increase->text(), c.increase) << c.from << " to " << c.to;
        EXPECT_TRUE(increase->gameObject().activeSelf());

        std::vector<std::string> shown = Shown(45);
        std::set<std::string> distinct(shown.begin(), shown.end());
        // A change of 30 over about 30 frames passes some 30 values; more than 10 is enough to
        // rule out a jump.
        EXPECT_GT(distinct.size(), 10u) << "counts through values between";
        const auto last = std::find(shown.begin(), shown.end(), c.last);
        ASSERT_NE(last, shown.end()) << c.from << " to " << c.to;
        // The index is zero-based, hence the + 1: the final text first seen at index 29 was
        // reached after 30 frames, which is 0.5 s. The bounds below allow a rounding error
        // downwards and two frames upwards.
        const double reached = static_cast<double>(last - shown.begin() + 1) * kFrame;
        EXPECT_GE(reached, 0.5 - 1e-6) << c.from << " to " << c.to;
        EXPECT_LE(reached, 0.5 + 2 * kFrame) << c.from << " to " << c.to;
        EXPECT_EQ(shown.back(), c.last);
        EXPECT_EQ(ticker.interpolationNumber, c.to);
        // The next case creates its own ticker and increase display, so this case's objects go
        // first, and the frame lets their destruction take effect.
        engine::Destroy(ticker.gameObject());
        engine::Destroy(increase->gameObject());
        Frame();
    }
}

TEST_F(NumbersUpdateTest, TheCountPassesMonotonicallyThroughTheMiddle) {
    NumbersUpdate& ticker = CreateTicker("0");
    Frame();
    ticker.SetNumber(120, false);
    Frame();
    ticker.SetNumber(150, true);
    const std::vector<std::string> shown = Shown(15);  // a quarter of a second
    int previous = 120;
    for (const std::string& value : shown) {
        EXPECT_GE(Number(value), previous) << value;
        previous = Number(value);
    }
    // Halfway from 120 to 150 is 135. The count moves by about 1 a frame and the first frame still
    // shows the start, so 15 frames may have made only 14 steps; the tolerance of 2 covers that.
    EXPECT_NEAR(previous, 135, 2);
    EXPECT_EQ(shown.front(), "120") << "the first frame shows the start";
}

// The "500" in the text is only what a new value is compared with. The count and the announced
// difference start from the shown value, which is 0 until a number has been set, so the result is
// "+800" and not "+300".
TEST_F(NumbersUpdateTest, TheFirstChangeCountsUpFromZero) {
    NumbersUpdate& ticker = CreateTicker("500");
    Frame();
    ticker.SetNumber(800, true);
    EXPECT_EQ(increase->text(), "+800") << "the shown value starts at 0";
    const std::vector<std::string> shown = Shown(45);
    EXPECT_EQ(shown.front(), "0");
    // Index 15 is 15 steps after the first frame, half of the count: 800 / 2 = 400. One step is
    // about 27, so the tolerance is roughly one frame.
    EXPECT_NEAR(Number(shown[15]), 400, 30);
    EXPECT_EQ(shown.back(), "800");
}

TEST_F(NumbersUpdateTest, AChangeToTheValueShownMidCountAnnouncesNothing) {
    NumbersUpdate& ticker = CreateTicker("0");
    Frame();
    ticker.SetNumber(100, false);
    Frame();
    ticker.SetNumber(200, true);
    Frames(15);
    // The target is still 200, so setting this value is a real change and not a repeat, but its
    // difference from what is shown is 0 and there is nothing to announce.
    const int shown = ticker.interpolationNumber;
    ASSERT_GT(shown, 100);
    ASSERT_LT(shown, 200);
    increase->SetText(kUntouched);
    ticker.SetNumber(shown, true);
    EXPECT_EQ(increase->text(), kUntouched);
    Frames(40);
    EXPECT_EQ(Number(text->text()), shown);
}

TEST_F(NumbersUpdateTest, FloatsCountAndAnnounceTheDifferenceOfWhatTheyShow) {
    NumbersUpdate& ticker = CreateTicker("0");
    ticker.formatSpecifier = "F2";
    Frame();
    ticker.SetNumber(1.5f, false);
    Frame();
    EXPECT_EQ(text->text(), "1.50");
    EXPECT_TRUE(ticker.floatMode);
    ticker.SetNumber(1.8f, true);
    EXPECT_EQ(increase->text(), "+0.30");
    Frames(15);
    const float halfway = NumberFormat::ParseFloat(text->text()).value_or(0.0f);
    EXPECT_GT(halfway, 1.5f);
    EXPECT_LT(halfway, 1.8f);
    Frames(30);
    EXPECT_EQ(text->text(), "1.80");

    // Under "F2" 1.801 reads "1.80", the same as the text already shown, so the old announcement
    // stays. The next change is measured from that 1.80, and 0.50 - 1.80 gives "-1.30".
    ticker.SetNumber(1.801f, true);
    EXPECT_EQ(increase->text(), "+0.30") << "no visible difference, nothing announced";
    ticker.SetNumber(0.5f, true);
    EXPECT_EQ(increase->text(), "-1.30");
}

TEST_F(NumbersUpdateTest, TextThatIsNoNumberStartsAtZero) {
    // "$12" is here because a currency sign makes a text unreadable as a number, even one that
    // could serve as a prefix.
    const char* const texts[] = {"", "Coins", "$12", "1.5.2"};
    for (const char* initial : texts) {
        NumbersUpdate& ticker = CreateTicker(initial);
        Frame();
        EXPECT_EQ(ticker.currentNumber, 0) << initial;
        EXPECT_EQ(ticker.endNumber, 0) << initial;
        EXPECT_EQ(ticker.currentNumberF, 0.0f) << initial;
        EXPECT_EQ(text->text(), initial) << "an idle ticker leaves its text alone";
        engine::Destroy(ticker.gameObject());
        Frame();
    }
}

TEST_F(NumbersUpdateTest, AnUnknownFormatFallsBackToGroupedDigitsWithOneLine) {
    NumbersUpdate& ticker = CreateTicker("0");
    ticker.formatSpecifier = "C2";
    Frame();
    // The capture begins after the first frame, so the one warning has to come from setting and
    // showing the value. Three frames follow to prove that it is not repeated with each of them.
    engine::LogCapture captured;
    ticker.SetNumber(12345, false);
    Frames(3);
    EXPECT_EQ(text->text(), "12,345");
    EXPECT_EQ(captured.Count("unknown number format 'C2'", engine::LogLevel::Warning), 1u);
}

TEST_F(NumbersUpdateTest, AValueSetWhileInactiveShowsWhenTheTickerIsBack) {
    NumbersUpdate& ticker = CreateTicker("0");
    Frame();
    ticker.gameObject().SetActive(false);
    engine::LogCapture captured;
    // A visible change would normally count for half a second; made while inactive, it is stored
    // and shows in full on the first frame after the return.
    ticker.SetNumber(42, true);
    ticker.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(text->text(), "42");
    EXPECT_FALSE(captured.Contains("refused")) << "no sequence was asked of an inactive ticker";
}

TEST_F(NumbersUpdateTest, AValueSetBeforeTheTickerStartsIsKept) {
    NumbersUpdate& ticker = CreateTicker("7");
    // The ticker has not started yet, so reading the "7" in its text at the start must not
    // overwrite this value.
    ticker.SetNumber(42, false);
    Frame();
    EXPECT_EQ(text->text(), "42");
    EXPECT_EQ(ticker.endNumber, 42);
}

TEST_F(NumbersUpdateTest, AVisibleChangePlaysTheAttentionAnimationAroundTheCount) {
    NumbersUpdate& ticker = CreateTicker("0");
    WithAnimators(ticker, CreateAnimators(0.3f, 0.2f));
    Frame();
    EXPECT_EQ(ticker.animationStartAnim.get(), startAnimator);
    EXPECT_EQ(ticker.animationEndAnim.get(), endAnimator);

    ticker.SetNumber(50, true);
    // 55 frames are 0.92 s, just short of the one-second wait. The next 10 lead to 1.08 s, past
    // the wait but still inside the 0.3 s start animation, so the text has to hold at 0.
    EXPECT_EQ(Shown(55), std::vector<std::string>(55, "0")) << "holds while waiting a second";
    EXPECT_FALSE(startAnimator->hasBeenCalled);
    Frames(10);
    EXPECT_TRUE(startAnimator->hasBeenCalled) << "played after a second";
    EXPECT_TRUE(ticker.animationStarted);
    EXPECT_EQ(text->text(), "0") << "the count waits for the start animation";
    // At 95 frames, 1.58 s, the count that began at about 1.3 s is under way but not over.
    Frames(30);  // the start animation's 0.3 s are over
    EXPECT_NE(text->text(), "0");
    EXPECT_FALSE(endAnimator->hasBeenCalled);
    // Stops on the very frame the end animation is called, so that the checks below see the ticker
    // while that animation is still running.
    for (int frame = 0; frame < 60 && !endAnimator->hasBeenCalled; ++frame) {
        Frame();
    }
    ASSERT_TRUE(endAnimator->hasBeenCalled) << "played once the count is over";
    EXPECT_EQ(text->text(), "50");
    EXPECT_FALSE(increase->gameObject().activeSelf()) << "the increase goes with the end animation";
    EXPECT_TRUE(ticker.animationBusy);
    // The end animation lasts 0.2 s, 12 frames, so after 20 the ticker has to be at rest again.
    Frames(20);
    EXPECT_FALSE(ticker.animationBusy);
    EXPECT_FALSE(ticker.animationStarted);
    EXPECT_EQ(ticker.closeTimer, 0.0f);
}

TEST_F(NumbersUpdateTest, TheOutObjectsEndAnimatorTakesPrecedence) {
    NumbersUpdate& ticker = CreateTicker("0");
    WithAnimators(ticker, CreateAnimators(0.3f, 0.2f));
    engine::GameObject& out = engine().CreateGameObject("Out");
    // Same id and length as the end animator on the attention object, so both would match and only
    // the object they sit on decides.
    KestrowAnimator& other = out.AddComponent<KestrowAnimator>(
        KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.5f), 0.2f));
    other.animationId = "CountOut";
    ticker.animateOutObject = &out;
    Frame();
    EXPECT_EQ(ticker.animationStartAnim.get(), startAnimator);
    EXPECT_EQ(ticker.animationEndAnim.get(), &other);
}

TEST_F(NumbersUpdateTest, TheAttentionAnimationWaitsForTheFrontScreenToStopMoving) {
    engine::GameObject& frontObject = engine().CreateGameObject("Front");
    Menu::MenuFront& front = frontObject.AddComponent<Menu::MenuFront>();
    front.SetEnabled(false);  // only its moving flag matters here
    front.isAnimating = true;
    NumbersUpdate& ticker = CreateTicker("0");
    WithAnimators(ticker, CreateAnimators(0.3f, 0.2f));
    Frame();
    ticker.SetNumber(50, true);
    // Two seconds, twice the usual wait, so it is the moving front screen alone that holds the
    // animation back. Once the flag is cleared two frames are enough, as the wait itself has long
    // passed.
    Frames(120);
    EXPECT_FALSE(startAnimator->hasBeenCalled);
    EXPECT_EQ(text->text(), "0");
    front.isAnimating = false;
    Frames(2);
    EXPECT_TRUE(startAnimator->hasBeenCalled);
    // One second covers the 0.3 s start animation and the 0.5 s count.
    Frames(60);
    EXPECT_EQ(text->text(), "50");
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
