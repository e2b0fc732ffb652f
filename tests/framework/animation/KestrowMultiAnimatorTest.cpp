/*
 * Checks animations that are described once and played on many objects. A multi-animator holds a
 * template animator and makes one description per target on first use, found again by that target,
 * so listeners and later calls reach the same one. An activator plays several multi-animators on
 * its own object, and the two loaders connect them by object name, to an activator or to pointer
 * events. Components that act on being enabled are set up under an inactive holder, which is
 * switched on once their fields are filled in.
 */
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationActivator.h"
#include "framework/animation/KestrowMultiAnimator.h"
#include "framework/animation/LoadAnimationRuntime.h"
#include "framework/animation/LoadAnimationRuntimeEventTrigger.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/PointerEventData.h"
#include "tests/framework/animation/AnimationFixture.h"

namespace Kestrow::Framework::Animation::testing {
namespace {

// Each helper call puts the template and the multi-animator on the same object, so switching that
// object off affects both.
class KestrowMultiAnimatorTest : public AnimationFixture {
  protected:
    // A multi-animator on an object of its own whose template grows things to `scale`.
    KestrowMultiAnimator& MakeMulti(const std::string& name, glm::vec3 scale, float duration) {
        engine::GameObject& object = Object(name);
        KestrowAnimator& templateAnimator = AddAnimator(object, ScaleTo(scale, duration));
        auto& multi = object.AddComponent<KestrowMultiAnimator>();
        multi.animator = &templateAnimator;
        return multi;
    }
};

TEST_F(KestrowMultiAnimatorTest, EveryObjectGetsItsOwnDescriptionFromTheTemplate) {
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    engine::GameObject& first = Object("First");
    engine::GameObject& second = Object("Second");
    second.transform().SetLocalScale(glm::vec3(0.5f));

    multi.Animate(first);
    // A description exists once the object has been animated or asked for, and objectToLerp ties
    // it to that object instead of the template's.
    const auto description = multi.GetAnimation(first);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(multi.GetAnimation(first), description) << "made once, then found";
    EXPECT_EQ(description->objectToLerp.get(), &first);
    Steps(20);
    EXPECT_EQ(first.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(second.transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(multi.gameObject().transform().localScale(), glm::vec3(1.0f))
        << "the template's own object is not animated";

    multi.Animate(second);
    Steps(20);
    EXPECT_EQ(second.transform().localScale(), glm::vec3(2.0f));
    // Two entries for two objects: the repeated lookups of the first added none.
    EXPECT_EQ(multi.animations.size(), 2U);
}

// A value of zero or, for the curve offset, below zero means that the template's is used. In the
// third case -1 gives 0.1 and a duration of 0 gives 0.3, while the delay of 0.5 is kept.
TEST_F(KestrowMultiAnimatorTest, CreateAnimationTakesTheTemplatesValuesWhereNoneIsGiven) {
    struct Case {
        float curveOffset, delay, duration;
        float wantOffset, wantDelay, wantDuration;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f},
        {0.4f, 0.5f, 0.6f, 0.4f, 0.5f, 0.6f},
        {-1.0f, 0.5f, 0.0f, 0.1f, 0.5f, 0.3f},
    };
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(2.0f), 0.3f);
    // This is a reference into the template itself, so the values set here are the ones
    // CreateAnimation falls back on.
    KestrowAnimationWrapper& source = multi.animator->animationWrapper;
    source.curveOffset = 0.1f;
    source.startDelay = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curveOffset);
        // Every case needs a new object, because one that already has a description gets it back
        // and the arguments are ignored.
        engine::GameObject& object = Object("Target");
        const auto made = multi.CreateAnimation(object, c.curveOffset, c.delay, c.duration);
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->curveOffset, c.wantOffset);
        EXPECT_FLOAT_EQ(made->startDelay, c.wantDelay);
        EXPECT_FLOAT_EQ(made->duration, c.wantDuration);
        EXPECT_EQ(made->endScale, glm::vec3(2.0f)) << "its values are computed at once";
        EXPECT_EQ(multi.CreateAnimation(object, 9.0f, 9.0f, 9.0f), made)
            << "an object that has one keeps it";
    }
}

// The button is looked at when Animate is called: with interactable off the call leaves the scale
// at 1, although the template would grow it to 2.
TEST_F(KestrowMultiAnimatorTest, AButtonThatIsNotInteractableIsNotAnimated) {
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        engine::GameObject& object = Object("Play");
        auto& button = object.AddComponent<engine::ui::Button>();
        button.SetInteractable(interactable);

        multi.Animate(object);
        Steps(20);
        EXPECT_EQ(object.transform().localScale(), glm::vec3(interactable ? 2.0f : 1.0f));
    }
}

TEST_F(KestrowMultiAnimatorTest, AnInactiveTemplateWarnsAndPlaysNothing) {
    engine::LogCapture capture;
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    multi.animator->gameObject().SetActive(false);
    engine::GameObject& holder = Object("Holder");
    // The multi-animator beside the template went inactive with it, so a second one on an active
    // object is used. That leaves the template as the only reason for the refusal.
    auto& other = holder.AddComponent<KestrowMultiAnimator>();
    other.animator = multi.animator;
    engine::GameObject& object = Object("Tile");

    other.Animate(object);
    other.AnimateBackwardsWithNewDelay(object, 0.1f);
    Steps(20);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
    // Each refused play logs its own warning, naming the multi-animator's object and the target,
    // so two calls give two.
    EXPECT_EQ(capture.Count("KestrowMultiAnimator 'Holder' could not start the animation for "
                            "'Tile' because animation is inactive.",
                            engine::LogLevel::Warning),
              2U);
}

// Contrasts the two ways to end a play: StopAnimating leaves the object at the scale it had
// reached, while Disable raises OnFinished and puts the object back at rest.
TEST_F(KestrowMultiAnimatorTest, DisableFinishesStopsAndResetsTheObject) {
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(2.0f), 0.5f);
    engine::GameObject& object = Object("Tile");
    // Asking for the description before any play creates it, which makes it possible to hook the
    // listener in time. The object stopped below has a description of its own and does not add to
    // this count.
    const auto description = multi.GetAnimation(object);
    int finished = 0;
    description->OnFinished.AddListener([&] { ++finished; });

    engine::GameObject& stopped = Object("Stopped");
    multi.Animate(stopped);
    Steps(5);
    ASSERT_GT(stopped.transform().localScale().x, 1.05f);
    multi.StopAnimating(stopped);
    const glm::vec3 held = stopped.transform().localScale();
    Steps(5);
    EXPECT_EQ(stopped.transform().localScale(), held) << "stopped where it was";

    multi.Animate(object);
    Steps(5);
    ASSERT_GT(object.transform().localScale().x, 1.05f);
    multi.Disable(object);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
    // Long enough for the 0.5 s animation to have run out, so a sequence left behind by Disable
    // would show up as a second finish.
    Steps(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(KestrowMultiAnimatorTest, AnimateBackwardsCanStartFromTheFirstFrame) {
    KestrowMultiAnimator& multi = MakeMulti("Grow", glm::vec3(3.0f), 0.05f);
    engine::GameObject& object = Object("Tile");
    // The description is made while the tile is still at scale 1, which gives the backwards play
    // its end value.
    multi.GetAnimation(object);

    multi.AnimateBackwards(object, true, false);
    // The tile stood at 1, so a reading above 2.5 with no step run means the call itself moved it
    // to the far end at 3.
    EXPECT_GT(object.transform().localScale().x, 2.5f) << "put at its end, then played back";
    Steps(20);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(KestrowMultiAnimatorTest, ActivatorPlaysEveryMultiAnimatorOnItsObject) {
    KestrowMultiAnimator& grow = MakeMulti("Grow", glm::vec3(2.0f), 0.5f);
    engine::GameObject& turnObject = Object("Turn");
    KestrowAnimationWrapper turnWrapper = Linear(AnimationType::Rotation, 0.5f);
    turnWrapper.rotation = {0.0f, 0.0f, 45.0f};
    auto& turnTemplate = AddAnimator(turnObject, turnWrapper);
    auto& turn = turnObject.AddComponent<KestrowMultiAnimator>();
    turn.animator = &turnTemplate;

    engine::GameObject& tile = Object("Tile");
    auto& activator = tile.AddComponent<KestrowAnimationActivator>();
    activator.multiAnimations = {&grow, &turn};
    // The activator's duration overrides that of both templates. At their own 0.5 s neither
    // animation would be finished after the twenty steps below.
    activator.duration = 0.05f;
    int started = 0;
    int finished = 0;
    activator.OnStarted.AddListener([&] { ++started; });
    activator.OnFinished.AddListener([&] { ++finished; });

    activator.DoAnimate();
    // Asserted before the first entry is used. There is one description per multi-animator in the
    // list, and each reports to the activator's events, hence two starts for one call.
    ASSERT_EQ(activator.tempLerps.size(), 2U);
    EXPECT_FLOAT_EQ(activator.tempLerps[0]->duration, 0.05f);
    EXPECT_EQ(started, 2);
    Steps(20);
    EXPECT_EQ(finished, 2) << "once per description";
    EXPECT_EQ(tile.transform().localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(tile.transform().localEulerAngles().z, 45.0f, 1e-3f);

    activator.DoAnimateBackwardsWithoutDelay();
    Steps(20);
    // Two descriptions over two plays make 4. Hooking them again on the second play would have
    // counted each finish twice and given 6.
    EXPECT_EQ(finished, 4) << "each description is hooked once";
    EXPECT_EQ(tile.transform().localScale(), glm::vec3(1.0f));

    // Two steps leave the animations unfinished, so disabling the tile has to undo a half-grown
    // scale.
    activator.DoAnimate();
    Steps(2);
    tile.SetActive(false);
    EXPECT_EQ(tile.transform().localScale(), glm::vec3(1.0f)) << "disabled, it lets go";
}

// A tile that played backwards ends at scale 1, just like one that never played, so the finish
// count is what tells those two cases apart.
TEST_F(KestrowMultiAnimatorTest, ActivatorPlaysWhenEnabledAsItIsTold) {
    KestrowMultiAnimator& grow = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    struct Case {
        bool forward;
        bool backwards;
        float scale;
    };
    const Case cases[] = {
        {false, false, 1.0f},
        {true, false, 2.0f},
        {false, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward * 2 + c.backwards);
        engine::GameObject& holder = Object("Holder");
        // The activator acts on its two flags when it is enabled, so they are filled in while the
        // holder keeps it inactive.
        holder.SetActive(false);
        engine::GameObject& tile = Object("Tile", &holder);
        auto& activator = tile.AddComponent<KestrowAnimationActivator>();
        activator.multiAnimations = {&grow};
        activator.OnEnabledForward = c.forward;
        activator.OnEnabledBackwards = c.backwards;
        int finished = 0;
        activator.OnFinished.AddListener([&] { ++finished; });

        holder.SetActive(true);
        Steps(20);
        EXPECT_EQ(tile.transform().localScale(), glm::vec3(c.scale));
        EXPECT_EQ(finished, c.forward || c.backwards ? 1 : 0);
        engine::Destroy(holder);
        Frame(kStepFrame);
    }
}

// The names are looked up when the loader is enabled. Found ones go to the activator in the order
// of the list, and a name without a multi-animator is skipped with a warning, so three names give
// two entries.
TEST_F(KestrowMultiAnimatorTest, LoadAnimationRuntimeBindsMultiAnimatorsByName) {
    engine::LogCapture capture;
    KestrowMultiAnimator& grow = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    KestrowMultiAnimator& shrink = MakeMulti("Shrink", glm::vec3(0.5f), 0.05f);
    engine::GameObject& holder = Object("Holder");
    holder.SetActive(false);
    engine::GameObject& tile = Object("Tile", &holder);
    auto& activator = tile.AddComponent<KestrowAnimationActivator>();
    auto& loader = tile.AddComponent<LoadAnimationRuntime>();
    loader.activator = &activator;
    loader.objectNames = {"Shrink", "Nowhere", "Grow"};

    holder.SetActive(true);
    ASSERT_EQ(activator.multiAnimations.size(), 2U);
    EXPECT_EQ(activator.multiAnimations[0].get(), &shrink);
    EXPECT_EQ(activator.multiAnimations[1].get(), &grow);
    EXPECT_EQ(capture.Count("no multi-animator on 'Nowhere'", engine::LogLevel::Warning), 1U);

    activator.DoAnimate();
    Steps(2);
    // Only the loader is disabled, not the tile. The animations stop where they are and the scale
    // is held, whereas disabling the activator's object puts it back at rest.
    loader.SetEnabled(false);
    const glm::vec3 held = tile.transform().localScale();
    Steps(20);
    EXPECT_EQ(tile.transform().localScale(), held) << "disabled, the loader stops them";
}

TEST_F(KestrowMultiAnimatorTest, PointerEventsStartOneAnimationAtATime) {
    KestrowMultiAnimator& grow = MakeMulti("Grow", glm::vec3(2.0f), 0.05f);
    engine::GameObject& holder = Object("Holder");
    holder.SetActive(false);
    engine::GameObject& tile = Object("Tile", &holder);
    auto& trigger = tile.AddComponent<engine::ui::EventTrigger>();
    auto& loader = tile.AddComponent<LoadAnimationRuntimeEventTrigger>();
    loader.eventTrigger = &trigger;
    // Types and names are paired by position, so pressing and releasing both play Grow here.
    loader.types = {engine::ui::EventTriggerType::PointerDown,
                    engine::ui::EventTriggerType::PointerUp};
    loader.animationStrings = {"Grow", "Grow"};
    holder.SetActive(true);
    int starts = 0;
    // Fetches the description the loader will play on this tile, so every start it makes is
    // counted.
    grow.GetAnimation(tile)->OnStarted.AddListener([&] { ++starts; });

    engine::ui::PointerEventData data;
    trigger.OnPointerDown(data);
    trigger.OnPointerUp(data);
    // No entry in types asks for clicks, so this one must not add a start: the final count stays
    // at 2 and not 3.
    trigger.OnPointerClick(data);
    Steps(2);
    EXPECT_EQ(starts, 1);
    // The flag is held while an animation occupies the trigger. The release arrives during that
    // time and is kept waiting rather than dropped, then plays once the first has finished its
    // hold.
    EXPECT_TRUE(loader.animationStarted);
    Steps(20);
    EXPECT_EQ(starts, 2) << "the second waited for the first's hold";
    EXPECT_FALSE(loader.animationStarted);
}

}  // namespace
}  // namespace Kestrow::Framework::Animation::testing
