/*
 * Shows dialogs through NativeDialog, lets frames run, and answers them by tap, by back key or by
 * a direct call to Answer. The fixture clears the static state that screen, UI, localization and
 * dialogs share between tests, and puts a scripted input in place of a real one. Answers are
 * gathered as "title:button" strings, so a single comparison checks their text, number and order.
 * Dialogs queue behind the open one, and several tests depend on a frame passing before the old
 * objects are gone. The last two tests leave the fixture out to see what happens with no engine,
 * or with one that ends while a dialog is open.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/NativeDialogView.h"
#include "tests/support/EngineFixture.h"

namespace services {
namespace {

using engine::ui::RectTransform;

class NativeDialogTest : public testsupport::EngineFixture {
  protected:
    // These classes keep static state that outlives a test, so it is cleared before the input and
    // the event system are set up.
    NativeDialogTest() {
        engine::render::Screen::Reset();
        engine::ui::UiSystem::Reset();
        localization::LocalizationManager::Reset();
        NativeDialog::Reset();
        // Install takes ownership of the scripted input; the pointer kept here only steers it and
        // must not be deleted.
        input = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        engine::CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    }
    // Callbacks made by Show hold a pointer to this fixture, so a dialog left open is dropped
    // here, before the members and the base class are torn down.
    ~NativeDialogTest() override {
        NativeDialog::Reset();
        engine::ui::UiSystem::Reset();
    }

    // Shows a dialog whose answers are collected in `answers`.
    void Show(const std::string& title, std::vector<std::string> buttons,
              const std::string& message = "A message") {
        // The title is captured by value because the callback runs after this call has returned,
        // often several frames later.
        NativeDialog::Show(title, message, std::move(buttons),
                           [this, title](const std::string& pressed) {
                               answers.push_back(title + ":" + pressed);
                           });
    }

    // Buttons are found by name, a common prefix followed by their index. The result is null when
    // the dialog has no such button, which the first test uses to show that there is no third one.
    static engine::GameObject* Button(int index) {
        return engine::Find(std::string(NativeDialog::kButtonName) + std::to_string(index));
    }
    static NativeDialogView* View() { return engine::FindObjectOfType<NativeDialogView>(); }

    // A tap at the centre of an object's rectangle, through the event system.
    void TapOn(const engine::GameObject& object) {
        TapAtWindow(engine::ui::UiSystem::WindowCenterOf(*object.GetComponent<RectTransform>()));
    }
    // Press and release get a frame each, so that both are seen as separate events. When this
    // returns the tap has been handled, and callers check the answer straight away.
    void TapAtWindow(glm::vec2 window) {
        input->PressPointer(window);
        Frame();
        input->ReleasePointer();
        Frame();
    }

    engine::ScriptedInput* input = nullptr;
    std::vector<std::string> answers;
};

TEST_F(NativeDialogTest, ShowsAModalPanelAboveEverythingWithNamedButtons) {
    Show("Quit Pelloran", {"Yes", "No"});
    Frame();
    ASSERT_TRUE(NativeDialog::IsShowing());
    ASSERT_NE(NativeDialog::Current(), nullptr);
    EXPECT_EQ(NativeDialog::Current()->title, "Quit Pelloran");

    engine::GameObject* root = engine::Find("NativeDialog");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<engine::ui::Canvas>()->sortOrder(), 1000);
    // The blocker covers the whole 1080 by 1920 area and takes raycasts; together these keep
    // touches from whatever lies below the dialog.
    engine::GameObject* blocker = engine::Find("NativeDialog/Blocker");
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->GetComponent<RectTransform>()->rect().size, glm::vec2(1080.0f, 1920.0f));
    EXPECT_TRUE(blocker->GetComponent<engine::ui::Image>()->raycastTarget());
    EXPECT_EQ(engine::Find("NativeDialog/Panel/Title")->GetComponent<engine::ui::Text>()->text(),
              "Quit Pelloran");
    EXPECT_EQ(
        engine::Find("NativeDialog/Panel/Title")->GetComponent<engine::ui::Text>()->fontStyle(),
        engine::ui::Text::FontStyle::Bold);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Button(i), nullptr) << i;
        EXPECT_NE(Button(i)->GetComponent<engine::ui::Button>(), nullptr);
        // A button must stay at least 120 units high, whatever its label.
        EXPECT_GE(Button(i)->GetComponent<RectTransform>()->rect().size.y, 120.0f);
    }
    EXPECT_EQ(Button(2), nullptr);
    EXPECT_EQ(engine::Find("NativeDialog/Panel/DialogButton0/Label")
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "Yes");
    EXPECT_TRUE(View()->buttonsSideBySide()) << "two short labels fit on one row";
}

// A list of buttons and the index of the one to tap; the index must lie within the list, since the
// expected text is read from it.
struct AnswerCase {
    std::vector<std::string> buttons;
    int pressed;
};

TEST_F(NativeDialogTest, ATapOnAButtonAnswersItsTextOnceAndCloses) {
    const AnswerCase cases[] = {
        {{"OK"}, 0},
        {{"Yes", "No"}, 0},
        {{"Yes", "No"}, 1},
        {{"Delete", "Keep", "Cancel"}, 0},
        {{"Delete", "Keep", "Cancel"}, 1},
        {{"Delete", "Keep", "Cancel"}, 2},
    };
    for (const AnswerCase& c : cases) {
        const std::string expected = "Ask:" + c.buttons[static_cast<std::size_t>(c.pressed)];
        SCOPED_TRACE(expected);
        // The cases share one fixture, so answers from the case before must go first.
        answers.clear();
        Show("Ask", c.buttons);
        Frames(2);
        ASSERT_NE(Button(c.pressed), nullptr);
        TapOn(*Button(c.pressed));
        // Comparing with a list of one element also catches a callback that runs twice.
        EXPECT_EQ(answers, std::vector<std::string>{expected});
        EXPECT_FALSE(NativeDialog::IsShowing());
        // The dialog counts as closed as soon as the tap is handled, but its objects are looked
        // for a frame later.
        Frame();
        EXPECT_EQ(engine::Find("NativeDialog"), nullptr) << "its objects are gone";
    }
}

TEST_F(NativeDialogTest, TapsBesideThePanelAreSwallowed) {
    Show("Ask", {"Yes", "No"});
    Frames(2);
    // These two points lie near opposite corners of the 1080 by 1920 screen, on the blocker but
    // outside the panel.
    TapAtWindow({20.0f, 20.0f});
    TapAtWindow({1060.0f, 1900.0f});
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(NativeDialog::IsShowing());
    EXPECT_TRUE(engine::ui::UiSystem::IsPointerOverUI({20.0f, 20.0f}))
        << "the game does not take a tap on the blocker as a jump";
}

// A screen that opens a dialog from a physics step of the frame the back key went down (the
// earliest a dialog can appear and still get that frame's LateUpdate), and notes in Update
// whether a dialog is showing whenever the key is down.
class BackKeyScreen final : public engine::Component {
  public:
    void FixedUpdate() override {
        if (openOnBack && engine::Input::GetBackKeyDown() && !NativeDialog::IsShowing()) {
            // Clearing the flag makes this a single opening: the second press of the key can then
            // only answer the dialog.
            openOnBack = false;
            NativeDialog::Show("Quit", "", {"Yes", "No"},
                               [this](const std::string& pressed) { answers.push_back(pressed); });
        }
    }
    void Update() override {
        if (engine::Input::GetBackKeyDown()) {
            // Update falls between the physics step that opens the dialog and the LateUpdate that
            // answers it. It therefore sees the dialog in the opening frame and again in the frame
            // that closes it, which is why two true values are expected.
            sawShowing.push_back(NativeDialog::IsShowing());
        }
    }
    bool openOnBack = true;
    std::vector<std::string> answers;
    std::vector<bool> sawShowing;
};

TEST_F(NativeDialogTest, TheBackKeyAnswersTheLastButtonButNotInTheFrameTheDialogOpened) {
    auto& screen = engine::CreateGameObject("Screen").AddComponent<BackKeyScreen>();
    // One frame passes without the key, so the press comes to a screen that is already running.
    Frame();
    input->BackNextFrame();
    Frame();
    ASSERT_TRUE(NativeDialog::IsShowing()) << "opened by the press";
    EXPECT_TRUE(screen.answers.empty()) << "the press that opened it does not answer it";

    input->BackNextFrame();
    Frame();
    // "No" is the last of the two buttons, so the back key acts as the cautious choice here.
    EXPECT_EQ(screen.answers, std::vector<std::string>{"No"});
    EXPECT_FALSE(NativeDialog::IsShowing());
    EXPECT_EQ(screen.sawShowing, (std::vector<bool>{true, true}))
        << "Update saw the dialog in both frames: the key was the dialog's";
}

TEST_F(NativeDialogTest, ASecondDialogWaitsForTheFirstToAnswer) {
    Show("First", {"A", "B"});
    Show("Second", {"C"});
    // This one calls NativeDialog::Show directly because its callback must open a further dialog
    // while it is being answered.
    NativeDialog::Show("Third", "", {"D"}, [this](const std::string& pressed) {
        answers.push_back("Third:" + pressed);
        Show("Fourth", {"E"});
    });
    // "First" is open and does not count; "Second" and "Third" are waiting.
    EXPECT_EQ(NativeDialog::QueuedCount(), 2u);
    EXPECT_EQ(NativeDialog::Current()->title, "First");
    const char* const order[] = {"First", "Second", "Third", "Fourth"};
    for (const char* title : order) {
        SCOPED_TRACE(title);
        // The frame lets the view of the dialog just answered go away; without it the count of
        // views below could include the old one.
        Frame();
        ASSERT_NE(NativeDialog::Current(), nullptr);
        EXPECT_EQ(NativeDialog::Current()->title, title);
        EXPECT_EQ(engine::FindObjectsOfType<NativeDialogView>().size(), 1u)
            << "only the open dialog is on screen";
        // Answering brings up the next in line. When "Third" is answered the queue is empty, and
        // "Fourth", added from inside that callback, must still get its turn.
        ASSERT_TRUE(NativeDialog::Answer(0));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"First:A", "Second:C", "Third:D", "Fourth:E"}));
    EXPECT_FALSE(NativeDialog::IsShowing());
}

TEST_F(NativeDialogTest, BadAnswersAndButtonListsAreRefusedOrMended) {
    engine::LogCapture capture;
    // With nothing open, Answer returns false and logs, and no callback runs.
    EXPECT_FALSE(NativeDialog::Answer(0));
    EXPECT_TRUE(capture.Contains("no dialog is open to answer"));

    // Four buttons are cut to three, so the valid indexes are 0 to 2. Both 3 and -1 are refused,
    // and the dialog stays open for a proper answer.
    Show("Many", {"1", "2", "3", "4"});
    EXPECT_TRUE(capture.Contains("'Many' asks for 4 buttons; showing the first 3"));
    EXPECT_EQ(NativeDialog::Current()->buttons, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(NativeDialog::Answer(3));
    EXPECT_FALSE(NativeDialog::Answer(-1));
    EXPECT_TRUE(capture.Contains("'Many' has no button 3"));
    EXPECT_TRUE(NativeDialog::IsShowing());
    ASSERT_TRUE(NativeDialog::Answer(2));

    // An empty list would leave no way to close the dialog, so it gets a single "OK".
    Show("None", {});
    EXPECT_EQ(NativeDialog::Current()->buttons, (std::vector<std::string>{"OK"}));
    ASSERT_TRUE(NativeDialog::Answer(0));
    EXPECT_EQ(answers, (std::vector<std::string>{"Many:3", "None:OK"}));
}

TEST_F(NativeDialogTest, ThePanelGrowsWithItsTextAndLongLabelsStack) {
    Show("Short", {"Yes", "No"}, "One line");
    // The size is copied, as the view it comes from is gone after the answer.
    const glm::vec2 small = View()->panelSize();
    ASSERT_TRUE(NativeDialog::Answer(0));
    // View looks up by type, so the closed dialog must be off the scene before the next view is
    // asked for.
    Frame();
    std::string longMessage;
    // Thirty times 26 characters make 780, enough to wrap over many lines.
    for (int i = 0; i < 30; ++i) {
        longMessage += "a long message that wraps ";
    }
    Show("Long", {"Try again later today", "Cancel this for now"}, longMessage);
    const NativeDialogView* view = View();
    // The panel must be clearly taller than the one-line dialog, by more than 200 units, yet still
    // fit a screen 1920 high.
    EXPECT_GT(view->panelSize().y, small.y + 200.0f);
    EXPECT_LE(view->panelSize().y, 1920.0f);
    EXPECT_FALSE(view->buttonsSideBySide());
    ASSERT_TRUE(NativeDialog::Answer(1));
    Frame();
    Show("Three", {"A", "B", "C"});
    EXPECT_FALSE(View()->buttonsSideBySide()) << "three buttons always stack";
}

TEST_F(NativeDialogTest, ItFadesInOnRealTimeInAPausedGame) {
    // With a time scale of 0 scaled time stands still, so a fade that used it would stay at 0.
    engine::Time::SetTimeScale(0.0f);
    Show("Paused", {"OK"});
    auto* group = engine::Find("NativeDialog")->GetComponent<engine::ui::CanvasGroup>();
    // No frame has run since Show, so the fade is still at its start.
    EXPECT_EQ(group->alpha(), 0.0f);
    Frames(30);
    EXPECT_EQ(group->alpha(), 1.0f);
    // The tap also shows that buttons work while the game is paused.
    TapOn(*Button(0));
    EXPECT_EQ(answers, std::vector<std::string>{"Paused:OK"});
}

TEST(NativeDialogWithoutEngine, AnswersTheLastButtonAtOnce) {
    // There is no fixture here to clear what earlier tests left in the static state.
    NativeDialog::Reset();
    std::string pressed;
    engine::LogCapture capture;
    NativeDialog::Show("Nowhere", "", {"Yes", "No"}, [&](const std::string& p) { pressed = p; });
    // No frame has run: the callback came from within Show itself, with the last button as the
    // answer.
    EXPECT_EQ(pressed, "No");
    EXPECT_FALSE(NativeDialog::IsShowing());
    EXPECT_TRUE(capture.Contains("no engine to show 'Nowhere' in"));
}

TEST(NativeDialogWithoutEngine, ADialogThatGoesWithItsEngineIsDroppedUnanswered) {
    NativeDialog::Reset();
    int answered = 0;
    {
        engine::Engine engine(std::make_unique<engine::ManualClock>());
        NativeDialog::Show("Gone", "", {"OK"}, [&](const std::string&) { ++answered; });
        EXPECT_TRUE(NativeDialog::IsShowing());
    }
    // The capture starts after the engine is gone, so the message it finds comes from the
    // IsShowing call below. The loss of the dialog is noticed on that call, not at the moment the
    // engine ends.
    engine::LogCapture capture;
    EXPECT_FALSE(NativeDialog::IsShowing());
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(capture.Contains("'Gone' went with its scene, unanswered"));
    // The callback refers to a local variable, so nothing of the dialog may outlast this test.
    NativeDialog::Reset();
}

}  // namespace
}  // namespace services
