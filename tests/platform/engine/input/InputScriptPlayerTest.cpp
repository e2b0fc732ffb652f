/*
 * Runs short input scripts through an engine with no window and checks what a game component reads
 * from engine::Input. Play parses the text and adds an InputScriptPlayer, which is handed the same
 * ScriptedInput that the fixture installed as the input source. Frames then steps the engine, the
 * player acts on steps whose time has come, and PointerRecorder samples Input from its own Update.
 * Tests compare the recorded frames and the player's failure count, done and quit flags, so frames
 * must be run before anything is read.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScriptPlayer.h"
#include "platform/engine/input/ScriptedInput.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace {

using engine::input::InputScript;
using engine::input::InputScriptPlayer;

// What the game saw of the pointer, frame by frame.
class PointerRecorder final : public engine::Component {
  public:
    struct Seen {
        int frame;
        bool down;
        bool up;
        bool back;
        glm::vec2 at;
    };

    // Quiet frames advance the counter but leave no entry, so the size of seen is the number of
    // frames with pointer or back activity. A plain hold is recorded too, which gives a drag one
    // entry per frame.
    void Update() override {
        ++frame_;
        const bool down = engine::Input::GetPointerDown();
        const bool up = engine::Input::GetPointerUp();
        const bool back = engine::Input::GetBackKeyDown();
        const bool held = engine::Input::GetPointer();
        if (down || up || back || held) {
            seen.push_back({frame_, down, up, back, engine::Input::PointerPosition()});
        }
    }

    std::vector<Seen> seen;

  private:
    int frame_ = 0;
};

class InputScriptPlayerTest : public uitest::UiFixture {
  protected:
    InputScriptPlayerTest() {
        // Install takes ownership and returns the installed source. The bare pointer is kept so
        // that Play can hand the same object to the player.
        input = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        recorder = &engine().CreateGameObject("Recorder").AddComponent<PointerRecorder>();
        canvas = &MakeCanvas("Canvas");
    }

    InputScriptPlayer& Play(const std::string& text) {
        InputScript script;
        std::string error;
        // An ASSERT would return from the function without a value, which does not compile here
        // because a reference is returned. EXPECT records the failure and carries on.
        EXPECT_TRUE(InputScript::Parse(text, script, error)) << error;
        return engine().CreateGameObject("Script").AddComponent<InputScriptPlayer>(
            std::move(script), *input);
    }

    engine::ScriptedInput* input = nullptr;
    PointerRecorder* recorder = nullptr;
    engine::GameObject* canvas = nullptr;
};

TEST_F(InputScriptPlayerTest, TapsANamedElementWhereItIsDrawnInALetterboxedWindow) {
    // A wide window: the game's 9:16 picture sits in the middle with bars on both sides.
    engine::render::Screen::SetViewport(
        engine::render::Viewport::Letterboxed(glm::vec2(1600.0f, 1200.0f)));
    const engine::render::Viewport& viewport = engine::render::Screen::viewport();
    // Bottom-left pinned, 200x100 at (100, 300) from the bottom left of the reference screen.
    MakeRect("Play", *canvas, glm::vec2(0.0f), glm::vec2(100.0f, 300.0f),
             glm::vec2(200.0f, 100.0f));

    InputScriptPlayer& player = Play("0.05 tap Play\n");
    Frames(6);

    ASSERT_EQ(recorder->seen.size(), 1U);
    const PointerRecorder::Seen& tap = recorder->seen.front();
    EXPECT_TRUE(tap.down);
    EXPECT_TRUE(tap.up) << "a scripted tap is a press and a release in one frame";
    // The tap should land on the middle of the element. From the bottom left that is (100 + 200/2,
    // 300 + 100/2) = (200, 350), and window y grows downwards, so it is 1920 - 350 = 1570 from the
    // top. A picture 1200 high has a scale of 0.625, which puts the tap at (125, 981.25) from the
    // picture's corner.
    const float scale = viewport.gameSize.y / 1920.0f;
    const glm::vec2 expected = viewport.gameMin + glm::vec2(200.0f, 1920.0f - 350.0f) * scale;
    EXPECT_NEAR(tap.at.x, expected.x, 0.5f);
    EXPECT_NEAR(tap.at.y, expected.y, 0.5f);
    EXPECT_EQ(player.failures(), 0);
    EXPECT_TRUE(player.done());
}

TEST_F(InputScriptPlayerTest, APointIsInReferencePixelsFromTheTopLeft) {
    engine::render::Screen::SetViewport(
        engine::render::Viewport::Letterboxed(glm::vec2(540.0f, 960.0f)));
    Play("0 tap 540 1600\n");
    Frames(3);
    ASSERT_EQ(recorder->seen.size(), 1U);
    // The window is half the 1080x1920 reference in both directions, so (540, 1600) becomes (270,
    // 800). A y counted from the bottom would give 160 instead.
    EXPECT_NEAR(recorder->seen[0].at.x, 270.0f, 0.5f);
    EXPECT_NEAR(recorder->seen[0].at.y, 800.0f, 0.5f);
}

TEST_F(InputScriptPlayerTest, AStepThatCannotBeDoneIsCountedAndTheScriptGoesOn) {
    engine::LogCapture lines;
    engine::GameObject& hidden =
        MakeRect("Hidden", *canvas, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(100.0f))
            .gameObject();
    // The element exists but is inactive, so this step fails for another reason than the unknown
    // name before it.
    hidden.SetActive(false);
    InputScriptPlayer& player = Play(
        "0.0 tap Nowhere\n"
        "0.0 tap Hidden\n"
        "0.1 screenshot headless.png\n"
        "0.2 back\n");
    Frames(20);
    // Two taps and the screenshot fail. The back step at 0.2 still runs and leaves the one
    // recorded frame, which shows that a failed step neither stops the script nor presses
    // anything.
    EXPECT_EQ(player.failures(), 3);
    EXPECT_TRUE(lines.Contains("Script line 1: no element named 'Nowhere'"));
    EXPECT_TRUE(lines.Contains("Script line 3: nothing is drawn without a window"));
    ASSERT_EQ(recorder->seen.size(), 1U);
    EXPECT_TRUE(recorder->seen[0].back);
}

TEST_F(InputScriptPlayerTest, ADragHoldsThePointerAndMovesItToTheEnd) {
    InputScriptPlayer& player = Play("0 drag 900 960 180 960 0.25\n0.5 quit\n");
    Frames(40);
    // At 60 frames a second a quarter second is about 15 frames; the lower bound of 10 leaves room
    // for rounding at both ends.
    ASSERT_GE(recorder->seen.size(), 10U) << "held for a quarter second, frame by frame";
    EXPECT_TRUE(recorder->seen.front().down);
    EXPECT_NEAR(recorder->seen.front().at.x, 900.0f, 0.5f);
    const PointerRecorder::Seen& last = recorder->seen.back();
    EXPECT_TRUE(last.up);
    EXPECT_NEAR(last.at.x, 180.0f, 0.5f);
    for (std::size_t i = 1; i < recorder->seen.size(); ++i) {
        // Equal neighbours are allowed, since the pointer may rest between two frames, but it must
        // not step back to the right.
        EXPECT_LE(recorder->seen[i].at.x, recorder->seen[i - 1].at.x) << "always leftwards";
    }
    // Quitting is a request that the player reports; the frames after 0.5 seconds still run.
    EXPECT_TRUE(player.quitRequested());
    EXPECT_EQ(player.failures(), 0);
}

TEST_F(InputScriptPlayerTest, NothingHappensBeforeAStepsTime) {
    InputScriptPlayer& player = Play("1.0 tap 10 10\n2.0 quit\n");
    // The totals of 50, 65 and 125 frames must fall before 1.0, between 1.0 and 2.0, and after 2.0
    // seconds. With frames of 1/60 second they end near 0.83, 1.08 and 2.08, so a change of frame
    // length needs new counts.
    Frames(50);
    EXPECT_TRUE(recorder->seen.empty());
    EXPECT_FALSE(player.done());
    Frames(15);
    EXPECT_EQ(recorder->seen.size(), 1U);
    EXPECT_FALSE(player.quitRequested());
    Frames(60);
    EXPECT_TRUE(player.quitRequested());
    EXPECT_TRUE(player.done());
}

}  // namespace
