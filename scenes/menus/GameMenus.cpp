#include "scenes/menus/GameMenus.h"

#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/interface/LoadingIndicatorController.h"
#include "framework/menu/MenuScreenManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/BackButton.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/ResultCard.h"
#include "game/ui/ThemeAccent.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "scenes/menus/Anchors.h"
#include "scenes/menus/Widgets.h"

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;
namespace {

// Over the HUD (0) and the world's labels (-1); dialogs stand above everything (1000).
constexpr int kMenusSortOrder = 10;

// One of T in the scene (asleep or not), or a new one on a root object of its own. The scene
// is still being built, so the static instances are not set yet: search the objects.
template <typename T>
void EnsureOne(const char* name) {
    if (engine::FindObjectOfType<T>(true) == nullptr) {
        engine::CreateGameObject(name).AddComponent<T>();
    }
}

// Reference pixels of the pill shown while an advert is fetched.
constexpr glm::vec2 kIndicatorSize{456.0f, 144.0f};
constexpr float kIndicatorPulse = 1.08f;
constexpr float kIndicatorPulseSeconds = 0.5f;

// The pill that says "Loading" over everything while an advert is fetched; it pops in and
// out on real time (the game may be paused behind it) and hides itself after a while.
engine::Ref<Framework::Interface::LoadingIndicatorController> BuildLoadingIndicator(
    engine::GameObject& canvas, const MenuStyle& style) {
    engine::GameObject& root = Child(canvas, "LoadingIndicator");
    Fill(root);
    engine::GameObject& pill = Child(root, "Indicator");
    Pin(pill, kCentre, {0.0f, 0.0f}, kIndicatorSize);
    Paint(pill, style.panel, kIndicatorSize.y * 0.5f);
    engine::ui::Text& text =
        FitWidth(Label(pill, "IndicatorText", "Loading", kCentre, {0.0f, 0.0f},
                       {kIndicatorSize.x - 2.0f * MenuStyle::kMargin, kIndicatorSize.y},
                       MenuStyle::kTextBody, style.panelInk));
    Pulse(text.gameObject(), kIndicatorPulse, kIndicatorPulseSeconds);
    auto& pop = TweenPop(pill, 0.0f, MenuStyle::kInSeconds, tween::Ease::backOut, false,
                         engine::TimeMode::Realtime);
    auto& indicator = root.AddComponent<Framework::Interface::LoadingIndicatorController>();
    indicator.indicatorObject = &pill;
    indicator.openCloseAnimations.emplace_back(&pop);
    pill.SetActive(false);
    return &indicator;
}

std::shared_ptr<const Level::LevelSettings> LevelsOf(const GameMenusInputs& inputs) {
    if (inputs.levels) {
        return inputs.levels;
    }
    const auto* manager = engine::FindObjectOfType<Level::LevelManager>(true);
    return manager != nullptr ? manager->levelSettings : nullptr;
}

void WireScreens(GameMenus& menus, const GameMenusInputs& inputs) {
    const engine::Ref<UI::MenuSettings> settings = menus.settings.menu;
    menus.mainMenu.settings->onClick.AddListener([settings] {
        if (settings) {
            settings->OpenMenu();
        }
    });
    std::vector<engine::Ref<engine::GameObject>> inRun = inputs.inRunPieces;
    if (engine::ui::Button* pause = menus.pause.button.get()) {
        inRun.emplace_back(&pause->gameObject());
    }
    menus.mainMenu.menu->enableOnClose = inRun;
    menus.highScore.card->hideWhileShown = inRun;
    menus.levelSelect.menu->EnableOnLevelStart = inRun;
}

}  // namespace

GameMenus BuildGameMenus(const GameMenusInputs& inputs) {
    // Animators play only while the handler exists, so it comes first.
    EnsureOne<Framework::Animation::KestrowAnimationHandler>("KestrowAnimationHandler");
    EnsureOne<Framework::Menu::MenuScreenManager>("MenuScreenManager");
    EnsureOne<engine::ui::EventSystem>("EventSystem");
    EnsureOne<UI::BackButton>("BackButton");

    const MenuStyle& style = inputs.style;
    GameMenus menus;
    engine::GameObject& canvas = engine::CreateGameObject("Menus");
    canvas.AddComponent<engine::ui::Canvas>().SetSortOrder(kMenusSortOrder);
    menus.canvas = &canvas;
    // Child order is draw order: the screens that open over others come later.
    menus.mainMenu = BuildMainMenu(canvas, style);
    menus.levelSelect = BuildLevelSelect(canvas, style, LevelsOf(inputs));
    menus.currency = BuildCurrencyPanel(canvas, style);
    const engine::Ref<engine::ui::Button> pause = BuildPauseButton(canvas, style);
    menus.settings = BuildSettings(canvas, style);
    menus.highScore = BuildResult(canvas, style);
    menus.pause = BuildPauseMenu(canvas, style, pause);
    menus.loadingIndicator = BuildLoadingIndicator(canvas, style);
    WireScreens(menus, inputs);
    canvas.AddComponent<UI::ThemeAccent>().Collect(canvas, style.accent, MenuStyle::kLipShade);
    return menus;
}

}  // namespace Kestrow::Pelloran::Scenes::Menus
