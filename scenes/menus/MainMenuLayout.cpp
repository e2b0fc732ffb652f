/*
 * Builds the main menu as one tree under a fading root: title, score card, save notice, settings
 * and sound buttons, Play, the daily tower and the two row buttons. Helpers make the pieces and
 * wire their components, and BuildMainMenu puts them together and adds the MainMenu component
 * last, when the texts and the toggle it needs exist. Taps that reach another menu or the game
 * look up its instance at that moment and skip the step if there is none. The best and last score
 * texts are shared by MenuFront and MainMenu. The title and the lower buttons slide in one after
 * the other whenever they are enabled.
 */
#include "scenes/menus/MainMenuLayout.h"

#include "framework/animation/KestrowAnimator.h"
#include "framework/interface/ButtonClickSpamPrevention.h"
#include "framework/menu/MenuFront.h"
#include "game/audio/AudioToggleTrigger.h"
#include "game/audio/AudioVolumizer.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/DailyTowerButton.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MainMenuAudioButton.h"
#include "game/ui/MainMenuButtonFill.h"
#include "game/ui/MenuStyle.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SoundToggleSync.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/localization/Localize.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

using engine::ui::Image;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;

// Reference pixels, in steps of 24; the middle of the screen stays clear for the tower.
constexpr float kTitleTop = -264.0f;
constexpr glm::vec2 kTitleBox{1032.0f, 264.0f};
constexpr float kTitleOutline = 8.0f;
constexpr glm::vec2 kTitleShadow{0.0f, -14.0f};
constexpr glm::vec4 kTitleShadowColour{0.10f, 0.06f, 0.18f, 0.45f};

// The title's box ends 264 + 264 = 528 px below the top, which leaves a gap of 48 before the card.
constexpr float kCardTop = -576.0f;
constexpr glm::vec2 kCardSize{840.0f, 240.0f};
constexpr glm::vec2 kCardColumn{396.0f, 240.0f};
constexpr float kCardLabelTop = -36.0f;
constexpr float kCardValueTop = -96.0f;
constexpr glm::vec2 kCardLabelBox{396.0f, 48.0f};
constexpr glm::vec2 kCardValueBox{396.0f, 120.0f};
constexpr glm::vec2 kCardRule{6.0f, 168.0f};

constexpr float kPlayBottom = 816.0f;
// The notice about the player's saves sits a step under Play, clear of the character.
// Two lines at the smallest text size: the longest translations need both.
constexpr glm::vec2 kNoticeSize{936.0f, 120.0f};
// 816 - 24 - 120 = 672, so the notice fills 672 to 792 and ends 24 px under Play.
constexpr float kNoticeBottom = kPlayBottom - 24.0f - kNoticeSize.y;
constexpr glm::vec2 kPlaySize{648.0f, 216.0f};
constexpr float kPlayText = 84.0f;
constexpr float kPlayIcon = 96.0f;

constexpr float kRowBottom = 72.0f;
constexpr glm::vec2 kRowButton{456.0f, 168.0f};
// Half of a 456 px button is 228, so centres 240 px either side of the middle leave 24 px between
// the two buttons and make the row 936 wide.
constexpr float kRowOffset = 240.0f;
// The progress ring around a row button's icon.
constexpr float kRingSize = 108.0f;
// Leaves a ring (108 - 78) / 2 = 15 px thick.
constexpr float kRingHole = 78.0f;
constexpr glm::vec2 kTagSize{408.0f, 72.0f};
constexpr float kTagPop = 0.6f;

constexpr glm::vec2 kSlashSize{12.0f, 120.0f};
constexpr float kSlashTurn = 45.0f;

// The daily tower's button: a secondary one as wide as the row, two steps above it so the
// "Coming soon" tag standing out of the row's top stays clear of it.
constexpr glm::vec2 kDailySize{936.0f, 144.0f};
// 72 + 168 + 48 = 288. With its height of 144 the button ends at 432, below the notice that starts
// at 672.
constexpr float kDailyBottom = kRowBottom + kRowButton.y + 48.0f;
constexpr float kDailyIconWell = 96.0f;
constexpr glm::vec2 kDailyTitleBox{456.0f, 60.0f};
constexpr glm::vec2 kDailyDateBox{456.0f, 42.0f};
constexpr glm::vec2 kDailyBestBox{264.0f, 84.0f};

// Seconds between one piece of the menu arriving and the next.
constexpr float kStagger = 0.06f;

void Shadowed(Text& text, const MenuStyle& style) {
    text.SetOutline(kTitleOutline, style.titleShadow);
    text.SetShadow(kTitleShadow, kTitleShadowColour);
}

Text& BuildTitle(engine::GameObject& menu, const MenuStyle& style) {
    engine::GameObject& object = Child(menu, "Title");
    Pin(object, kTop, {0.0f, kTitleTop}, kTitleBox);
    Text& title = Write(object, MenuStyle::kTextTitle, style.titleInk);
    // The game's name is a name, not a word to translate.
    title.SetText("Pelloran");
    Shadowed(title, style);
    // startOnEnable plays the slide each time the object is enabled, so no caller has to trigger
    // it.
    SlideIn(object, {0.0f, MenuStyle::kSlideDistance}).animationWrapper.startOnEnable = true;
    return title;
}

// One half of the score card: a small label over a big number.
Text& BuildScoreColumn(engine::GameObject& card, const char* name, const char* term,
                       std::string_view icon, float side, const MenuStyle& style) {
    engine::GameObject& column = Child(card, std::string(name) + "Column");
    // side is -1 for the left column and 1 for the right. Each centre stands 198 px plus half a
    // unit from the card's middle, so the inner edges are one unit apart and the card's rule
    // stands in that gap.
    Pin(column, kCentre, {side * (kCardColumn.x * 0.5f + MenuStyle::kUnit * 0.5f), 0.0f},
        kCardColumn);
    // The label (and its star) centred over the number.
    engine::GameObject& heading = Child(column, std::string(name) + "Heading");
    Pin(heading, kTop, {0.0f, kCardLabelTop}, kCardLabelBox);
    auto& row = heading.AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.spacing = MenuStyle::kUnit * 0.5f;
    row.childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the star and the label keep their own widths and are centred side
    // by side, instead of being spread over the whole 396 px. A column given no icon, such as
    // Last, has its label centred alone.
    row.childForceExpandWidth = false;
    if (!icon.empty()) {
        Glyph(heading, "Star", icon, kCentre, {0.0f, 0.0f}, kCardLabelBox, MenuStyle::kTextSmall,
              style.star);
    }
    Label(heading, std::string(name) + "Label", term, kCentre, {0.0f, 0.0f}, kCardLabelBox,
          MenuStyle::kTextSmall, style.panelInkSoft)
        .SetFontStyle(Text::FontStyle::Regular);
    return FitWidth(Glyph(column, name, "0", kTop, {0.0f, kCardValueTop}, kCardValueBox,
                          MenuStyle::kTextNumber, style.panelInk));
}

void BuildScoreCard(engine::GameObject& menu, const MenuStyle& style, MainMenuRefs& refs) {
    // The front screen stays active; its card is what opening shows.
    engine::GameObject& front = Child(menu, "Front");
    Fill(front);
    front.AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject& card = Child(front, "ScoreCard");
    Pin(card, kTop, {0.0f, kCardTop}, kCardSize);
    Paint(card, style.panel, MenuStyle::kCorner);
    engine::GameObject& rule = Child(card, "Rule");
    Pin(rule, kCentre, {0.0f, 0.0f}, kCardRule);
    Paint(rule, style.well, kCardRule.x * 0.5f).SetRaycastTarget(false);
    refs.best = &BuildScoreColumn(card, "Best", "Best", "★", -1.0f, style);
    refs.last = &BuildScoreColumn(card, "Last", "Last", {}, 1.0f, style);

    // The component sits on the front object, which stays active, while menuScreen is the card
    // that is shown and hidden. On the card itself it would go inactive together with it.
    auto& screen = front.AddComponent<Framework::Menu::MenuFront>();
    screen.menuScreen = &card;
    screen.scoreCurrent = refs.last;
    screen.scoreBest = refs.best;
    // The card comes in again each time the menu is shown (an animator at rest would leave
    // a shown card at its first, faded frame).
    for (KestrowAnimator* in :
         {&SlideIn(card, {0.0f, MenuStyle::kSlideDistance * 0.5f}), &FadeIn(card)}) {
        in->animationWrapper.startOnEnable = true;
        screen.inAnimations.emplace_back(in);
    }
    // Hidden after both animators are set to start on enable, so showing the card plays them.
    card.SetActive(false);
    refs.front = &screen;
}

void BuildSaveNotice(engine::GameObject& menu, const MenuStyle& style) {
    // The component goes on this holder and the visible part on a child, so hiding the pill leaves
    // SaveNotice active and able to show it again.
    engine::GameObject& holder = Child(menu, "SaveNotice");
    Pin(holder, kBottom, {0.0f, kNoticeBottom}, kNoticeSize);
    engine::GameObject& pill = Child(holder, "Pill");
    Fill(pill);
    Paint(pill, style.panel, kNoticeSize.y * 0.5f).SetRaycastTarget(false);
    Text& text = Label(pill, "Text", "Saved progress was restored from a backup", kCentre,
                       {0.0f, 0.0f}, kNoticeSize - glm::vec2(MenuStyle::kMargin, 0.0f),
                       MenuStyle::kTextSmall, style.panelInk);
    FitWidth(text, true);
    auto& notice = holder.AddComponent<UI::SaveNotice>();
    notice.content = &pill;
    notice.label = text.gameObject().GetComponent<localization::Localize>();
    pill.SetActive(false);
}

engine::ui::Button& BuildPlay(engine::GameObject& menu, const MenuStyle& style) {
    ButtonLook look = PrimaryLook(style, "Play", "▶");
    look.textSize = kPlayText;
    look.iconSize = kPlayIcon;
    look.depth = MenuStyle::kUnit * 0.5f;
    ButtonParts play = BuildButton(menu, "Play", kBottom, {0.0f, kPlayBottom}, kPlaySize, look);
    // The pulse works on the content while the slide below moves the root, so the two animations
    // do not write to the same object.
    Pulse(*play.content, kCallToActionPulse, kCallToActionPulseSeconds);
    // A second tap while the menu leaves must not start a second run.
    play.root->AddComponent<engine::ui::CanvasGroup>();
    play.root->AddComponent<Framework::Interface::ButtonClickSpamPrevention>();
    SlideIn(*play.root, {0.0f, -MenuStyle::kSlideDistance}, kStagger)
        .animationWrapper.startOnEnable = true;
    // The order matters: the menu is told to close, the daily tower is left, and only then does
    // the run start, so Play does not begin a run with the daily tower still set. LeaveDaily is
    // called even when there is no MainMenu or GameManager.
    play.button->onClick.AddListener([] {
        if (UI::MainMenu* shown = UI::MainMenu::instance.get()) {
            shown->Close();
        }
        Gameplay::DailyTower::LeaveDaily();
        if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
            run->GameStart();
        }
    });
    return *play.button;
}

// Today's tower: the sun in a well on the left, the name over the date, and the best on the
// tower on the right, in a pill of its own so the number reads apart from the words.
engine::ui::Button& BuildDailyTower(engine::GameObject& menu, const MenuStyle& style) {
    // The term is empty because the button's face is laid out by hand below.
    ButtonLook look = SecondaryLook(style, {});
    ButtonParts parts =
        BuildButton(menu, "DailyTower", kBottom, {0.0f, kDailyBottom}, kDailySize, look);
    engine::GameObject& face = *parts.content;
    engine::GameObject& well = Child(face, "IconWell");
    Pin(well, kLeft, {MenuStyle::kUnit, 0.0f}, {kDailyIconWell, kDailyIconWell});
    Paint(well, style.well, kDailyIconWell * 0.5f).SetRaycastTarget(false);
    Glyph(well, "Icon", "☀", kCentre, {0.0f, 0.0f}, {kDailyIconWell, kDailyIconWell},
          MenuStyle::kTextHeading, style.panelInk);

    const float textLeft = MenuStyle::kUnit * 2.0f + kDailyIconWell;
    // The two lines are stacked by shifting each by half of the other's height. The title, 60
    // high, goes up 21 and spans -9 to 51; the date, 42 high, goes down 30 and spans -51 to -9.
    // They meet without overlapping, and together they are centred on the face. A change to either
    // box height moves both lines to match.
    FitWidth(Label(face, "DailyTitle", "Daily tower", kLeft, {textLeft, kDailyDateBox.y * 0.5f},
                   kDailyTitleBox, MenuStyle::kTextBody, style.panelInk, TextAnchor::MiddleLeft));
    // Starts empty, as the best score does; DailyTowerButton is given both texts.
    Text& date = Glyph(face, "DailyDate", "", kLeft, {textLeft, -kDailyTitleBox.y * 0.5f},
                       kDailyDateBox, MenuStyle::kTextSmall, style.panelInkSoft);
    date.SetAlignment(TextAnchor::MiddleLeft);
    date.SetFontStyle(Text::FontStyle::Regular);

    engine::GameObject& pill = Child(face, "DailyBestPill");
    Pin(pill, kRight, {-MenuStyle::kUnit, 0.0f}, kDailyBestBox);
    Paint(pill, style.well, kDailyBestBox.y * 0.5f).SetRaycastTarget(false);
    Text& best = FitWidth(Glyph(pill, "DailyBest", "", kCentre, {0.0f, 0.0f},
                                kDailyBestBox - glm::vec2(MenuStyle::kUnit, 0.0f),
                                MenuStyle::kTextBody, style.panelInk));

    auto& daily = parts.root->AddComponent<UI::DailyTowerButton>();
    daily.dateText = &date;
    daily.bestText = &best;
    // A second tap while the menu leaves must not start a second run.
    parts.root->AddComponent<engine::ui::CanvasGroup>();
    parts.root->AddComponent<Framework::Interface::ButtonClickSpamPrevention>();
    // 1.5 * 0.06 = 0.09 s, between Play's 0.06 and the row's 0.12, so the buttons arrive from the
    // top down.
    SlideIn(*parts.root, {0.0f, -MenuStyle::kSlideDistance}, 1.5f * kStagger)
        .animationWrapper.startOnEnable = true;
    // Unlike Play, nothing is closed or started here: the tap is handed whole to DailyTowerButton.
    const engine::Ref<UI::DailyTowerButton> target = &daily;
    parts.button->onClick.AddListener([target] {
        if (target) {
            target->Press();
        }
    });
    return *parts.button;
}

// A row button with a progress ring around its icon, filled by MainMenuButtonFill.
ButtonParts BuildRowButton(engine::GameObject& menu, const char* name, const char* term,
                           std::string_view icon, float side, UI::MainMenuButtonFill::FillType fill,
                           const MenuStyle& style, engine::Ref<UI::MainMenuButtonFill>& fillRef) {
    ButtonLook look = SecondaryLook(style, term);
    ButtonParts parts =
        BuildButton(menu, name, kBottom, {side * kRowOffset, kRowBottom}, kRowButton, look);
    // Make room for the ring on the left of the label.
    auto* label = parts.label->gameObject().GetComponent<engine::ui::RectTransform>();
    // Anchored and pivoted at the right edge, so the label stays one unit from that edge and its
    // width extends leftwards, towards the ring.
    label->SetAnchors(kRight, kRight);
    label->SetPivot(kRight);
    label->SetAnchoredPosition({-MenuStyle::kUnit, 0.0f});
    // 456 - 108 = 348 px, less three units: one left of the ring, one between ring and label, and
    // one right of the label.
    label->SetSizeDelta(
        {kRowButton.x - kRingSize - 3.0f * MenuStyle::kUnit, kRowButton.y - look.depth});

    // The order of the children matters: the well is the full disc, the progress pie is drawn over
    // it, the hole covers the pie's middle so that only a ring is left, and the icon comes last,
    // on top.
    engine::GameObject& ring = Child(*parts.content, "Ring");
    Pin(ring, kLeft, {MenuStyle::kUnit, 0.0f}, {kRingSize, kRingSize});
    Paint(ring, style.well, kRingSize * 0.5f).SetRaycastTarget(false);
    engine::GameObject& progress = Child(ring, "Progress");
    Fill(progress);
    Image& pie = Paint(progress, style.accent, kRingSize * 0.5f);
    pie.SetRaycastTarget(false);
    // The pie sweeps round from the top, so an amount of 0.25 shows a quarter of the ring. It
    // starts empty, and the MainMenuButtonFill below is given the image.
    pie.SetFillMethod(Image::FillMethod::Radial360);
    pie.SetFillOrigin(Image::FillOrigin::Top);
    pie.SetFillAmount(0.0f);
    engine::GameObject& hole = Child(ring, "Hole");
    Pin(hole, kCentre, {0.0f, 0.0f}, {kRingHole, kRingHole});
    Paint(hole, style.panel, kRingHole * 0.5f).SetRaycastTarget(false);
    Glyph(ring, "Icon", icon, kCentre, {0.0f, 0.0f}, {kRingHole, kRingHole}, MenuStyle::kTextBody,
          style.panelInk);

    auto& filler = parts.root->AddComponent<UI::MainMenuButtonFill>();
    filler.fillType = fill;
    filler.image = &pie;
    fillRef = &filler;
    SlideIn(*parts.root, {0.0f, -MenuStyle::kSlideDistance}, 2.0f * kStagger)
        .animationWrapper.startOnEnable = true;
    return parts;
}

Text& BuildComingSoon(engine::GameObject& button, const MenuStyle& style) {
    engine::GameObject& tag = Child(button, "ComingSoonTag");
    // Positive offsets from the top right corner push the tag one unit out of the button, upwards
    // and to the right.
    Pin(tag, kTopRight, {MenuStyle::kUnit, MenuStyle::kUnit}, kTagSize);
    Paint(tag, style.gold, kTagSize.y * 0.5f).SetRaycastTarget(false);
    Text& text = FitWidth(Label(tag, "ComingSoon", "Coming soon", kCentre, {0.0f, 0.0f},
                                {kTagSize.x - MenuStyle::kUnit, kTagSize.y}, MenuStyle::kTextSmall,
                                style.panelInk));
    auto& pop = tag.AddComponent<KestrowAnimator>(KestrowAnimationWrapper::ScalePopFrom(
        glm::vec3(kTagPop, kTagPop, 1.0f), MenuStyle::kInSeconds));
    // Filed under the pulse id and not the in id: this pop answers a tap on Characters and is not
    // part of the menu's entrance.
    pop.animationId = std::string(kPulseAnimationId);
    return text;
}

engine::ui::Toggle& BuildSoundToggle(engine::GameObject& menu, const MenuStyle& style) {
    engine::GameObject& root = Child(menu, "Sound");
    // One unit to the right of the settings button, which starts at the margin and is kTouch wide.
    Pin(root, kTopLeft,
        {MenuStyle::kMargin + MenuStyle::kTouch + MenuStyle::kUnit, -MenuStyle::kMargin},
        {MenuStyle::kTouch, MenuStyle::kTouch});
    // Off: the note struck through on a quiet ground; on: the note on the accent, over it.
    engine::GameObject& off = Child(root, "Off");
    Fill(off);
    Image& offFace = Paint(off, style.well, MenuStyle::kCorner);
    Glyph(off, "Icon", "♪", kCentre, {0.0f, 0.0f}, {MenuStyle::kTouch, MenuStyle::kTouch},
          MenuStyle::kTextHeading, style.panelInk);
    engine::GameObject& slash = Child(off, "Slash");
    Pin(slash, kCentre, {0.0f, 0.0f}, kSlashSize);
    slash.transform().SetLocalEulerAngles({0.0f, 0.0f, kSlashTurn});
    Paint(slash, style.panelInk, kSlashSize.x * 0.5f).SetRaycastTarget(false);
    // Covers the off face at the same size, so showing or hiding this one object switches the
    // whole picture. It is handed over below as the checkmark.
    engine::GameObject& on = Child(root, "On");
    Fill(on);
    Paint(on, style.accent, MenuStyle::kCorner);
    Glyph(on, "Icon", "♪", kCentre, {0.0f, 0.0f}, {MenuStyle::kTouch, MenuStyle::kTouch},
          MenuStyle::kTextHeading, style.accentInk);

    auto& toggle = root.AddComponent<engine::ui::Toggle>();
    toggle.targetGraphic = &offFace;
    auto& picture = root.AddComponent<UI::MainMenuAudioButton>();
    picture.checkmark = &on;
    auto& click = root.AddComponent<Audio::AudioToggleTrigger>();
    auto& sync = root.AddComponent<UI::SoundToggleSync>();
    sync.toggle = &toggle;
    sync.picture = &picture;
    const engine::Ref<UI::MainMenuAudioButton> shown = &picture;
    const engine::Ref<Audio::AudioToggleTrigger> sound = &click;
    // Each step has its own check, so a scene without an AudioVolumizer still changes the picture
    // and plays the click. The volumizer is called first, so the click comes after the new
    // setting.
    toggle.onValueChanged.AddListener([shown, sound](bool isOn) {
        if (Audio::AudioVolumizer* volume = Audio::AudioVolumizer::instance.get()) {
            volume->MuteAudio(isOn);
        }
        if (shown) {
            shown->OnToggle(isOn);
        }
        if (sound) {
            sound->PlaySound(isOn);
        }
    });
    return toggle;
}

}  // namespace

MainMenuRefs BuildMainMenu(engine::GameObject& parent, const MenuStyle& style) {
    MainMenuRefs refs;
    engine::GameObject& root = Child(parent, "MainMenu");
    Fill(root);
    refs.root = &root;
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    // The menu's own entrance (its leave played backwards): the component times its close
    // by its tweens.
    TweenFade(root, group, MenuStyle::kInSeconds, true, engine::TimeMode::Scaled);

    refs.title = &BuildTitle(root, style);
    BuildScoreCard(root, style, refs);
    BuildSaveNotice(root, style);

    ButtonParts settings =
        BuildButton(root, "Settings", kTopLeft, {MenuStyle::kMargin, -MenuStyle::kMargin},
                    {MenuStyle::kTouch, MenuStyle::kTouch}, IconLook(style, "⚙"));
    refs.settings = settings.button;
    refs.sound = &BuildSoundToggle(root, style);

    refs.play = &BuildPlay(root, style);
    refs.daily = &BuildDailyTower(root, style);
    ButtonParts levels =
        BuildRowButton(root, "Levels", "Levels", "★", -1.0f,
                       UI::MainMenuButtonFill::FillType::Levels, style, refs.levelsFill);
    refs.levels = levels.button;
    // Tells this menu to close before the level select opens; the close button over there does the
    // reverse.
    levels.button->onClick.AddListener([] {
        if (UI::MainMenu* menu = UI::MainMenu::instance.get()) {
            menu->Close();
        }
        if (UI::LevelSelectMenu* select = UI::LevelSelectMenu::instance.get()) {
            select->OpenMenu();
        }
    });
    ButtonParts characters =
        BuildRowButton(root, "Characters", "Characters", "☺", 1.0f,
                       UI::MainMenuButtonFill::FillType::Characters, style, refs.charactersFill);
    refs.characters = characters.button;
    refs.comingSoon = &BuildComingSoon(*characters.root, style);
    // The text's parent is the tag that carries the animator, so the text has to stay a direct
    // child of the tag for this lookup to find it.
    const engine::Ref<KestrowAnimator> tagPop =
        refs.comingSoon->gameObject().parent()->GetComponent<KestrowAnimator>();
    // The main menu is not closed from here. The tag answers each tap with its pop at once,
    // without waiting for the animator's delay.
    characters.button->onClick.AddListener([tagPop] {
        if (UI::MainMenu* menu = UI::MainMenu::instance.get()) {
            menu->OpenCharacterMenu();
        }
        if (tagPop) {
            tagPop->DoAnimateWithoutDelay();
        }
    });

    // Added last because its fields point at pieces made above. The listeners do not need it while
    // they are being built, as they ask for MainMenu::instance when tapped.
    auto& menu = root.AddComponent<UI::MainMenu>();
    menu.canvasGroup = &group;
    menu.HighScore = refs.best;
    menu.LastScore = refs.last;
    menu.audioToggle = refs.sound;
    refs.menu = &menu;
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
