/*
 * Settles who gets a press of the back key when several screens could answer it. A press goes out
 * through BackButton::OnBackButton; a screen that wants it answers with SetPriority, handing over
 * a callback and a number, and once the listeners have answered, the callback with the highest
 * number runs. The main menu competes with 0 by offering the quit dialog, the level select with 1,
 * and the stubs with the number a test gives them, while an open pause overlay closes during the
 * notification itself. Dialog, quit request, language and time scale are shared state that lasts
 * from one press to the next.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/time/Time.h"
#include "platform/localization/LanguageSource.h"
#include "tests/game/ui/ScreensFixture.h"

namespace screenstest {
namespace {

using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::NotifyEvent;

// A screen of the kind the character menus and pop-ups are: while it is open it answers
// the back key with its priority, and counts the presses it was chosen for.
class ScreenStub {
  public:
    // Construction is registration, so the order in which a test creates its stubs is the order in
    // which they hear the key. The order vector is borrowed and must outlive the stub; with
    // nullptr the stub just counts.
    ScreenStub(std::int32_t priority, std::vector<std::string>* order = nullptr,
               std::string name = {})
        : priority_(priority), order_(order), name_(std::move(name)) {
        // The handler is bound to this very object, so a stub must stay at its address while
        // subscribed.
        subscription_ = EventSubscription::Subscribe(
            UI::BackButton::OnBackButton, NotifyEvent::Bind<&ScreenStub::OnBackPressed>(*this));
    }

    // Clearing this keeps the stub subscribed but makes it offer nothing, like a screen that
    // exists but is closed.
    bool open = true;
    int chosen = 0;
    const void* sender = nullptr;

    // Hearing the key is not yet winning it: this merely enters the competition, and Chosen runs
    // if the offer wins.
    void OnBackPressed(const void*, const GameEventArgs&) {
        if (open) {
            UI::BackButton::SetPriority(priority_, NotifyEvent::Bind<&ScreenStub::Chosen>(*this));
        }
    }
    void Chosen(const void* from, const GameEventArgs&) {
        ++chosen;
        sender = from;
        if (order_ != nullptr) {
            order_->push_back(name_);
        }
    }

  private:
    std::int32_t priority_;
    std::vector<std::string>* order_;
    std::string name_;
    // Declared last and therefore destroyed first, so the subscription goes while the other
    // members still exist.
    EventSubscription subscription_;
};

class BackButtonTest : public ScreensFixture {
  protected:
    // The main menu is built before any stub, so it is there as the lowest bidder unless a test
    // closes it.
    BackButtonTest() {
        BuildBackButton();
        BuildMainMenu();
        Frame();
    }

    static bool DialogShown() { return services::NativeDialog::IsShowing(); }
};

TEST_F(BackButtonTest, TheHighestPriorityWinsAndAmongEqualsTheFirstRegistered) {
    std::vector<std::string> order;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> screens;  // in registration order
        const char* chosen;
    };
    // The third case puts the higher number first, so a rule of "last one wins" would fail it. The
    // last two swap the names at equal priority, which shows that registration order decides and
    // not the name.
    const std::vector<Case> cases = {
        {"a character menu over the main menu", {{"character menu", 1}}, "character menu"},
        {"a pop-up over a character menu", {{"character menu", 1}, {"pop-up", 2}}, "pop-up"},
        {"a pop-up registered first", {{"pop-up", 2}, {"character menu", 1}}, "pop-up"},
        {"two of one priority", {{"first", 1}, {"second", 1}}, "first"},
        {"two of one priority, reversed", {{"second", 1}, {"first", 1}}, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order.clear();
        // Made anew for each case, so the stubs of one case are gone before the next press. The
        // unique_ptr keeps every stub at its address when the vector grows, which the bound
        // handlers depend on.
        std::vector<std::unique_ptr<ScreenStub>> stubs;
        for (const auto& [name, priority] : c.screens) {
            stubs.push_back(std::make_unique<ScreenStub>(priority, &order, name));
        }
        PressBack();
        // Comparing the whole vector checks the winner and the number of calls together: no call,
        // or a second one, makes the vectors differ.
        EXPECT_EQ(order, std::vector<std::string>{c.chosen}) << "exactly one handler is called";
        EXPECT_FALSE(DialogShown()) << "the main menu (priority 0) lost";
        for (const std::unique_ptr<ScreenStub>& stub : stubs) {
            if (stub->chosen > 0) {
                EXPECT_EQ(stub->sender, back) << "the back key is the sender";
            }
        }
    }
}

TEST_F(BackButtonTest, AHandlerRegisteredTwiceKeepsItsFirstPriority) {
    // Members are initialised in order, so the stub offers Chosen with 1 first and Again offers
    // the same callback with 5 afterwards. The second offer must neither raise the first nor add
    // an entry.
    struct Twice {
        ScreenStub stub{1};
        EventSubscription again = EventSubscription::Subscribe(
            UI::BackButton::OnBackButton, NotifyEvent::Bind<&Twice::Again>(*this));
        void Again(const void*, const GameEventArgs&) {
            UI::BackButton::SetPriority(5, NotifyEvent::Bind<&ScreenStub::Chosen>(stub));
        }
    } twice;
    // Two lies between the offers 1 and 5, so the winner tells which one counted: with 1 kept, the
    // middle stub wins 2 to 1; had 5 replaced it, the other stub would win 5 to 2.
    ScreenStub middle(2);
    PressBack();
    EXPECT_EQ(middle.chosen, 1);
    EXPECT_EQ(twice.stub.chosen, 0);
    // The list is read after the press, so it must still hold that press's entries: 0 for the main
    // menu, 1 for the stub and 2 for the middle.
    EXPECT_EQ(UI::BackButton::PriorityList.size(), 3U) << "main menu, the stub once, the middle";
}

TEST_F(BackButtonTest, TheMainMenuAloneAsksBeforeQuittingAndOnlyYesQuits) {
    struct Case {
        const char* name;
        int answer;  // -1: the back key answers the dialog
        bool quits;
    };
    for (const Case c : {Case{"yes", 0, true}, Case{"no", 1, false}, Case{"back key", -1, false}}) {
        SCOPED_TRACE(c.name);
        // The "yes" case leaves a quit request behind; without the reset the cases after it would
        // find it still set.
        services::Application::Reset();
        PressBack();
        ASSERT_TRUE(DialogShown()) << "the dialog stays up past the press that opened it";
        const services::NativeDialog::Request* dialog = services::NativeDialog::Current();
        EXPECT_EQ(dialog->title, "Quit Pelloran");
        EXPECT_EQ(dialog->message, "Are you sure you want to stop playing Pelloran");
        EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"Yes", "No"}));
        if (c.answer < 0) {
            // With the dialog up, a second press counts as "No": it takes the dialog down and
            // requests no quit.
            PressBack();
        } else {
            services::NativeDialog::Answer(c.answer);
            // A frame passes before the checks, so a dialog put up again just after the answer
            // would be noticed as well.
            Frame();
        }
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(services::Application::quitRequested(), c.quits);
        EXPECT_FALSE(services::NativeDialog::IsShowing()) << "no second dialog";
    }
}

TEST_F(BackButtonTest, TheQuitDialogSpeaksThePlayersLanguage) {
    auto source = std::make_shared<localization::LanguageSource>("test");
    source->AddLanguage("en", "English");
    source->AddLanguage("de", "Deutsch");
    // The English text doubles as the lookup key, so these strings must match the menu's own
    // wording exactly.
    source->SetTranslation("Quit Pelloran", "de", "Pelloran beenden");
    source->SetTranslation("Are you sure you want to stop playing Pelloran", "de",
                           "Willst du wirklich aufhören?");
    source->SetTranslation("Yes", "de", "Ja");
    source->SetTranslation("No", "de", "Nein");
    localization::LocalizationManager::AddSource(source);
    // Asserted because a refused language would leave the texts in English and make the checks
    // below fail for a misleading reason.
    ASSERT_TRUE(localization::LocalizationManager::SetLanguage("de"));
    PressBack();
    ASSERT_TRUE(DialogShown());
    const services::NativeDialog::Request* dialog = services::NativeDialog::Current();
    EXPECT_EQ(dialog->title, "Pelloran beenden");
    EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"Ja", "Nein"}));
    EXPECT_EQ(menu->stringYes, "Ja");
    // Answers go by button position, not by caption, so 0 still means yes when the button reads
    // "Ja".
    services::NativeDialog::Answer(0);
    EXPECT_TRUE(services::Application::quitRequested());
    // The localization manager is shared by the whole process; a test that runs later would
    // otherwise meet the German texts.
    localization::LocalizationManager::Reset();
}

TEST_F(BackButtonTest, WhileADialogIsUpTheScreensDoNotHearTheKey) {
    PressBack();
    ASSERT_TRUE(DialogShown());
    // Open and with priority 2, this stub would win the next press if the screens were told of it
    // at all, so a count of 0 shows that the dialog took the key before them.
    ScreenStub popup(2);
    PressBack();
    EXPECT_EQ(popup.chosen, 0) << "the dialog owns the key";
    EXPECT_FALSE(DialogShown()) << "and answered no with it";
    EXPECT_FALSE(services::Application::quitRequested());
}

TEST_F(BackButtonTest, AClosedMainMenuDoesNotOfferToQuit) {
    menu->Close();
    // Closing plays a leave first, and the menu counts as open until that is over; the sixty
    // frames see it through.
    Frames(60);
    PressBack();
    EXPECT_FALSE(DialogShown());
}

TEST_F(BackButtonTest, ThePauseOverlayClosesEvenWhenAnotherScreenIsChosen) {
    engine::GameObject& pauseRoot = engine::CreateGameObject("Pause");
    auto& pause = pauseRoot.AddComponent<UI::PauseMenu>();
    engine::GameObject& overlay = engine::CreateGameObject("Overlay", &pauseRoot);
    pause.content = &overlay;
    pause.closeButton =
        &engine::CreateGameObject("Resume", &overlay).AddComponent<engine::ui::Button>();
    pause.closeButton->onClick.AddListener([&pause] { pause.CloseMenu(); });
    overlay.SetActive(false);
    menu->Close();
    Frames(60);
    // Half speed instead of 1, so that giving back the scale from before the pause can be told
    // from simply setting normal speed.
    engine::Time::SetTimeScale(0.5f);
    pause.OpenMenu();
    // The pop-up competes with 2 in the same press that closes the overlay: closing happens while
    // listeners are being told, outside the contest, so it neither uses up the press nor needs to
    // win it.
    ScreenStub popup(2);
    PressBack();
    EXPECT_FALSE(overlay.activeSelf()) << "the overlay closed during the notification";
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(popup.chosen, 1) << "and the chosen screen still had the press";

    // With the pop-up closed too, nobody should react. No openButton is wired here, unlike in
    // RunPause, so the key has no pause control to act for.
    popup.open = false;
    PressBack();
    EXPECT_EQ(popup.chosen, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "a closed overlay does nothing";
}

TEST_F(BackButtonTest, TheLevelSelectClosesBeforeTheMainMenuWouldAsk) {
    BuildLevelSelect();
    Frame();
    select->OpenMenu();
    Frames(30);
    PressBack();
    EXPECT_FALSE(DialogShown()) << "the level select (priority 1) beats the main menu";
    // The group stops taking input as soon as the close begins, while the screen is checked for
    // being off sixty frames later, when the leave has had time to play.
    EXPECT_FALSE(select->canvasGroup->interactable()) << "its close button was clicked";
    Frames(60);
    EXPECT_FALSE(screen->activeSelf());

    // The main menu was open all along and lost the first press 0 to 1; now nothing outbids it.
    PressBack();
    EXPECT_TRUE(DialogShown()) << "with the level select gone the main menu asks";
}

// The run's pause as the scene wires it: the pause control opens the overlay, the overlay's
// resume button closes it.
struct RunPause {
    UI::PauseMenu* menu = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* control = nullptr;

    RunPause() {
        engine::GameObject& root = engine::CreateGameObject("Pause");
        menu = &root.AddComponent<UI::PauseMenu>();
        overlay = &engine::CreateGameObject("Overlay", &root);
        menu->content = overlay;
        menu->closeButton =
            &engine::CreateGameObject("Resume", overlay).AddComponent<engine::ui::Button>();
        // The listeners capture a copy of the pointer and not this, so they do not depend on the
        // RunPause object itself.
        UI::PauseMenu* pause = menu;
        menu->closeButton->onClick.AddListener([pause] { pause->CloseMenu(); });
        // Created without a parent, so switching the overlay off does not take the pause control
        // off the screen with it.
        control = &engine::CreateGameObject("PauseControl");
        menu->openButton = &control->AddComponent<engine::ui::Button>();
        menu->openButton->onClick.AddListener([pause] { pause->OpenMenu(); });
        // Switched off once the wiring is done, so a test starts with the run going and the
        // overlay closed.
        overlay->SetActive(false);
    }
};

TEST_F(BackButtonTest, DuringARunTheKeyPausesAndResumesAfterAnyPopupOverTheRun) {
    menu->Close();
    Frames(60);
    RunPause pause;
    ScreenStub popup(2);
    // A value other than 1 again, traced through three presses: the pop-up takes the first and the
    // scale stays 0.5, the second pauses and sets 0, the third resumes and must bring back 0.5.
    engine::Time::SetTimeScale(0.5f);

    PressBack();
    EXPECT_EQ(popup.chosen, 1) << "a pop-up over the run closes first";
    EXPECT_FALSE(pause.overlay->activeSelf());

    popup.open = false;
    PressBack();
    EXPECT_TRUE(pause.overlay->activeSelf()) << "then the key pauses, as the pause control does";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(DialogShown()) << "a run is never asked whether to quit the game";

    PressBack();
    EXPECT_FALSE(pause.overlay->activeSelf()) << "pressed again it resumes";
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(BackButtonTest, WithoutItsPauseControlOnScreenTheKeyLeavesTheClockAlone) {
    menu->Close();
    Frames(60);
    RunPause pause;
    struct Case {
        const char* what;
        bool shown;
        bool interactable;
    };
    for (const Case& c : {Case{"hidden", false, true}, Case{"refusing input", true, false}}) {
        SCOPED_TRACE(c.what);
        // Both properties are set in each case, so the second case also brings back the control
        // that the first one hid.
        pause.control->SetActive(c.shown);
        pause.menu->openButton->SetInteractable(c.interactable);
        PressBack();
        EXPECT_FALSE(pause.overlay->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(BackButtonTest, AMainMenuOnItsWayOutToARunDoesNotAskToQuit) {
    menu->Close();
    Frame();
    // Guards the premise: isOpen is still true during the leave, so the menu cannot go by that
    // flag alone when it decides whether to ask. Had the leave already ended, this would merely
    // repeat the test of a closed menu.
    ASSERT_TRUE(menu->isOpen) << "the menu still plays its leave";
    PressBack();
    EXPECT_FALSE(DialogShown());
    Frames(60);
    menu->Open();
    Frame();
    PressBack();
    EXPECT_TRUE(DialogShown()) << "open again, it asks as before";
}

}  // namespace
}  // namespace screenstest
