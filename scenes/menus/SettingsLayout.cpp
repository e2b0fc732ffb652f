/*
 * Builds the settings card from the top down and connects its controls to the components that act
 * on them. BuildSettings makes the shell, then passes a running `top` through the switch, language
 * and social builders, whose steps must add up to kCardHeight. The builders store their controls
 * in the shared SettingsRefs, which WireSettings reads afterwards, so the controls, close button
 * included, have to exist before it runs. The language, privacy and delete buttons get their click
 * handlers where they are built; the other buttons call MenuSettings.
 */
#include "scenes/menus/SettingsLayout.h"

#include <string>
#include <vector>

#include "game/audio/AudioMixerGroupSettings.h"
#include "game/ui/LanguageCycle.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MainMenuPrivacyButton.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/NativeDialog.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/CardScreen.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::Text;
using engine::ui::TextAnchor;
using localization::LocalizationManager;

// Reference pixels: a card the width of the screen less its margins, content inset by one
// margin, rows one touch high.
constexpr float kCardWidth = 984.0f;
constexpr float kInner = kCardWidth - 2.0f * MenuStyle::kMargin;
constexpr float kHeaderHeight = 192.0f;
constexpr float kRowHeight = MenuStyle::kTouch;
// Must equal the number of row() calls in BuildSwitches: kCardHeight reserves this many rows, and
// a fifth call alone would push everything below it one row past the reserved height.
constexpr int kSwitchRows = 4;
constexpr glm::vec2 kLanguageButton{360.0f, 120.0f};
constexpr int kSocialButtons = 3;
// Three widths and the two unit gaps between them fill kInner exactly.
constexpr float kSocialWidth =
    (kInner - (kSocialButtons - 1) * MenuStyle::kUnit) / static_cast<float>(kSocialButtons);
constexpr float kPairWidth = (kInner - MenuStyle::kUnit) * 0.5f;
// From the top: margin, header, switch rows, language row, two blocks of a unit gap and a row
// (social, then account), margin. Nothing measures the content, so a row added to a builder needs
// its height added here too.
constexpr float kCardHeight = MenuStyle::kMargin + kHeaderHeight + kRowHeight * kSwitchRows +
                              kRowHeight + 2.0f * (MenuStyle::kUnit + kRowHeight) +
                              MenuStyle::kMargin;

// The question before the saves go; the back key answers the last button, so that is the
// harmless one.
constexpr const char* kDeleteTitle = "Delete all progress?";
constexpr const char* kDeleteMessage = "This cannot be undone";
constexpr const char* kDeleteConfirm = "Delete";
constexpr const char* kDeleteCancel = "Cancel";

// The name must match exactly and the first match wins; the Ref is null when no group has it.
engine::Ref<Audio::AudioMixerGroupSettings> FindGroup(const char* group) {
    for (Audio::AudioMixerGroupSettings* settings :
         engine::FindObjectsOfType<Audio::AudioMixerGroupSettings>(true)) {
        if (settings->mixerGroup == group) {
            return settings;
        }
    }
    return nullptr;
}

// Starts from SecondaryLook to keep its panel ink, then flattens it: with a depth of 0 BuildButton
// makes no lip and the face fills the whole root.
ButtonLook WellLook(const MenuStyle& style, std::string term) {
    ButtonLook look = SecondaryLook(style, std::move(term));
    look.face = style.well;
    look.textSize = MenuStyle::kTextSmall;
    look.depth = 0.0f;
    look.corner = MenuStyle::kSmallCorner;
    return look;
}

// `top` is negative because y points up and the rows hang from the card's top edge. The first row
// sits at -(kMargin + 192) and each next one kRowHeight lower; the result is the last row's bottom
// edge, where the language row begins.
float BuildSwitches(engine::GameObject& card, const MenuStyle& style, SettingsRefs& refs) {
    float top = -(MenuStyle::kMargin + kHeaderHeight);
    const auto row = [&](const char* name, const char* term) {
        engine::ui::Toggle* toggle = BuildSwitchRow(card, name, term, top, kInner, style).toggle;
        top -= kRowHeight;
        return toggle;
    };
    refs.music = row("Music", "Music");
    refs.effects = row("SoundEffects", "Sound effects");
    refs.vibration = row("Vibration", "Vibration");
    refs.focusPause = row("FocusPause", "Pause when the window loses focus");
    return top;
}

float BuildLanguage(engine::GameObject& card, const MenuStyle& style, float top,
                    SettingsRefs& refs) {
    engine::GameObject& row = Child(card, "LanguageRow");
    Pin(row, kTop, {0.0f, top}, {kInner, kRowHeight});
    Label(row, "Label", "Language", kLeft, {0.0f, 0.0f},
          {kInner - kLanguageButton.x - MenuStyle::kUnit, kRowHeight}, MenuStyle::kTextBody,
          style.panelInk, TextAnchor::MiddleLeft);
    // The empty term sends BuildButton to its icon-only branch, so no translated label is made and
    // the face has room for the name added below.
    ButtonLook look = WellLook(style, {});
    look.icon = "▶";
    look.iconSize = MenuStyle::kTextSmall;
    ButtonParts button = BuildButton(row, "Language", kRight, {0.0f, 0.0f}, kLanguageButton, look);
    // The glyph goes to the right end, the language's own name fills the rest.
    Pin(button.icon->gameObject(), kRight, {-MenuStyle::kUnit, 0.0f},
        {MenuStyle::kMargin, kLanguageButton.y});
    // The width leaves out the glyph's kMargin-wide box and three units: one at the left end, one
    // between name and glyph, one at the right end. No term is attached, because LanguageCycle is
    // handed this text through its `label`.
    Text& name =
        Glyph(*button.content, "Name", "", kLeft, {MenuStyle::kUnit, 0.0f},
              {kLanguageButton.x - 3.0f * MenuStyle::kUnit - MenuStyle::kMargin, kLanguageButton.y},
              MenuStyle::kTextBody, style.panelInk);
    name.SetAlignment(TextAnchor::MiddleLeft);
    FitWidth(name);
    auto& cycle = button.root->AddComponent<UI::LanguageCycle>();
    cycle.label = &name;
    // The handler holds a Ref instead of a plain pointer, so a press after the component is gone
    // does nothing.
    const engine::Ref<UI::LanguageCycle> target = &cycle;
    button.button->onClick.AddListener([target] {
        if (target) {
            target->Next();
        }
    });
    refs.language = button.button;
    return top - kRowHeight;
}

float BuildSocial(engine::GameObject& card, const MenuStyle& style, float top, SettingsRefs& refs) {
    top -= MenuStyle::kUnit;
    // `left` is the button's centre measured from the middle of the card, since kTop is also its
    // pivot. With w = kSocialWidth and u = kUnit, index 0 lands at -(w + u), index 1 at 0 and
    // index 2 at w + u.
    const auto social = [&](int index, const char* name, const char* term) {
        const float left = -kInner * 0.5f + kSocialWidth * 0.5f +
                           static_cast<float>(index) * (kSocialWidth + MenuStyle::kUnit);
        return BuildButton(card, name, kTop, {left, top}, {kSocialWidth, kRowHeight},
                           WellLook(style, term))
            .button;
    };
    refs.rateUs = social(0, "RateUs", "Rate us");
    refs.likeUs = social(1, "LikeUs", "Like us");
    refs.followUs = social(2, "FollowUs", "Follow us");
    top -= kRowHeight + MenuStyle::kUnit;

    // Privacy shows only where consent applies; the row keeps whatever shows centred.
    engine::GameObject& pair = Child(card, "AccountRow");
    Pin(pair, kTop, {0.0f, top}, {kInner, kRowHeight});
    auto& row = pair.AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.spacing = MenuStyle::kUnit;
    row.childAlignment = TextAnchor::MiddleCenter;
    // The buttons keep their pinned widths instead of being stretched. With both shown, two
    // kPairWidth and one unit of spacing fill kInner; with Privacy hidden, the delete button
    // stands alone in the middle.
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    ButtonParts privacy = BuildButton(pair, "Privacy", kCentre, {0.0f, 0.0f},
                                      {kPairWidth, kRowHeight}, WellLook(style, "Privacy"));
    refs.privacy = privacy.button;
    auto& consent = privacy.root->AddComponent<UI::MainMenuPrivacyButton>();
    const engine::Ref<UI::MainMenuPrivacyButton> consentRef = &consent;
    privacy.button->onClick.AddListener([consentRef] {
        if (consentRef) {
            consentRef->OpenPrivacySettings();
        }
    });
    ButtonLook danger = WellLook(style, "Delete saves");
    danger.face = style.accent;
    danger.ink = style.accentInk;
    refs.deleteSaves =
        BuildButton(pair, "DeleteSaves", kCentre, {0.0f, 0.0f}, {kPairWidth, kRowHeight}, danger)
            .button;
    refs.deleteSaves->onClick.AddListener([] {
        // Translated at the press, so the dialog follows the language of that moment. The answer
        // comes back as the button's text, so it is compared with the very string that was shown,
        // captured by value to outlast this handler.
        const std::string confirm = LocalizationManager::Translate(kDeleteConfirm);
        services::NativeDialog::Show(LocalizationManager::Translate(kDeleteTitle),
                                     LocalizationManager::Translate(kDeleteMessage),
                                     {confirm, LocalizationManager::Translate(kDeleteCancel)},
                                     [confirm](const std::string& pressed) {
                                         // Cancel, or any other answer, leaves the saves alone.
                                         if (pressed != confirm) {
                                             return;
                                         }
                                         // Looked up only once the player has confirmed; without a
                                         // main menu the answer has no effect.
                                         if (UI::MainMenu* menu = UI::MainMenu::instance.get()) {
                                             menu->DeleteSaves();
                                         }
                                     });
    });
    return top - kRowHeight;
}

void WireSettings(UI::MenuSettings& menu, SettingsRefs& refs) {
    menu.Music_toggle = refs.music;
    menu.SFX_toggle = refs.effects;
    menu.Vibration_toggle = refs.vibration;
    menu.FocusPause_toggle = refs.focusPause;
    menu.RateUs_button = refs.rateUs;
    menu.LikeUs_button = refs.likeUs;
    menu.FollowUs_button = refs.followUs;
    const engine::Ref<UI::MenuSettings> screen = &menu;
    // Turns a MenuSettings method into a click handler. The Ref is resolved at each press, so a
    // button that outlives the component does nothing.
    const auto call = [screen](void (UI::MenuSettings::*action)()) {
        return [screen, action] {
            if (UI::MenuSettings* live = screen.get()) {
                (live->*action)();
            }
        };
    };
    refs.rateUs->onClick.AddListener(call(&UI::MenuSettings::OnButtonPressedRateUs));
    refs.likeUs->onClick.AddListener(call(&UI::MenuSettings::OnButtonPressedLikeUs));
    refs.followUs->onClick.AddListener(call(&UI::MenuSettings::OnButtonPressedFollowUs));
    refs.close->onClick.AddListener(call(&UI::MenuSettings::CloseMenu));
}

}  // namespace

SettingsRefs BuildSettings(engine::GameObject& parent, const MenuStyle& style,
                           engine::Ref<Audio::AudioMixerGroupSettings> music,
                           engine::Ref<Audio::AudioMixerGroupSettings> effects) {
    SettingsRefs refs;
    const CardScreen shell = CardScreen::Build(
        parent, {.rootName = "SettingsScreen", .cardSize = {kCardWidth, kCardHeight}}, style);
    refs.root = shell.root;
    refs.screen = shell.screen;
    engine::GameObject& card = *shell.card;

    // The title stops one touch short of the inner width, leaving a strip of that width free
    // beside it.
    shell.Title("Settings", {kInner - MenuStyle::kTouch, MenuStyle::kTouch},
                CardScreen::TitleAt::Left);
    // Has to be stored before RunBy and WireSettings, which both dereference it.
    refs.close = &shell.CloseButton("CloseSettings");
    float top = BuildSwitches(card, style, refs);
    top = BuildLanguage(card, style, top, refs);
    BuildSocial(card, style, top, refs);

    auto& menu = shell.root->AddComponent<UI::MenuSettings>();
    // A null argument falls back to a search by group name, and the field stays null if that finds
    // nothing.
    menu.Music_mixerGroupSettings = music ? music : FindGroup("Music");
    menu.SFX_mixerGroupSettings = effects ? effects : FindGroup("SFX");
    shell.RunBy(menu, *refs.close);
    refs.menu = &menu;
    WireSettings(menu, refs);
    // Hidden last, once everything is built and wired. Only the screen goes inactive: MenuSettings
    // sits on the root, which stays active while the card is hidden.
    shell.screen->SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
