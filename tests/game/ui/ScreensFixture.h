/*
 * Gives screen tests a small scene to drive. The constructor clears the shared services, builds
 * the run controller, themes and levels, and runs one frame so they start. A test then calls the
 * Build functions it needs, and each fills in its own group of pointers, which stay null until
 * then: PlaceStrip and StripX need BuildLevelSelect first, and PressBack needs BuildBackButton.
 * The pointers own nothing; they refer to objects made in the engine's world.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/saving/SaveManager.h"
#include "game/gameplay/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/themes/ThemeBuilder.h"
#include "game/ui/BackButton.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/Application.h"
#include "platform/services/NativeDialog.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"

namespace screenstest {

using namespace Kestrow::Pelloran;
using Kestrow::Framework::Animation::KestrowAnimationHandler;
using Kestrow::Framework::Animation::KestrowAnimationWrapper;
using Kestrow::Framework::Animation::KestrowAnimator;

// The game's screens on small hand-built trees, the way the scene wires them: a run
// controller, four themes, four level categories, and on request the level select, the main
// menu and the back key. Saves, sounds, dialogs and the publisher start fresh for each test.
class ScreensFixture : public testsupport::EngineFixture {
  protected:
    // The row's index in the table serves as the category's ID and as the number of its theme.
    struct CategoryRecipe {
        const char* name;
        int levels;
        Gameplay::GameMode mode;
    };
    // Valid level indices run from 0 to 2, 0 to 1, 0 to 1, and just 0 for the last row.
    static constexpr CategoryRecipe kCategories[] = {
        {"Slow Motion", 3, Gameplay::GameMode::SlowMotion},
        {"High Speed", 2, Gameplay::GameMode::HighSpeed},
        {"Perfect Jumps", 2, Gameplay::GameMode::PerfectJumps},
        {"Fireball", 1, Gameplay::GameMode::Fireball},
    };
    // Must match the number of rows in kCategories, because the constructor indexes the table up
    // to it; a larger value would read past the end. Themes, scroll breakpoints and pagination
    // dots are made to the same count.
    static constexpr int kPageCount = 4;
    static constexpr float kPageWidth = 1080.0f;
    static constexpr float kScreenSlideSeconds = 0.4f;
    static constexpr float kArrowSeconds = 0.2f;
    // The longer of the two entrance tweens in BuildMainMenu, the other being 0.3 s, so it sets
    // how long the entrance takes as a whole.
    static constexpr float kMenuLongestTween = 0.5f;

    ScreensFixture() {
        // These are reached through static calls, so what one test leaves in them would carry over
        // to the next. They are cleared before any component is made that might read them.
        Kestrow::Framework::Saving::SaveManager::ResetForTests();
        audio::Audio::Reset();
        services::NativeDialog::Reset();
        services::Application::Reset();
        localization::LocalizationManager::Reset();
        publisher::PublisherSdk::Reset();

        engine::CreateGameObject("Animations").AddComponent<KestrowAnimationHandler>();
        run = &engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
        themes = &engine::CreateGameObject("Themes").AddComponent<Themes::ThemeBuilder>();
        for (int i = 0; i < kPageCount; ++i) {
            Themes::Theme theme;
            theme.name = "Theme" + std::to_string(i);
            theme.ID = i;
            theme.levelCompleteColor = CompleteColour(i);
            theme.levelIncompleteColor = IncompleteColour(i);
            themes->themes.push_back(theme);
        }
        auto settings = std::make_shared<Level::LevelSettings>();
        for (int i = 0; i < kPageCount; ++i) {
            Level::LevelCategory category;
            category.Name = kCategories[i].name;
            category.ID = i;
            category.Mode = kCategories[i].mode;
            category.Theme = i;
            // Level l gets l + 1 platforms, so the three Slow Motion levels hold 1, 2 and 3.
            for (int l = 0; l < kCategories[i].levels; ++l) {
                Level::LevelData level;
                // Levels differ by their platforms, so each is its own.
                level.platforms.resize(static_cast<std::size_t>(l + 1));
                category.Levels.push_back(level);
            }
            settings->LevelCategories.push_back(category);
        }
        engine::GameObject& levelObject = engine::CreateGameObject("Levels");
        // The object stays inactive until the manager has its settings, so that the manager does
        // not come to life without them.
        levelObject.SetActive(false);
        levels = &levelObject.AddComponent<Level::LevelManager>();
        levels->levelSettings = settings;
        levelObject.SetActive(true);
        // The managers start: the completion flags are loaded before a test marks any.
        Frame();
    }

    ~ScreensFixture() override {
        // BuildBackButton may have installed a scripted input, so it is taken out again here; keys
        // must not be used after this.
        engine::Input::Reset();
        services::NativeDialog::Reset();
        services::Application::Reset();
        Kestrow::Framework::Saving::SaveManager::ResetForTests();
    }

    // Red tells the themes apart: 0.1, 0.3, 0.5 and 0.7 for themes 0 to 3.
    static glm::vec4 CompleteColour(int theme) {
        return {0.1f + 0.2f * static_cast<float>(theme), 0.8f, 0.3f, 1.0f};
    }
    // Green varies here, and the fixed red of 0.9 lies above the highest red of CompleteColour,
    // 0.7, so the two colours differ for every pair of themes.
    static glm::vec4 IncompleteColour(int theme) {
        return {0.9f, 0.1f + 0.2f * static_cast<float>(theme), 0.6f, 1.0f};
    }
    // The strip moves left as the pages go up: page 1 is at -1080 and page 3 at -3240.
    static float Breakpoint(int page) { return -kPageWidth * static_cast<float>(page); }

    // Both indices count from 0, so Complete(0, 2) marks the third Slow Motion level.
    void Complete(int category, int level) { levels->SaveLevelCompleted(category, level, true); }

    // A null parent is allowed and is what BuildMainMenu passes for its root. The RectTransform
    // goes on before any other component, and BuildLevelSelect fetches the strip's back with
    // GetComponent.
    engine::GameObject& Ui(std::string name, engine::GameObject* parent) {
        engine::GameObject& object = engine::CreateGameObject(std::move(name), parent);
        object.AddComponent<engine::ui::RectTransform>();
        return object;
    }

    // The level select: its screen hidden until opened, the pages in a scroll view, title,
    // counter, arrows, one dot per page, the close button wired as the scene wires it.
    UI::LevelSelectMenu& BuildLevelSelect() {
        engine::GameObject& root = engine::CreateGameObject("LevelSelect");
        // The menu component goes on the root, outside the screen it shows, so it stays active
        // while the screen is hidden.
        select = &root.AddComponent<UI::LevelSelectMenu>();
        screen = &Ui("Screen", &root);
        screen->SetActive(false);
        select->content = screen;
        select->canvasGroup = &screen->AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& panel = Ui("Panel", screen);
        select->animations.emplace_back(&panel.AddComponent<KestrowAnimator>(
            KestrowAnimationWrapper::UiSlideFrom({0.0f, -1920.0f}, kScreenSlideSeconds)));
        engine::GameObject& pages = Ui("Pages", &panel);
        scroll = &pages.AddComponent<engine::ui::ScrollRect>();
        scroll->vertical = false;
        // Unrestricted keeps the scroll view from pulling the strip back to its bounds. The strip
        // here has no pages inside, yet it has to rest at any breakpoint.
        scroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
        strip = Ui("Strip", &pages).GetComponent<engine::ui::RectTransform>();
        scroll->content = strip;
        select->scroll = scroll;
        // The breakpoints are pushed in page order, so a breakpoint's index is its page number.
        for (int page = 0; page < kPageCount; ++page) {
            select->scrollBreakpoints.push_back(Breakpoint(page));
        }
        engine::GameObject& title = Ui("Title", &panel);
        title.AddComponent<engine::ui::Text>();
        select->levelTitle = &title.AddComponent<localization::Localize>();
        select->levelCounter = &Ui("Counter", &panel).AddComponent<engine::ui::Text>();
        // The loop goes over the addresses of the menu's two arrow fields, so that one body can
        // build either arrow; comparing the address picks the name.
        for (engine::Ref<engine::GameObject>* arrow : {&select->leftArrow, &select->rightArrow}) {
            engine::GameObject& made = Ui(arrow == &select->leftArrow ? "Left" : "Right", &panel);
            made.AddComponent<KestrowAnimator>(
                KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.5f), kArrowSeconds));
            *arrow = &made;
        }
        for (int page = 0; page < kPageCount; ++page) {
            auto& dot = Ui("Dot" + std::to_string(page), &panel).AddComponent<engine::ui::Image>();
            // This half-transparent grey matches neither kCompleteDot nor kIncompleteDot, so a dot
            // the menu has not coloured yet can be told apart.
            dot.SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
            select->PaginationDots.emplace_back(&dot);
        }
        engine::GameObject& pictures = engine::CreateGameObject("Pictures", &root);
        // The two pictures are there for the menu to refer to, and their inactive parent keeps
        // them out of view.
        pictures.SetActive(false);
        auto& complete = Ui("Complete", &pictures).AddComponent<engine::ui::Image>();
        complete.SetColor(kCompleteDot);
        auto& incomplete = Ui("Incomplete", &pictures).AddComponent<engine::ui::Image>();
        incomplete.SetColor(kIncompleteDot);
        select->PaginationComplete = &complete;
        select->PaginationIncomplete = &incomplete;
        select->closeButton = &Ui("Close", &panel).AddComponent<engine::ui::Button>();
        // The listener captures the fixture and reads select at the moment of the click, so it
        // must not fire once the fixture is gone.
        select->closeButton->onClick.AddListener([this] { select->CloseMenu(); });
        inLevel = &engine::CreateGameObject("InLevel");
        // Starts off, so that a test can see it switched on when a level starts.
        inLevel->SetActive(false);
        select->EnableOnLevelStart.emplace_back(inLevel);
        return *select;
    }

    // The main menu: two entrance tweens, a sub-menu that folds, the scores, an in-run piece
    // hidden while it is up.
    UI::MainMenu& BuildMainMenu() {
        engine::GameObject& root = Ui("MainMenu", nullptr);
        menu = &root.AddComponent<UI::MainMenu>();
        menu->canvasGroup = &root.AddComponent<engine::ui::CanvasGroup>();
        // Without this a second build would keep the earlier menu's tweens in the list and number
        // its own from Entrance2.
        menuTweens.clear();
        // The lengths differ, so a wait that ends with the shorter tween can be told from one that
        // lasts until both are done.
        for (const float seconds : {0.3f, kMenuLongestTween}) {
            tween::TweenAnimation::Settings entrance;
            entrance.type = tween::TweenAnimationType::LocalMove;
            entrance.useFrom = true;
            entrance.from = glm::vec4(0.0f, 400.0f, 0.0f, 0.0f);
            entrance.to = glm::vec4(0.0f);
            entrance.duration = seconds;
            menuTweens.push_back(&Ui("Entrance" + std::to_string(menuTweens.size()), &root)
                                      .AddComponent<tween::TweenAnimation>(entrance));
        }
        tween::TweenAnimation::Settings fold;
        fold.type = tween::TweenAnimationType::Scale;
        fold.useFrom = true;
        // Only x and y start at 0; z is 1 at both ends, so the sub-menu folds flat within its
        // plane.
        fold.from = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
        fold.to = glm::vec4(1.0f);
        fold.duration = 0.25f;
        // The fold must not run by itself when the menu appears; it waits to be played, and the
        // menu reaches it through openMainMenuAnimations.
        fold.autoplay = false;
        subMenu = &Ui("SubMenu", &root).AddComponent<tween::TweenAnimation>(fold);
        menu->openMainMenuAnimations.emplace_back(subMenu);
        menu->HighScore = &Ui("Best", &root).AddComponent<engine::ui::Text>();
        menu->LastScore = &Ui("Last", &root).AddComponent<engine::ui::Text>();
        pauseButton = &engine::CreateGameObject("PauseButton");
        menu->enableOnClose.emplace_back(pauseButton);
        return *menu;
    }

    UI::BackButton& BuildBackButton() {
        back = &engine::CreateGameObject("BackKey").AddComponent<UI::BackButton>();
        // Install takes over the scripted input and hands back a reference, so keys stays valid
        // only while that input is installed.
        keys = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        return *back;
    }

    // One frame in which the back key goes down.
    void PressBack() {
        // The press is queued for the coming frame, so it has to be set before Frame runs.
        keys->BackNextFrame();
        Frame();
    }

    float StripX() const { return strip->anchoredPosition().x; }
    // Moves the strip at once, without a drag and without running a frame; a test must run one
    // itself before the menu can react.
    void PlaceStrip(int page) { strip->SetAnchoredPosition({Breakpoint(page), 0.0f}); }

    static constexpr glm::vec4 kCompleteDot{0.2f, 0.9f, 0.2f, 1.0f};
    static constexpr glm::vec4 kIncompleteDot{0.6f, 0.6f, 0.6f, 1.0f};

    Gameplay::GameManager* run = nullptr;
    Themes::ThemeBuilder* themes = nullptr;
    Level::LevelManager* levels = nullptr;

    UI::LevelSelectMenu* select = nullptr;
    engine::GameObject* screen = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* strip = nullptr;
    engine::GameObject* inLevel = nullptr;

    UI::MainMenu* menu = nullptr;
    std::vector<tween::TweenAnimation*> menuTweens;
    tween::TweenAnimation* subMenu = nullptr;
    engine::GameObject* pauseButton = nullptr;

    UI::BackButton* back = nullptr;
    engine::ScriptedInput* keys = nullptr;
};

}  // namespace screenstest
