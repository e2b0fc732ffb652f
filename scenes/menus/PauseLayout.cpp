/*
 * Builds the in-run pause button and the pause overlay as two separate steps. The caller passes
 * the button from the first into the second, which wires its click to open the menu. Within the
 * overlay, an outer root carries the menu component while an inner content object is what appears
 * and disappears. Every click handler goes through that one component.
 */
#include "scenes/menus/PauseLayout.h"

#include "game/gameplay/GameManager.h"
#include "game/ui/MenuStyle.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/CardScreen.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

// Reference pixels.
constexpr glm::vec2 kBarsSize{60.0f, 66.0f};
constexpr glm::vec2 kCardSize{744.0f, 648.0f};
constexpr glm::vec2 kTitleBox{648.0f, 144.0f};
// Offsets run down from the card's top edge: Resume spans 216 to 384, Quit run starts 48 lower at
// 432 and ends at 576, leaving 72 of the 648 card below it.
constexpr float kResumeTop = -216.0f;
constexpr glm::vec2 kResumeSize{600.0f, 168.0f};
constexpr float kQuitTop = -432.0f;
constexpr glm::vec2 kQuitSize{600.0f, 144.0f};
constexpr float kCardFromScale = 0.85f;

}  // namespace

engine::Ref<engine::ui::Button> BuildPauseButton(engine::GameObject& parent,
                                                 const MenuStyle& style) {
    // The look is given no icon of its own, as the bars are drawn onto the button's content below.
    ButtonLook look = IconLook(style, {});
    look.depth = 0.0f;
    ButtonParts pause =
        BuildButton(parent, "Pause", kTopLeft, {MenuStyle::kMargin, -MenuStyle::kMargin},
                    {MenuStyle::kTouch, MenuStyle::kTouch}, look);
    PauseBars(*pause.content, kBarsSize, style.accentInk);
    pause.root->AddComponent<UI::PauseButton>();
    pause.root->SetActive(false);
    return pause.button;
}

// The buttons come before the menu component, whose fields and click handlers refer to them.
PauseRefs BuildPauseMenu(engine::GameObject& parent, const MenuStyle& style,
                         engine::Ref<engine::ui::Button> button) {
    PauseRefs refs;
    refs.button = button;
    const CardScreen shell = CardScreen::Build(parent,
                                               {.rootName = "PauseScreen",
                                                .screenName = "PauseOverlay",
                                                .group = CardScreen::GroupOn::Screen,
                                                .cardSize = kCardSize},
                                               style);
    engine::GameObject& root = *shell.root;
    engine::GameObject& content = *shell.screen;
    engine::GameObject& card = *shell.card;
    refs.root = &root;
    refs.content = &content;
    // Real time: the game's clock is stopped while the overlay is up.
    TweenFade(content, *shell.group, MenuStyle::kInSeconds, true, engine::TimeMode::Realtime);
    TweenPop(card, kCardFromScale, MenuStyle::kInSeconds, tween::Ease::backOut, true,
             engine::TimeMode::Realtime);
    shell.Title("Paused", kTitleBox, CardScreen::TitleAt::Centre);
    refs.resume = BuildButton(card, "Resume", kTop, {0.0f, kResumeTop}, kResumeSize,
                              PrimaryLook(style, "Resume", "▶"))
                      .button;
    ButtonLook quit = SecondaryLook(style, "Quit run", "✕");
    // The usual secondary face would vanish against the cream card.
    quit.face = style.well;
    refs.quitRun = BuildButton(card, "QuitRun", kTop, {0.0f, kQuitTop}, kQuitSize, quit).button;

    auto& menu = root.AddComponent<UI::PauseMenu>();
    menu.content = &content;
    menu.closeButton = refs.resume;
    menu.openButton = button;
    refs.menu = &menu;
    // Handlers copy this reference, not the local one to the component, and test it at each click.
    const engine::Ref<UI::PauseMenu> pause = &menu;
    refs.resume->onClick.AddListener([pause] {
        if (pause) {
            pause->CloseMenu();
        }
    });
    refs.quitRun->onClick.AddListener([pause] {
        if (pause) {
            pause->CloseMenu();
        }
        // Looked up at click time, so with no game manager the click only closes the overlay.
        if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
            run->exitRun();
        }
    });
    // Without a button nothing is wired here, and opening is left to other callers of the menu.
    if (engine::ui::Button* opener = button.get()) {
        opener->onClick.AddListener([pause] {
            if (pause) {
                pause->OpenMenu();
            }
        });
    }
    // Only the content is hidden; the root with the menu component stays active.
    content.SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
