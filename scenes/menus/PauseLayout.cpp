#include "scenes/menus/PauseLayout.h"

#include "game/gameplay/GameManager.h"
#include "game/ui/MenuStyle.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Reference pixels.
constexpr glm::vec2 kBarsSize{60.0f, 66.0f};
constexpr glm::vec2 kCardSize{744.0f, 648.0f};
constexpr float kTitleTop = -MenuStyle::kMargin;
constexpr glm::vec2 kTitleBox{648.0f, 144.0f};
constexpr float kResumeTop = -216.0f;
constexpr glm::vec2 kResumeSize{600.0f, 168.0f};
constexpr float kQuitTop = -432.0f;
constexpr glm::vec2 kQuitSize{600.0f, 144.0f};
constexpr float kCardFromScale = 0.85f;

}  // namespace

engine::Ref<engine::ui::Button> BuildPauseButton(engine::GameObject& parent,
                                                 const MenuStyle& style) {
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

PauseRefs BuildPauseMenu(engine::GameObject& parent, const MenuStyle& style,
                         engine::Ref<engine::ui::Button> button) {
    PauseRefs refs;
    refs.button = button;
    engine::GameObject& root = Child(parent, "PauseScreen");
    Fill(root);
    refs.root = &root;
    engine::GameObject& content = Child(root, "PauseOverlay");
    Fill(content);
    refs.content = &content;
    auto& group = content.AddComponent<engine::ui::CanvasGroup>();
    // Real time: the game's clock is stopped while the overlay is up.
    TweenFade(content, group, MenuStyle::kInSeconds, true, engine::TimeMode::Realtime);
    Scrim(content, style);
    engine::GameObject& card = Child(content, "Card");
    Pin(card, kCentre, {0.0f, 0.0f}, kCardSize);
    Paint(card, style.panel, MenuStyle::kCorner);
    TweenPop(card, kCardFromScale, MenuStyle::kInSeconds, tween::Ease::backOut, true,
             engine::TimeMode::Realtime);
    FitWidth(Label(card, "Title", "Paused", kTop, {0.0f, kTitleTop}, kTitleBox,
                   MenuStyle::kTextHeading, style.panelInk));
    refs.resume = BuildButton(card, "Resume", kTop, {0.0f, kResumeTop}, kResumeSize,
                              PrimaryLook(style, "Resume", "▶"))
                      .button;
    ButtonLook quit = SecondaryLook(style, "Quit run", "✕");
    quit.face = style.well;
    refs.quitRun = BuildButton(card, "QuitRun", kTop, {0.0f, kQuitTop}, kQuitSize, quit).button;

    auto& menu = root.AddComponent<UI::PauseMenu>();
    menu.content = &content;
    menu.closeButton = refs.resume;
    refs.menu = &menu;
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
        if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
            run->exitRun();
        }
    });
    if (engine::ui::Button* opener = button.get()) {
        opener->onClick.AddListener([pause] {
            if (pause) {
                pause->OpenMenu();
            }
        });
    }
    content.SetActive(false);
    return refs;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
