/*
 * Plays animation descriptions on engine objects and checks what they show at set-up, on the way
 * and at the end. A test fills in a KestrowAnimationWrapper, AddAnimator puts it into an animator,
 * and DoAnimate starts sequences which the fixture's 0.01 s frames resume until `currentLerps` has
 * none running. From then on the animator's own `animationWrapper` is the one that counts, so the
 * description has to be complete before it is handed over. The colour tests share Build and
 * PlayOut, some tests call SetupLerp alone to see the first pose, and the last two run FillCircle
 * directly on the handler.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/framework/animation/AnimationFixture.h"

namespace Kestrow::Framework::Animation::testing {
namespace {

using engine::render::Material;

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

class KestrowAnimationHandlerTest : public AnimationFixture {
  protected:
    // A colour description on its own object; `target` says what its work lands on.
    enum class Target { Image, RawImage, Text, Material };

    // `object` is a plain pointer that doesn't own, and `read` refers to a component on it, so
    // neither may be used after the object is destroyed. `material` is set for Target::Material
    // alone, and tests use it to recognise that case.
    struct Scene {
        engine::GameObject* object = nullptr;
        std::shared_ptr<Material> material;
        std::function<glm::vec4()> read;  // the colour shown now
    };

    // An object showing kRed on `target`, with `wrapper` set up to work on it.
    static Scene Build(Target target, KestrowAnimationWrapper& wrapper) {
        // Also fills in fields of `wrapper`, so Build has to run before the wrapper is given to an
        // animator.
        Scene scene;
        engine::GameObject& object = Object("Shown");
        scene.object = &object;
        wrapper.animationType = AnimationType::Color;
        switch (target) {
            case Target::Image: {
                auto& image = object.AddComponent<engine::ui::Image>();
                image.SetColor(kRed);
                wrapper.animationMaterialType = AnimationMaterialType::Image;
                wrapper.animationColorShiftType = AnimationColorShiftType::Image;
                scene.read = [&image] { return image.color(); };
                break;
            }
            case Target::RawImage: {
                auto& image = object.AddComponent<engine::ui::RawImage>();
                image.SetColor(kRed);
                // A raw image is addressed through the same material type as an image. The colour
                // shift type stays at its default, as raw images take part in the fade test and
                // not in the shift test.
                wrapper.animationMaterialType = AnimationMaterialType::Image;
                scene.read = [&image] { return image.color(); };
                break;
            }
            case Target::Text: {
                auto& text = object.AddComponent<engine::ui::Text>();
                text.SetColor(kRed);
                wrapper.animationMaterialType = AnimationMaterialType::Text;
                wrapper.animationColorShiftType = AnimationColorShiftType::Text;
                // Text and mesh renderers are named in the description by pointer; the two image
                // cases set no such pointer.
                wrapper.text = &text;
                scene.read = [&text] { return text.color(); };
                break;
            }
            case Target::Material: {
                auto& renderer = object.AddComponent<engine::render::MeshRenderer>();
                scene.material = std::make_shared<Material>();
                scene.material->SetColor("_Color", kRed);
                renderer.SetSharedMaterial(scene.material);
                wrapper.animationMaterialType = AnimationMaterialType::Mesh;
                wrapper.animationColorShiftType = AnimationColorShiftType::Material;
                wrapper.normalMaterial = scene.material;
                wrapper.renderer = &renderer;
                // Reads through the renderer, because the animation works on a copied material
                // that it puts there. Reading `scene.material` would show kRed throughout.
                scene.read = [&renderer] { return renderer.sharedMaterial()->GetColor("_Color"); };
                break;
            }
        }
        return scene;
    }

    static KestrowAnimationWrapper Fade(float alpha, float duration) {
        // The duration divided by the 0.01 s frame gives the rough number of steps: 0.1 s is about
        // ten.
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Color, duration);
        wrapper.animationColorType = AnimationColorType::Fade;
        wrapper.alpha = alpha;
        return wrapper;
    }

    // Plays to the end, returning the colours shown after each step.
    std::vector<glm::vec4> PlayOut(KestrowAnimator& animator, const Scene& scene,
                                   bool backwards = false) {
        std::vector<glm::vec4> shown;
        backwards ? animator.DoAnimateBackwards() : animator.DoAnimate();
        // The colour is recorded before the test for the end, so the last entry is the one left by
        // the finish. The list has at least one entry, but what DoAnimate shows before the first
        // frame is not in it.
        StepsUntil([&] {
            shown.push_back(scene.read());
            return animator.animationWrapper.currentLerps.RunningCount() == 0;
        });
        return shown;
    }
};

TEST_F(KestrowAnimationHandlerTest, FadeEndsExactlyAtItsEndAlphaWhateverTheCurve) {
    struct Case {
        const char* name;
        engine::AnimationCurve curve;
    };
    // The last two curves end at 0.3 and 1.7 instead of 1. Followed to the letter from alpha 1
    // towards 0.25 they would stop at 1 - 0.75 * 0.3 = 0.775 and at -0.275, so just a final write
    // of the end alpha can pass.
    const Case curves[] = {
        {"linear", AnimationCurves::Linear()},
        {"ease out", AnimationCurves::EaseOut()},
        {"overshoot", AnimationCurves::Overshoot(1.4f)},
        {"stops short", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.3f)},
        {"runs past", engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.7f)},
    };
    for (const Case& c : curves) {
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (backwards ? " backwards" : " forwards"));
            // Built afresh for each pass, since Build writes into it and each animator needs its
            // own description.
            KestrowAnimationWrapper wrapper = Fade(0.25f, 0.1f);
            wrapper.curve = c.curve;
            const Scene scene = Build(Target::Image, wrapper);
            KestrowAnimator& animator = AddAnimator(*scene.object, wrapper);

            const std::vector<glm::vec4> shown = PlayOut(animator, scene, backwards);
            // Played backwards, the fade returns to the alpha the object had at the start, 1. The
            // comparison is exact on purpose.
            EXPECT_EQ(shown.back(), glm::vec4(1.0f, 0.0f, 0.0f, backwards ? 1.0f : 0.25f));
            engine::Destroy(*scene.object);
        }
    }
}

TEST_F(KestrowAnimationHandlerTest, FadeEndsExactlyOnEveryKindOfTarget) {
    for (const Target target : {Target::Image, Target::RawImage, Target::Text, Target::Material}) {
        SCOPED_TRACE(static_cast<int>(target));
        KestrowAnimationWrapper wrapper = Fade(0.25f, 0.1f);
        // Ends at 0.6, which on its own would leave alpha at 0.55 and not 0.25, so each kind of
        // target has to do its own finishing write.
        wrapper.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.6f);
        const Scene scene = Build(target, wrapper);
        KestrowAnimator& animator = AddAnimator(*scene.object, wrapper);
        int finished = 0;
        // Added to the animator's description and not to the local `wrapper`, which is no longer
        // the one being played.
        animator.animationWrapper.OnFinished.AddListener([&] { ++finished; });

        const std::vector<glm::vec4> shown = PlayOut(animator, scene);
        // Guards the read of shown[1] and proves that the fade took several frames.
        ASSERT_GT(shown.size(), 2U);
        EXPECT_GT(shown[1].a, 0.25f) << "it fades over time";
        EXPECT_EQ(shown.back(), glm::vec4(1.0f, 0.0f, 0.0f, 0.25f));
        EXPECT_EQ(finished, 1);
        if (scene.material) {
            EXPECT_EQ(scene.material->GetColor("_Color"), kRed)
                << "a material fades on a copy; the shared one is left alone";
        }
        engine::Destroy(*scene.object);
    }
}

// Each kind of target finishes its own fade: a description fading an image and a text runs
// its finish twice per pass.
TEST_F(KestrowAnimationHandlerTest, AFadeOverSeveralKindsFinishesOncePerKind) {
    engine::GameObject& panel = Object("Panel");
    panel.AddComponent<engine::ui::Image>();
    engine::GameObject& label = Object("Label", &panel);
    label.AddComponent<engine::ui::Text>();
    engine::GameObject& icon = Object("Icon", &panel);
    icon.AddComponent<engine::ui::Image>();
    KestrowAnimationWrapper wrapper = Fade(0.0f, 0.05f);
    wrapper.animationMaterialType = AnimationMaterialType::Image;
    // Brings in the children, and with them the label's text, although the material type says
    // Image.
    wrapper.applyToChildren = true;
    KestrowAnimator& animator = AddAnimator(panel, wrapper);
    int finished = 0;
    animator.animationWrapper.OnFinished.AddListener([&] { ++finished; });

    animator.DoAnimate();
    // One sequence for each of the panel's image, the icon's image and the label's text. The two
    // images share one finish and the text has its own, hence 3 here and 2 below.
    EXPECT_EQ(animator.animationWrapper.currentLerps.size(), 3U);
    // 0.05 s needs about five steps; the rest would expose a finish that ran again later.
    Steps(20);
    EXPECT_EQ(finished, 2);
}

TEST_F(KestrowAnimationHandlerTest, HueShiftRestoresTheColourAndColourShiftKeepsTheLast) {
    struct Case {
        AnimationColorType type;
        Target target;
        glm::vec4 end;
    };
    const Case cases[] = {
        {AnimationColorType::HueShift, Target::Text, kRed},
        {AnimationColorType::HueShift, Target::Image, kRed},
        {AnimationColorType::HueShift, Target::Material, kRed},
        {AnimationColorType::ColorShift, Target::Text, kGreen},
        {AnimationColorType::ColorShift, Target::Image, kGreen},
        {AnimationColorType::ColorShift, Target::Material, kGreen},
    };
    for (const Case& c : cases) {
        // Packs two enum values into one number for the trace: the tens hold the colour type, the
        // units the target.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.target));
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Color, 0.1f);
        wrapper.animationColorType = c.type;
        // Set for the hue shift too, where it must have no effect on the end colour: that run has
        // to come back to kRed.
        wrapper.color = kGreen;
        const Scene scene = Build(c.target, wrapper);
        KestrowAnimator& animator = AddAnimator(*scene.object, wrapper);

        const std::vector<glm::vec4> shown = PlayOut(animator, scene);
        ASSERT_GT(shown.size(), 4U);
        // Taken from the middle of the run, where the colour must have left the start and not yet
        // reached the end. The size check above keeps this entry away from both.
        const glm::vec4 midway = shown[shown.size() / 2];
        EXPECT_NE(midway, kRed);
        EXPECT_NE(midway, kGreen);
        // A hue shift puts the original colour back, while a colour shift stays where it arrived.
        EXPECT_EQ(shown.back(), c.end);
        if (scene.material) {
            EXPECT_EQ(scene.material->GetColor("_Color"), kRed) << "the copy took the work";
        }
        engine::Destroy(*scene.object);
    }
}

TEST_F(KestrowAnimationHandlerTest, SetUpFrameReadsTheCurveAtItsOffset) {
    struct Case {
        float curveOffset;
        bool backwards;
        float curveTime;  // where the set-up reads the curve
    };
    // Forwards, the set-up reads the curve at the offset itself; backwards, at 1 plus the offset.
    // The last row reads at 1.5, past the end, where ease out holds 1.
    const Case cases[] = {
        {0.0f, false, 0.0f}, {0.5f, false, 0.5f}, {0.25f, false, 0.25f},
        {0.0f, true, 1.0f},  {0.5f, true, 1.5f},
    };
    for (const Case& c : cases) {
        // Adding 10 marks the backwards cases, so 10.5 means offset 0.5 played backwards.
        SCOPED_TRACE(c.curveOffset + (c.backwards ? 10.0f : 0.0f));
        engine::GameObject& badge = Object("Badge");
        KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(3.0f), 0.1f);
        wrapper.curve = AnimationCurves::EaseOut();
        wrapper.curveOffset = c.curveOffset;
        KestrowAnimator& animator = AddAnimator(badge, wrapper);

        // Called without DoAnimate and with no frame after it, so what is measured is the first
        // pose alone.
        KestrowAnimationHandler::SetupLerp(animator.animationWrapper, c.backwards);
        const float k = AnimationCurves::EaseOut().Evaluate(c.curveTime);
        // The scale runs from 1 to 3, hence 1 + 2k. Offset 0.5 forwards gives k = 0.75 and a scale
        // of 2.5.
        EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1.0f + 2.0f * k);
        engine::Destroy(badge);
    }
}

TEST_F(KestrowAnimationHandlerTest, ScaleStepsAlongTheCurveShiftedByItsOffset) {
    engine::GameObject& badge = Object("Badge");
    KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(3.0f), 0.1f);
    // Its value equals its time from 0 to 2, so the scale reveals at which time the curve was
    // read, even past 1.
    wrapper.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    wrapper.curveOffset = 0.5f;
    KestrowAnimator& animator = AddAnimator(badge, wrapper);
    // A frame before the start, so that the engine's clock already has a 0.01 s step when
    // DoAnimate takes its first one.
    Frame(kStepFrame);

    animator.DoAnimate();
    // DoAnimate takes a step at once, before another frame passes: t is 0.01 / 0.1 = 0.1, the
    // offset makes it 0.6, and the scale is 2.2.
    EXPECT_NEAR(badge.transform().localScale().x, 1.0f + 2.0f * 0.6f, 1e-4f)
        << "the first step, t = 0.1, reads the curve at 0.6";
    Steps(20);
    // The final t is 1.1, which the offset takes to 1.6, giving a scale of 4.2. Unlike a fade, a
    // scale isn't set to its described end: it stays where the curve left it, above 3.
    EXPECT_NEAR(badge.transform().localScale().x, 1.0f + 2.0f * 1.6f, 1e-3f)
        << "the last step, t a little past 1, reads it past 1.5";
}

TEST_F(KestrowAnimationHandlerTest, ForceSetsTheVelocityAtEveryStepAndLeavesItSet) {
    // Gravity is off, here and on the body, so any change of velocity comes from the animation.
    engine::PhysicsWorld::Install(engine()).SetGravity(glm::vec3(0.0f));
    struct Case {
        AnimationPositionType type;
        bool backwards;
        glm::vec3 velocity;  // at every step (force) or the last one (with curve)
    };
    // A force covers the described distance in the duration: 5 units in 0.5 s is a velocity of 10,
    // negated when played backwards. With a curve, the last velocity is the distance times the
    // curve's end value, 5 * 1.
    const Case cases[] = {
        {AnimationPositionType::Force, false, {0.0f, 10.0f, 0.0f}},
        {AnimationPositionType::Force, true, {0.0f, -10.0f, 0.0f}},
        {AnimationPositionType::ForceWithCurve, false, {0.0f, 5.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + (c.backwards ? 1 : 0));
        engine::GameObject& crate = Object("Crate");
        auto& body = crate.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Position, 0.5f);
        wrapper.animationPositionType = c.type;
        wrapper.position = {0.0f, 5.0f, 0.0f};
        KestrowAnimator& animator = AddAnimator(crate, wrapper);
        Frame(kStepFrame);

        c.backwards ? animator.DoAnimateBackwards() : animator.DoAnimate();
        std::vector<glm::vec3> velocities;
        // Samples the velocity after each frame, including the one in which the sequence ends.
        StepsUntil([&] {
            velocities.push_back(body.velocity());
            return animator.animationWrapper.currentLerps.RunningCount() == 0;
        });
        // 0.5 s makes about 50 steps. The lower bound also keeps the loop below from passing on an
        // empty list.
        ASSERT_GT(velocities.size(), 40U);
        // Under ForceWithCurve the velocity changes along the way, so that case is checked at the
        // end alone.
        if (c.type == AnimationPositionType::Force) {
            for (const glm::vec3& velocity : velocities) {
                EXPECT_NEAR(velocity.y, c.velocity.y, 1e-4f);
            }
        }
        Steps(10);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3f) << "the last velocity stays";

        // Called after the sequence has run out, so stopping has to clear the velocity even when
        // nothing is running any more.
        animator.StopAnimation();
        if (c.type == AnimationPositionType::Force) {
            EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "stopping a force stops the body";
        }
        engine::Destroy(crate);
        Frame(kStepFrame);
    }
}

TEST_F(KestrowAnimationHandlerTest, EachPositionKindEndsWhereItsDescriptionSays) {
    engine::GameObject& marker = Object("Marker");
    marker.transform().SetPosition({0.0f, 3.0f, 0.0f});
    struct Case {
        const char* name;
        AnimationPositionType type;
        ToOrFrom direction;
        bool relative;
        glm::vec3 setUp;  // where the first frame puts it
        glm::vec3 end;
    };
    // The mover starts at x = 1. Relative adds 4 to that and ends at 5. The target case adds the
    // offset (2, 0, 0) to the marker at (0, 3, 0). FROM swaps the ends, so set-up jumps to 4 and
    // the run returns to 1. Between points, the mover's own place plays no part.
    const Case cases[] = {
        {"to a point", AnimationPositionType::Point, ToOrFrom::TO, false, {1, 0, 0}, {4, 0, 0}},
        {"from a point", AnimationPositionType::Point, ToOrFrom::FROM, false, {4, 0, 0}, {1, 0, 0}},
        {"by an offset", AnimationPositionType::Point, ToOrFrom::TO, true, {1, 0, 0}, {5, 0, 0}},
        {"to a target",
         AnimationPositionType::ObjectWithOffset,
         ToOrFrom::TO,
         false,
         {1, 0, 0},
         {2, 3, 0}},
        {"between points",
         AnimationPositionType::PointToPoint,
         ToOrFrom::TO,
         false,
         {7, 0, 0},
         {8, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& mover = Object("Mover");
        mover.transform().SetPosition({1.0f, 0.0f, 0.0f});
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Position, 0.05f);
        wrapper.animationPositionType = c.type;
        wrapper.animationToOrFrom = c.direction;
        wrapper.isRelative = c.relative;
        // All the position fields are filled in for each case, so a kind that read a field
        // belonging to another would end in the wrong place.
        wrapper.position = {4.0f, 0.0f, 0.0f};
        wrapper.target = &marker;
        wrapper.targetOffset = {2.0f, 0.0f, 0.0f};
        wrapper.startPos = {7.0f, 0.0f, 0.0f};
        wrapper.endPos = {8.0f, 0.0f, 0.0f};
        KestrowAnimator& animator = AddAnimator(mover, wrapper);

        KestrowAnimationHandler::SetupLerp(animator.animationWrapper, false);
        EXPECT_EQ(mover.transform().position(), c.setUp);
        // Starts after set-up has already moved the object. In the FROM case it stands at 4 by now
        // and must still end at 1, so the place it had before set-up has to be remembered.
        animator.DoAnimate();
        Steps(20);
        EXPECT_EQ(mover.transform().position(), c.end);
        engine::Destroy(mover);
    }
}

TEST_F(KestrowAnimationHandlerTest, RotationAndUiPointToPointUseTheirEnds) {
    engine::GameObject& dial = Object("Dial");
    KestrowAnimationWrapper turn = Linear(AnimationType::Rotation, 0.05f);
    turn.rotation = {0.0f, 90.0f, 0.0f};
    KestrowAnimator& turner = AddAnimator(dial, turn);
    turner.DoAnimate();
    Steps(20);
    // Compared with a tolerance, as the angle is computed back from the stored rotation.
    EXPECT_NEAR(dial.transform().localEulerAngles().y, 90.0f, 1e-3f);

    engine::GameObject& card = Object("Card");
    auto& rect = card.AddComponent<engine::ui::RectTransform>();
    KestrowAnimationWrapper slide = Linear(AnimationType::Position, 0.05f);
    slide.animationPositionType = AnimationPositionType::UI_PointToPoint;
    slide.UI_StartPosition = {-50.0f, 0.0f};
    slide.UI_EndPosition = {50.0f, 20.0f};
    KestrowAnimator& slider = AddAnimator(card, slide);
    KestrowAnimationHandler::SetupLerp(slider.animationWrapper, false);
    // Set-up alone puts the card at its described start, whatever its anchored position was
    // before.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(-50.0f, 0.0f));
    slider.DoAnimate();
    Steps(20);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(50.0f, 20.0f));
}

TEST_F(KestrowAnimationHandlerTest, FillCircleFillsToItsTargetAndWritesTheShare) {
    struct Case {
        float target;
        const char* text;
    };
    // 12.5 percent must read "13%", so halves round up here and are not cut off. The 0 case shows
    // that an empty target still ends properly and writes its text.
    const Case cases[] = {
        {0.75f, "75%"},
        {1.0f, "100%"},
        {0.125f, "13%"},
        {0.0f, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::GameObject& ring = Object("Ring");
        auto& image = ring.AddComponent<engine::ui::Image>();
        image.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
        // Emptied first, so that the fill seen at the end is the sequence's work.
        image.SetFillAmount(0.0f);
        auto& label = Object("Share", &ring).AddComponent<engine::ui::Text>();
        // A linear curve that holds its end value past 1.
        const engine::SequenceHandle fill = handler->StartSequence(
            handler->FillCircle(c.target, AnimationCurves::Linear(), 0.1f, &image, &label));

        // Halfway through the 0.1 s the fill may be anywhere up to its target but not beyond it.
        Steps(5);
        EXPECT_LE(image.fillAmount(), c.target);
        // StepsUntil gives -1 when the limit runs out, so the check for a positive count catches a
        // sequence that doesn't end.
        const int steps = StepsUntil([&] { return !fill.IsRunning(); });
        EXPECT_GT(steps, 0);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.target);
        EXPECT_EQ(label.text(), c.text);
        engine::Destroy(ring);
    }
}

TEST_F(KestrowAnimationHandlerTest, FillCircleHoldsAtTimeScaleZero) {
    engine::GameObject& ring = Object("Ring");
    auto& image = ring.AddComponent<engine::ui::Image>();
    image.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    auto& label = ring.AddComponent<engine::ui::Text>();
    engine::Time::SetTimeScale(0.0f);
    // Lets the new time scale reach the frame's delta before the sequence starts; its first step
    // could otherwise still use the old one.
    Frame(kStepFrame);

    handler->StartSequence(
        handler->FillCircle(0.75f, AnimationCurves::Linear(), 0.1f, &image, &label));
    // 50 frames are five times the fill's duration, so progress by unscaled time would have
    // completed it.
    Steps(50);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    // The test itself writes no text, so "0%" shows that the sequence did run and was held at its
    // start rather than not started.
    EXPECT_EQ(label.text(), "0%");
}

}  // namespace
}  // namespace Kestrow::Framework::Animation::testing
