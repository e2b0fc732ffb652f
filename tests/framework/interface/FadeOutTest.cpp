/*
 * Steps a fade overlay frame by frame and checks its alpha in both directions: the start-up fade
 * that raises it to opaque, and DoFadeOut and Clear, which bring it down to transparent. The
 * fixture builds a root with the fade component and a child image, and the tests read the image's
 * colour, the component's `doFade` and `time`, and the captured log. Tests that loop over cases
 * destroy the root and run a frame at the end of each pass, so that the next pass starts with a
 * fade of its own.
 */
#include <algorithm>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "framework/interface/FadeOut.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

// An alpha of 0.5 is neither end of a fade, so an untouched overlay can be told from a cleared or
// an opaque one.
constexpr glm::vec4 kOverlayColour{0.2f, 0.3f, 0.4f, 0.5f};

class FadeOutTest : public testsupport::EngineFixture {
  protected:
    // The fields are set after the component is added but before any frame runs. `image` moves to
    // the newest overlay on each call, so Alpha() no longer reads an earlier one.
    FadeOut& Create(bool doOnStartup, float fadeSpeed = 4.0f, glm::vec4 colour = kOverlayColour) {
        engine::GameObject& root = engine().CreateGameObject("Loading");
        engine::GameObject& overlay = engine().CreateGameObject("Overlay", &root);
        image = &overlay.AddComponent<engine::ui::Image>();
        image->SetColor(colour);
        FadeOut& fade = root.AddComponent<FadeOut>();
        fade.overlay = &overlay;
        fade.doOnStartup = doOnStartup;
        fade.fadeSpeed = fadeSpeed;
        return fade;
    }

    float Alpha() const { return image->color().a; }

    // Frames until the overlay's alpha reaches `target` (at most `limit`), in seconds.
    double SecondsUntilAlpha(float target, bool rising, int limit = 600) {
        // The frame runs before the check, so the count starts at 1: a target met in the first
        // frame gives one kFrame, not zero.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (rising ? Alpha() >= target : Alpha() <= target) {
                return frame * kFrame;
            }
        }
        // A negative time fails the callers' lower bound, so a fade that never arrives is reported
        // as a failure there.
        return -1.0;
    }

    engine::ui::Image* image = nullptr;
};

TEST_F(FadeOutTest, TheStartUpFadeReachesOpaqueInOneOverFadeSpeedSeconds) {
    const float speeds[] = {4.0f, 2.0f, 1.0f, 10.0f};
    for (const float speed : speeds) {
        FadeOut& fade = Create(true, speed);
        Frame();
        ASSERT_TRUE(fade.doFade) << speed;
        float previous = 0.0f;
        // Physics steps count the fade: the alpha is the steps' time times the speed. Before
        // the first step the overlay shows the opaque start.
        while (fade.doFade && fade.time < 20.0f) {
            // At speed 4 a `time` of 0.1 must show an alpha of 0.4; from 0.25 on, min() holds the
            // expected value at 1.
            if (fade.time > 0.0f) {
                EXPECT_NEAR(Alpha(), std::min(1.0f, fade.time * speed), 1e-5f) << speed;
                EXPECT_GE(Alpha(), previous) << speed;
                previous = Alpha();
            }
            Frame();
        }
        // The fade can only end on a physics step, so it may overshoot by up to one: at speed 4
        // `time` ends between 0.25 and 0.25 plus a step. A fade that never ends leaves the loop at
        // 20 and fails the upper bound.
        const float step = engine::Time::fixedDeltaTime();
        EXPECT_GE(fade.time, 1.0f / speed - 1e-5f) << speed;
        EXPECT_LE(fade.time, 1.0f / speed + step + 1e-5f) << speed;
        EXPECT_FLOAT_EQ(Alpha(), 1.0f) << speed;
        EXPECT_FLOAT_EQ(image->color().r, kOverlayColour.r) << "the colour is kept";
        EXPECT_FLOAT_EQ(image->color().b, kOverlayColour.b);
        Frames(10);
        EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "it stays opaque";
        engine::Destroy(fade.gameObject());
        Frame();
    }
}

TEST_F(FadeOutTest, WithoutTheStartUpSwitchOrAnOverlayNothingFades) {
    FadeOut& fade = Create(false);
    Frames(30);
    EXPECT_FALSE(fade.doFade);
    EXPECT_FLOAT_EQ(Alpha(), kOverlayColour.a);

    // The switch is on here and only the overlay is missing, so this half shows that the null
    // overlay alone keeps the fade from starting.
    FadeOut& bare = Create(true);
    bare.overlay = nullptr;
    Frames(30);
    EXPECT_FALSE(bare.doFade);
    engine::LogCapture captured;
    // Both calls must cope with the null overlay. The call itself is still logged, but no fading
    // line may follow.
    bare.DoFadeOut(0.5f);
    bare.Clear();
    Frames(30);
    EXPECT_TRUE(captured.Contains("fadeout called"));
    EXPECT_FALSE(captured.Contains("Fading")) << "nothing to fade";
}

TEST_F(FadeOutTest, DoFadeOutClearsTheOverlayOverTheGivenSecondsLoggingEachFrame) {
    const float durations[] = {0.5f, 1.0f, 2.0f};
    for (const float seconds : durations) {
        FadeOut& fade = Create(false, 4.0f, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
        Frame();
        engine::LogCapture captured;
        fade.DoFadeOut(seconds);
        EXPECT_EQ(captured.Count("fadeout called", engine::LogLevel::Info), 1u);
        // No frame has run since the call, so the drop in alpha comes from DoFadeOut itself.
        EXPECT_LT(Alpha(), 1.0f) << "the first step is taken at once";
        // Counting begins after that first step, which is why the lower bound allows two frames
        // less: for 0.5 s the result must lie between about 0.467 and 0.517.
        const double cleared = SecondsUntilAlpha(0.0f, false);
        EXPECT_GE(cleared, static_cast<double>(seconds) - 2 * kFrame) << seconds;
        EXPECT_LE(cleared, static_cast<double>(seconds) + kFrame) << seconds;
        // At 60 frames a second, a fade of 0.5 s should log about 30 lines, give or take 2.
        const std::size_t lines = captured.Count("Fading overlayColor.a:", engine::LogLevel::Info);
        EXPECT_NEAR(static_cast<double>(lines), static_cast<double>(seconds) / kFrame, 2.0)
            << "one line a frame";
        Frames(20);
        EXPECT_EQ(captured.Count("Fading overlayColor.a:", engine::LogLevel::Info), lines)
            << "done once clear";
        EXPECT_FLOAT_EQ(Alpha(), 0.0f);
        engine::Destroy(fade.gameObject());
        Frame();
    }
}

TEST_F(FadeOutTest, AFadeOutOfNoLengthClearsAtOnce) {
    FadeOut& fade = Create(false, 4.0f, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    Frame();
    fade.DoFadeOut(0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(FadeOutTest, ClearAndDoFadeOutStopTheStartUpFade) {
    struct Case {
        const char* label;
        void (*act)(FadeOut&);
    };
    const Case cases[] = {
        {"Clear", [](FadeOut& fade) { fade.Clear(); }},
        {"DoFadeOut", [](FadeOut& fade) { fade.DoFadeOut(0.1f); }},
    };
    for (const Case& c : cases) {
        FadeOut& fade = Create(true, 1.0f);
        // At speed 1 the fade needs a whole second, so after 20 frames, a third of a second, it is
        // still running when the case acts on it.
        Frames(20);
        ASSERT_TRUE(fade.doFade) << c.label;
        c.act(fade);
        EXPECT_FALSE(fade.doFade) << c.label;
        // Two seconds would be enough for a start-up fade that was still running to reach opaque,
        // so an alpha of 0 shows that it really stopped.
        Frames(120);
        EXPECT_FLOAT_EQ(Alpha(), 0.0f) << c.label;
        engine::Destroy(fade.gameObject());
        Frame();
    }
}

TEST_F(FadeOutTest, TheInstanceIsTheLiveOverlay) {
    FadeOut& fade = Create(false);
    EXPECT_EQ(FadeOut::instance.get(), &fade);
    engine::Destroy(fade.gameObject());
    Frame();
    EXPECT_FALSE(FadeOut::instance);
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
