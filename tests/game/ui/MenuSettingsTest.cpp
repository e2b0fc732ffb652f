/*
 * Checks the settings screen: its toggles against the switches and saves behind them, its buttons
 * for outside addresses, and the layout of those buttons. Build makes the whole scene from a set
 * of saved values, and Open moves the screen in so that its toggles take taps. Information has to
 * run both ways, from a switch to its toggle when the screen starts or opens and from a toggle to
 * its switch on a tap, without the first setting off the second. MenuSettingsLinksTest builds a
 * smaller screen, with the button row and its card in place of the toggles.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/menu/MenuScreenManager.h"
#include "framework/saving/SaveManager.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/haptics/VibrationManager.h"
#include "game/ui/MenuSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/ExternalLinks.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

using Audio::AudioMixerGroupSettings;
using engine::input::FocusPause;
using engine::ui::Toggle;
using Framework::Menu::MenuScreenManager;
using Framework::Saving::SaveManager;
using Haptics::VibrationManager;

// The settings screen as the scene has it: the two mixer switches, the vibration manager, and
// the screen with its four toggles under its visual root.
class MenuSettingsTest : public Audio::testing::AudioFixture {
  protected:
    MenuSettingsTest() {
        // Haptics, links and the move delay are static state shared by all tests, so they are
        // reset here and again in the destructor. In log-only mode a link is recorded for
        // lastOpened instead of being opened.
        haptics::Haptics::Reset();
        services::ExternalLinks::Reset();
        services::ExternalLinks::SetLogOnly(true);
        // With no delay the screen moves in within the two frames that Open allows.
        MenuScreenManager::moveDelay = 0.0F;
    }
    ~MenuSettingsTest() override {
        haptics::Haptics::Reset();
        services::ExternalLinks::Reset();
        MenuScreenManager::moveDelay = 0.0F;
    }

    // Values are given in this order: effects, music, focus pause. Vibration is left out; its
    // toggle is expected to start on in every case.
    struct Saved {
        bool sfx;
        bool music;
        bool focusPause;
    };

    MenuSettings& Build() { return Build({true, true, true}); }
    MenuSettings& Build(Saved saved) {
        // The saves go in before the switches are made, because those take their state from them
        // when they wake.
        SaveManager::Save(saved.sfx, "isSFXOn");
        SaveManager::Save(saved.music, "isMusicOn");
        FocusPause::SetSettingEnabled(saved.focusPause);
        sfx = &CreateMixerSwitch("SFX");
        music = &CreateMixerSwitch("Music");
        engine::GameObject& vibrationObject = engine::CreateGameObject("VibrationManager");
        // Kept inactive while its field is set, so that the manager wakes with the field already
        // in place.
        vibrationObject.SetActive(false);
        vibration = &vibrationObject.AddComponent<VibrationManager>();
        vibration->useAndroidVibrationForTesting = true;
        vibrationObject.SetActive(true);

        engine::GameObject& object = engine::CreateGameObject("Settings");
        // Inactive until the references below are filled in, as the screen works with them from
        // the moment it starts.
        object.SetActive(false);
        object.AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& root = engine::CreateGameObject("Settings root", &object);
        // The visual root starts hidden, so the screen begins closed although its own object is
        // active. The toggles beneath it must show the right state even so.
        root.SetActive(false);
        MenuSettings& screen = object.AddComponent<MenuSettings>();
        screen.menuScreen = &root;
        screen.SFX_mixerGroupSettings = sfx;
        screen.Music_mixerGroupSettings = music;
        screen.SFX_toggle = &AddToggle(root, "Sound effects");
        screen.Music_toggle = &AddToggle(root, "Music");
        screen.Vibration_toggle = &AddToggle(root, "Vibration");
        screen.FocusPause_toggle = &AddToggle(root, "Pause when the window loses focus");
        object.SetActive(true);
        Frame();
        return screen;
    }

    AudioMixerGroupSettings& CreateMixerSwitch(const char* group) {
        AudioMixerGroupSettings& settings = Prepare<AudioMixerGroupSettings>(group);
        // Has to be set between Prepare and Wake, so the switch knows its group when it wakes.
        settings.mixerGroup = group;
        Wake(settings);
        return settings;
    }

    static Toggle& AddToggle(engine::GameObject& root, const char* name) {
        auto& toggle = engine::CreateGameObject(name, &root).AddComponent<Toggle>();
        // A toggle left on by default would hide a screen that never set it.
        toggle.SetIsOnWithoutNotify(false);
        return toggle;
    }

    // Opens the screen and lets it finish moving in, so that its toggles take taps.
    void Open(MenuSettings& screen) {
        screen.OpenMenu();
        Frames(2);
    }

    // Set by Build; the objects belong to their game objects. After those are destroyed the
    // pointers must not be used until the next Build.
    AudioMixerGroupSettings* sfx = nullptr;
    AudioMixerGroupSettings* music = nullptr;
    VibrationManager* vibration = nullptr;
};

TEST_F(MenuSettingsTest, TheTogglesShowTheSavedSwitches) {
    struct Case {
        const char* label;
        Saved saved;
    };
    const Case cases[] = {
        {"everything on", {true, true, true}},
        {"effects off", {false, true, true}},
        {"music off, focus pause off", {true, false, false}},
        {"everything off", {false, false, false}},
    };
    for (const Case& c : cases) {
        // The screen is not opened here: the toggles have to be right from its start.
        MenuSettings& screen = Build(c.saved);
        EXPECT_EQ(screen.SFX_toggle->isOn(), c.saved.sfx) << c.label;
        EXPECT_EQ(screen.Music_toggle->isOn(), c.saved.music) << c.label;
        EXPECT_EQ(screen.FocusPause_toggle->isOn(), c.saved.focusPause) << c.label;
        EXPECT_TRUE(screen.Vibration_toggle->isOn()) << c.label << ": vibration starts on";
        // Toggles begin off, so showing a saved "on" changes them. If that change were passed on
        // as a tap would be, the switches could be altered by merely being shown.
        EXPECT_EQ(sfx->isOn, c.saved.sfx) << c.label << ": showing changes no switch";
        EXPECT_EQ(music->isOn, c.saved.music) << c.label;
        // The switches and the manager are objects of their own, outside the screen, and have to
        // go one by one before the next Build makes new ones.
        engine::Destroy(screen.gameObject());
        engine::Destroy(sfx->gameObject());
        engine::Destroy(music->gameObject());
        engine::Destroy(vibration->gameObject());
        Frame();
    }
}

TEST_F(MenuSettingsTest, FlippingAToggleSwitchesAndKeepsItsSetting) {
    MenuSettings& screen = Build();
    Open(screen);
    // A snapshot of the live values and, for the two mixer switches, the saved ones. The order
    // matters: Flip::changed refers to it by index.
    const auto switches = [&] {
        return std::vector<bool>{sfx->isOn,
                                 SaveManager::Load<bool>("isSFXOn"),
                                 music->isOn,
                                 SaveManager::Load<bool>("isMusicOn"),
                                 vibration->vibrationsActive,
                                 FocusPause::SettingEnabled()};
    };
    struct Flip {
        const char* label;
        // A pointer to member, so that the table can name a toggle before it is looked up on the
        // screen.
        engine::Ref<Toggle> MenuSettings::*toggle;
        std::vector<std::size_t> changed;  // indices into switches()
    };
    const Flip flips[] = {
        {"sound effects", &MenuSettings::SFX_toggle, {0, 1}},
        {"music", &MenuSettings::Music_toggle, {2, 3}},
        {"vibration", &MenuSettings::Vibration_toggle, {4}},
        {"focus pause", &MenuSettings::FocusPause_toggle, {5}},
    };
    for (const Flip& flip : flips) {
        Toggle& toggle = *(screen.*flip.toggle);
        // Off first, because Build() starts with all settings on; the second click brings the
        // setting back for the next row.
        for (const bool expected : {false, true}) {
            const std::vector<bool> before = switches();
            toggle.Click();
            EXPECT_EQ(toggle.isOn(), expected) << flip.label;
            // Starts from the state before the click and alters only the expected entries, so a
            // toggle wired to the wrong setting fails as well. Turning the effects off must change
            // entries 0 and 1 and leave 2 to 5 as they were.
            std::vector<bool> after = before;
            for (const std::size_t index : flip.changed) {
                after[index] = expected;
            }
            EXPECT_EQ(switches(), after) << flip.label << " turned " << (expected ? "on" : "off");
            Frame();
        }
    }
}

TEST_F(MenuSettingsTest, OpeningTheScreenShowsSwitchesChangedElsewhere) {
    MenuSettings& screen = Build();
    // Changed behind the screen's back while it is closed; its toggles were set to "on" at the
    // start and are now out of date.
    music->ValueChanged(false);
    vibration->ToggleActive();
    FocusPause::SetSettingEnabled(false);
    Open(screen);
    EXPECT_FALSE(screen.Music_toggle->isOn());
    EXPECT_FALSE(screen.Vibration_toggle->isOn());
    EXPECT_FALSE(screen.FocusPause_toggle->isOn());
    // The one switch left alone, to show that opening reads each setting and does not simply turn
    // toggles off.
    EXPECT_TRUE(screen.SFX_toggle->isOn());
    // Passing the refreshed toggle on as a tap would flip vibration back to on.
    EXPECT_FALSE(vibration->vibrationsActive) << "showing a switch does not flip it";
}

TEST_F(MenuSettingsTest, TogglesOutlivingTheScreenNoLongerReachIt) {
    MenuSettings& screen = Build();
    Toggle& toggle = *screen.SFX_toggle;
    // Moves the toggle out of the screen's hierarchy, so that destroying the screen leaves it
    // alive.
    toggle.gameObject().transform().SetParent(nullptr);
    engine::Destroy(screen.gameObject());
    Frame();
    // The click still works on the toggle itself, but the screen that listened to it is gone and
    // must no longer be called.
    toggle.Click();
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(sfx->isOn);
}

TEST_F(MenuSettingsTest, TheSocialButtonsOpenTheirAddresses) {
    // `atOnce` is the address opened by the press itself, `afterwards` the one last opened when
    // `later` seconds have passed. Where the two are equal, nothing more may be opened.
    struct Case {
        const char* label;
        void (MenuSettings::*press)();
        bool leavesTheGame;
        const char* atOnce;
        float later;
        const char* afterwards;
    };
    const Case cases[] = {
        {"like us: the app page, then the web page", &MenuSettings::OnButtonPressedLikeUs, false,
         "https://social.example/app/pelloran", 0.3F, "https://social.example/pelloran"},
        {"follow us: the app page, then the web page", &MenuSettings::OnButtonPressedFollowUs,
         false, "https://micro.example/app/pelloran", 1.0F, "https://micro.example/pelloran"},
        {"follow us: the app took over, no web page", &MenuSettings::OnButtonPressedFollowUs, true,
         "https://micro.example/app/pelloran", 1.0F, "https://micro.example/app/pelloran"},
        {"rate us: the store page", &MenuSettings::OnButtonPressedRateUs, false,
         "market://details?id=com.kestrow.pelloran", 1.0F,
         "market://details?id=com.kestrow.pelloran"},
    };
    MenuSettings& screen = Build();
    screen.bundleIdentifier = "com.kestrow.pelloran";
    screen.FacebookPage = "https://social.example/app/pelloran";
    screen.FacebookURL = "https://social.example/pelloran";
    screen.TwitterPage = "https://micro.example/app/pelloran";
    screen.TwitterURL = "https://micro.example/pelloran";
    for (const Case& c : cases) {
        // Forgets the address of the previous case, which could otherwise pass for this one's.
        // Log-only mode is set again after the reset.
        services::ExternalLinks::Reset();
        services::ExternalLinks::SetLogOnly(true);
        (screen.*c.press)();
        EXPECT_EQ(services::ExternalLinks::lastOpened(), c.atOnce) << c.label;
        if (c.leavesTheGame) {
            // Leaving for the app and coming back before the delay is over: the page in the app
            // was reached, so the web page must stay closed.
            screen.OnApplicationPause(true);
            screen.OnApplicationPause(false);
        }
        // Looks two frames before the delay ends and two after it. For 0.3 s, which is 18 frames,
        // that means after 16 and 20.
        Frames(static_cast<int>(c.later * 60.0F) - 2);
        EXPECT_EQ(services::ExternalLinks::lastOpened(), c.atOnce) << c.label << ": not yet";
        Frames(4);
        EXPECT_EQ(services::ExternalLinks::lastOpened(), c.afterwards) << c.label;
        // A flag left set would make the next press believe that the app had already taken over.
        EXPECT_FALSE(screen.hasLeftApp) << c.label;
    }
}

TEST_F(MenuSettingsTest, AnEmptyAddressOpensNothingAndSaysSo) {
    MenuSettings& screen = Build();
    engine::LogCapture capture;
    screen.OnButtonPressedLikeUs();
    screen.OnButtonPressedFollowUs();
    // 1.5 s outlasts both delays, 0.3 s and 1 s, so the web pages have had their turn too.
    Frames(90);
    screen.OnButtonPressedRateUs();
    EXPECT_EQ(services::ExternalLinks::lastOpened(), "");
    for (const char* field : {"FacebookPage", "FacebookURL", "TwitterPage", "TwitterURL"}) {
        // Each field is named once: the two pages at the press, the two URLs when their delay
        // ends.
        EXPECT_EQ(capture.Count(field, engine::LogLevel::Warning), 1U) << field;
    }
    EXPECT_EQ(capture.Count("bundle identifier", engine::LogLevel::Warning), 1U);
}

// The social row as the settings card lays it out: three buttons side by side, a row of two
// below them, all pinned to the top of a centred card.
class MenuSettingsLinksTest : public MenuSettingsTest {
  protected:
    // Heights are measured from the top of the card, negative downwards, so the lower row sits 160
    // units below the buttons.
    static constexpr float kRowY = -600.0F;
    static constexpr float kBelowY = -760.0F;
    static constexpr float kCardHeight = 1400.0F;
    static constexpr float kSlotX[3] = {-300.0F, 0.0F, 300.0F};

    engine::ui::RectTransform& Pinned(const char* name, glm::vec2 at) {
        auto& rect = engine::CreateGameObject(name, card).AddComponent<engine::ui::RectTransform>();
        // Both anchors at the middle of the top edge: when the card's height changes, positions
        // keep their meaning, and a row moves only if the screen moves it.
        rect.SetAnchors({0.5F, 1.0F}, {0.5F, 1.0F});
        rect.SetAnchoredPosition(at);
        return rect;
    }

    // Gives each social button just one of its two addresses, which has to be enough to keep it.
    // This screen gets no toggles or mixer switches, so it also has to start with those references
    // unset.
    MenuSettings& BuildWithLinks(const std::string& bundle, const std::string& facebook,
                                 const std::string& twitter) {
        engine::GameObject& object = engine::CreateGameObject("Settings");
        settings = &object;
        // The buttons and addresses must be in place before the screen starts, because the row is
        // laid out from them then.
        object.SetActive(false);
        object.AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& root = engine::CreateGameObject("Settings root", &object);
        card = &engine::CreateGameObject("Card", &root);
        cardRect = &card->AddComponent<engine::ui::RectTransform>();
        cardRect->SetSizeDelta({900.0F, kCardHeight});
        Pinned("Above", {0.0F, -300.0F});
        MenuSettings& screen = object.AddComponent<MenuSettings>();
        screen.menuScreen = &root;
        const char* names[] = {"RateUs", "LikeUs", "FollowUs"};
        engine::Ref<engine::ui::Button>* fields[] = {&screen.RateUs_button, &screen.LikeUs_button,
                                                     &screen.FollowUs_button};
        // Names, fields and `buttons` share one order: rate, like, follow. The tables of expected
        // values use it as well.
        for (std::size_t i = 0; i < 3; ++i) {
            engine::ui::RectTransform& slot = Pinned(names[i], {kSlotX[i], kRowY});
            *fields[i] = &slot.gameObject().AddComponent<engine::ui::Button>();
            buttons[i] = &slot;
        }
        below = &Pinned("AccountRow", {0.0F, kBelowY});
        screen.bundleIdentifier = bundle;
        screen.FacebookURL = facebook;
        screen.TwitterPage = twitter;
        object.SetActive(true);
        Frame();
        return screen;
    }

    // All of these lie in the tree under `settings`, so destroying it ends them together; the next
    // BuildWithLinks sets them anew.
    engine::GameObject* settings = nullptr;
    engine::GameObject* card = nullptr;
    engine::ui::RectTransform* cardRect = nullptr;
    engine::ui::RectTransform* buttons[3] = {};
    engine::ui::RectTransform* below = nullptr;
};

TEST_F(MenuSettingsLinksTest, AButtonWithNowhereToGoHidesAndTheRestCentre) {
    struct Case {
        const char* label;
        std::string bundle, facebook, twitter;
        bool shown[3];
        float x[3];  // of the shown ones
    };
    // Shown buttons keep their spacing of 300 and are centred as a group: three stand at -300, 0
    // and 300, two at -150 and 150, one at 0. The x of a hidden button is not looked at.
    const Case cases[] = {
        {"all three",
         "com.kestrow.pelloran",
         "https://social.example/p",
         "https://micro.example/p",
         {true, true, true},
         {-300.0F, 0.0F, 300.0F}},
        {"like us alone", "", "https://social.example/p", "", {false, true, false}, {0, 0.0F, 0}},
        {"rate and follow",
         "com.kestrow.pelloran",
         "",
         "https://micro.example/p",
         {true, false, true},
         {-150.0F, 0, 150.0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BuildWithLinks(c.bundle, c.facebook, c.twitter);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->gameObject().activeSelf(), c.shown[i]) << i;
            if (c.shown[i]) {
                EXPECT_FLOAT_EQ(buttons[i]->anchoredPosition().x, c.x[i]) << i;
                EXPECT_FLOAT_EQ(buttons[i]->anchoredPosition().y, kRowY) << i;
            }
        }
        EXPECT_FLOAT_EQ(below->anchoredPosition().y, kBelowY) << "a row with a button stays";
        EXPECT_FLOAT_EQ(cardRect->sizeDelta().y, kCardHeight);
        engine::Destroy(*settings);
        Frame();
    }
}

TEST_F(MenuSettingsLinksTest, AnEmptiedRowClosesUpAndTheCardShrinks) {
    MenuSettings& screen = BuildWithLinks("", "", "");
    for (const engine::ui::RectTransform* button : buttons) {
        EXPECT_FALSE(button->gameObject().activeSelf());
    }
    EXPECT_FLOAT_EQ(below->anchoredPosition().y, kRowY) << "the next row takes the row's place";
    // The card loses the distance between the rows, -600 - (-760) = 160, and goes from 1400 to
    // 1240.
    EXPECT_FLOAT_EQ(cardRect->sizeDelta().y, kCardHeight - (kRowY - kBelowY));
    const engine::Transform* above = card->transform().Find("Above");
    ASSERT_NE(above, nullptr);
    EXPECT_FLOAT_EQ(
        above->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition().y,
        -300.0F)
        << "what is above the row stays";

    // Opens the screen and asks for the layout once more. Closing up the row a second time would
    // lift the lower row by another 160, to -440.
    screen.OnMenuOpen();
    screen.LayOutLinks();
    EXPECT_FLOAT_EQ(below->anchoredPosition().y, kRowY) << "laid out once, not again per open";
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
