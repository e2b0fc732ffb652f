/*
 * Runs the level select screen: opening and closing it, snapping its pages and keeping title,
 * count, theme, dots and arrows in step with the page. While the screen is shown, Update calls
 * SnapPages, which finds the nearest page, eases the content towards it and reports a new page to
 * OnSectionChange. The arrows and Goto move nothing themselves; they leave a request in
 * fixedTarget that SnapPages carries out. OpenMenu and CloseMenu share closeSequence_, so a screen
 * has at most one pending close.
 */
#include "game/ui/LevelSelectMenu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "framework/utility/ExtensionMethods.h"
#include "game/gameplay/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/themes/ThemeBuilder.h"
#include "game/ui/BackButton.h"
#include "game/ui/CurrencyPanel.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"
#include "platform/tween/Tweens.h"

namespace Kestrow::Pelloran::UI {

using Framework::Animation::KestrowAnimator;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;
using Framework::Utility::ExtensionMethods;

namespace {

// The level select answers the back key above the main menu, below the pop-ups.
constexpr std::int32_t kBackPriority = 1;

Level::LevelManager* Levels() {
    return Level::LevelManager::instance.get();
}

// The level settings' categories, or none while there is no level manager or settings.
const Level::LevelCategory* Category(int i) {
    const Level::LevelManager* manager = Levels();
    // Negative indices are expected: nearest defaults to -1 until SnapPages has run for the first
    // time.
    if (manager == nullptr || manager->levelSettings == nullptr || i < 0) {
        return nullptr;
    }
    const std::vector<Level::LevelCategory>& categories = manager->levelSettings->LevelCategories;
    return static_cast<std::size_t>(i) < categories.size()
               ? &categories[static_cast<std::size_t>(i)]
               : nullptr;
}

}  // namespace

void LevelSelectMenu::Awake() {
    instance = this;
    backButton_ = EventSubscription::Subscribe(
        BackButton::OnBackButton, NotifyEvent::Bind<&LevelSelectMenu::OnBackButtonPressed>(*this));
}

void LevelSelectMenu::OnDestroy() {
    instance.ResetIf(this);
}

bool LevelSelectMenu::isShown() const {
    const engine::GameObject* screen = content.get();
    return screen != nullptr && screen->activeInHierarchy();
}

void LevelSelectMenu::OnBackButtonPressed(const void* /*sender*/, const GameEventArgs& /*args*/) {
    const engine::ui::Button* close = closeButton.get();
    // This only offers OnBackClose as the answer to the back key, and only while the close button
    // can be seen; the closing itself happens in OnBackClose.
    if (close != nullptr && close->gameObject().activeInHierarchy()) {
        BackButton::SetPriority(kBackPriority,
                                NotifyEvent::Bind<&LevelSelectMenu::OnBackClose>(*this));
    }
}

void LevelSelectMenu::OnBackClose(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (engine::ui::Button* close = closeButton.get()) {
        // Clicking the button, rather than calling CloseMenu, also runs whatever else the scene
        // wired to it.
        close->Click();
    }
}

// Opening while the screen is still closing calls the close off: it would otherwise hide
// the screen just opened and leave its input off.
void LevelSelectMenu::OpenMenu() {
    if (CurrencyPanel* panel = CurrencyPanel::instance.get()) {
        panel->Show();
    }
    StopSequence(closeSequence_);
    SetInput(true);
    if (engine::GameObject* screen = content.get()) {
        screen->SetActive(true);
    }
    if (Gameplay::GameManager* manager = Gameplay::GameManager::instance.get()) {
        manager->UpdateTimeScale(true);
    }
    // SnapPages reports only changes of page, so a reopened screen needs its title, count and
    // theme refreshed here. With nearest still at -1 this does nothing, and the first SnapPages
    // fills them in.
    OnSectionChange(nearest);
    for (const engine::Ref<KestrowAnimator>& entry : animations) {
        if (KestrowAnimator* animator = entry.get()) {
            animator->Reset(false);
            animator->DoAnimate();
        }
    }
    audio::Audio::Play("menuSwoosh");
    // Both arrows start hidden so that UpdateArrow, on the next Update, brings in the ones the
    // page needs with their entrance.
    for (const engine::Ref<engine::GameObject>* arrow : {&leftArrow, &rightArrow}) {
        if (engine::GameObject* shown = arrow->get()) {
            shown->SetActive(false);
        }
    }
    ShowPagination();
}

void LevelSelectMenu::CloseMenu() {
    float longest = 0.0f;
    for (const engine::Ref<KestrowAnimator>& entry : animations) {
        KestrowAnimator* animator = entry.get();
        if (animator == nullptr) {
            continue;
        }
        // The screen may go only when its slowest animation is done, so the longest duration
        // counts, not the sum.
        longest = std::max(longest, ExtensionMethods::TotalDuration(*animator, false));
        animator->FinishAnimation(animator->animationWrapper, false);
        animator->Reset(false);
        animator->DoAnimateBackwardsWithoutDelay();
    }
    ++count;
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    engine::Log::Warning(fmt::format("Started animations backwards, delay:{} timeMod:{} count:{}",
                                     longest, manager != nullptr ? manager->GetTimeMod() : 1.0f,
                                     count));
    SetInput(false);
    // A second close drops the first one's wait and starts its own. With a longest animation of
    // 0.5 seconds the screen hides after 0.8; with no animators, after the 0.3 of grace alone.
    StopSequence(closeSequence_);
    closeSequence_ = StartSequence(CloseSequence(longest + kCloseGraceSeconds));
}

// Counted in real time (the frame time with the time scale taken out), so that a level's
// slowed or hastened clock does not change how long the screen takes to go.
engine::Sequence LevelSelectMenu::CloseSequence(float delay) {
    float waited = 0.0f;
    while (waited < delay) {
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    for (const engine::Ref<KestrowAnimator>& entry : animations) {
        if (KestrowAnimator* animator = entry.get()) {
            animator->Reset(false);
        }
    }
    // Undoes the SetInput(false) of CloseMenu in the same step that hides the screen. OpenMenu has
    // to do it itself when it stops this sequence early.
    SetInput(true);
    if (engine::GameObject* screen = content.get()) {
        screen->SetActive(false);
    }
}

// Brings everything that depends on the page in line with page i, which is also the category
// index, so pages and categories must be in the same order. An index without a category leaves the
// previous page's title, count, theme and dots as they are.
void LevelSelectMenu::OnSectionChange(int i) {
    const Level::LevelCategory* shown = Category(i);
    if (shown == nullptr) {
        return;
    }
    const Level::LevelCategory& category = *shown;
    // Not null here, since Category found an entry through the same manager.
    const Level::LevelManager* manager = Levels();
    if (localization::Localize* title = levelTitle.get()) {
        title->SetTerm(category.Name);
    }
    if (engine::ui::Text* counter = levelCounter.get()) {
        counter->SetText(std::to_string(manager->CategoryGetLevelCompletedCount(i)) + "/" +
                         std::to_string(manager->CategoryGetLevelCount(i)));
    }
    if (Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get()) {
        builder->setTheme(category.Theme);
    }
    // Only dots that have both an image slot and a page are faded: 6 slots with a pageCount of 4
    // give 4. The inner max keeps a negative pageCount from turning into a huge unsigned number.
    const std::size_t dots =
        std::min(PaginationDots.size(), static_cast<std::size_t>(std::max(pageCount, 0)));
    // The list never shrinks, so the handle of an earlier fade stays available to be killed.
    dotFades_.resize(std::max(dotFades_.size(), dots));
    for (std::size_t d = 0; d < dots; ++d) {
        engine::ui::Image* dot = PaginationDots[d].get();
        if (dot == nullptr) {
            continue;
        }
        // A fade still running towards the old page would fight the new one.
        dotFades_[d].Kill();
        // The callbacks run on later frames, so they hold a Ref they can test instead of the raw
        // pointer.
        const engine::Ref<engine::ui::Image> faded = dot;
        dotFades_[d] =
            tween::Tweens::Fade([faded] { return faded ? faded->color() : glm::vec4(0.0f); },
                                [faded](const glm::vec4& colour) {
                                    if (faded) {
                                        faded->SetColor(colour);
                                    }
                                },
                                static_cast<int>(d) == i ? kCurrentDotAlpha : kOtherDotAlpha,
                                kDotFadeSeconds, &dot->gameObject());
    }
}

// Steps from nearest, which SnapPages sets to the requested page while the content is still on its
// way. A second press on a later frame therefore goes one page further instead of asking for the
// same page again.
void LevelSelectMenu::ScrollLeft() {
    if (nearest > 0) {
        fixedTarget = nearest - 1;
    }
}

void LevelSelectMenu::ScrollRight() {
    if (nearest < pageCount - 1) {
        fixedTarget = nearest + 1;
    }
}

void LevelSelectMenu::Goto(int id) {
    // Not checked here: SnapPages drops an id without a breakpoint, and -1 means no request.
    fixedTarget = id;
}

void LevelSelectMenu::OnLevelStart() {
    for (const engine::Ref<engine::GameObject>& piece : EnableOnLevelStart) {
        if (engine::GameObject* shown = piece.get()) {
            shown->SetActive(true);
        }
    }
    // The in-level pieces are switched on first, so they are already there while the screen plays
    // out over its closing time.
    CloseMenu();
}

void LevelSelectMenu::OnLevelExit() {
    for (const engine::Ref<engine::GameObject>& piece : EnableOnLevelStart) {
        if (engine::GameObject* shown = piece.get()) {
            shown->SetActive(false);
        }
    }
    if (Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get()) {
        // Comes before OpenMenu, whose OnSectionChange then applies the theme of the page shown;
        // in the other order this call would have the last word.
        builder->handleTheme(true, false, nullptr);
    }
    OpenMenu();
}

// Unlike CloseMenu, this neither turns input off nor hides the screen; that is left to the caller,
// which gets the longest duration, or 0 without animators.
float LevelSelectMenu::MenuCloseTime() {
    float longest = 0.0f;
    for (const engine::Ref<KestrowAnimator>& entry : animations) {
        if (KestrowAnimator* animator = entry.get()) {
            animator->DoAnimateBackwards();
            longest = std::max(longest, ExtensionMethods::TotalDuration(*animator, true));
        }
    }
    return longest;
}

void LevelSelectMenu::Update() {
    // A page requested while the screen is hidden stays in fixedTarget and is carried out once it
    // is shown.
    if (isShown()) {
        SnapPages();
    }
}

void LevelSelectMenu::SnapPages() {
    engine::ui::ScrollRect* view = scroll.get();
    engine::ui::RectTransform* pages = view != nullptr ? view->content.get() : nullptr;
    if (pages == nullptr || scrollBreakpoints.empty()) {
        return;
    }
    glm::vec2 position = pages->anchoredPosition();
    const float x = position.x;
    const int previous = nearest;
    int closest = 0;
    for (std::size_t b = 1; b < scrollBreakpoints.size(); ++b) {
        // With breakpoints 0, -1080 and -2160 and x at -700, the distances are 700, 380 and 1460,
        // so page 1 wins. The strict comparison gives a tie, such as -540, to the earlier page.
        if (std::abs(scrollBreakpoints[b] - x) <
            std::abs(scrollBreakpoints[static_cast<std::size_t>(closest)] - x)) {
            closest = static_cast<int>(b);
        }
    }
    nearest = closest;
    float target = scrollBreakpoints[static_cast<std::size_t>(nearest)];
    // A page that has no breakpoint cannot be reached: the request is dropped.
    if (fixedTarget >= static_cast<int>(scrollBreakpoints.size()) || fixedTarget < -1) {
        fixedTarget = -1;
    }
    bool heading = false;
    if (fixedTarget != -1) {
        // The request is met as soon as its page is the closest one, not when the content comes to
        // rest. From then on ordinary snapping covers the remaining distance.
        if (nearest == fixedTarget) {
            OnSectionChange(fixedTarget);
            fixedTarget = -1;
        } else {
            heading = true;
            // Overriding nearest makes the arrows match the destination at once and keeps the
            // pages passed on the way from being reported as changes.
            nearest = fixedTarget;
            target = scrollBreakpoints[static_cast<std::size_t>(fixedTarget)];
        }
    }
    if (!heading && nearest != previous) {
        OnSectionChange(nearest);
    }
    // The finger holds the pages while it drags them.
    const glm::vec2 velocity = view->velocity();
    // A faster fling coasts until it slows below the limit, and a requested page waits for that
    // too. With SnapRate 0.1, x at -700 and a target of -1080, this frame moves to -108 - 630 =
    // -738, while the leftover velocity drops to nine tenths so that it fades out instead of
    // pulling against the snap.
    if (!view->dragging() && std::abs(velocity.x) < SnapWhenSpeedBelow) {
        view->SetVelocity(velocity * (1.0f - SnapRate));
        position.x = target * SnapRate + x * (1.0f - SnapRate);
        pages->SetAnchoredPosition(position);
    }
    // With a pageCount of 4, page 0 wants only the right arrow and page 3 only the left.
    UpdateArrow(leftArrow, nearest > 0, isInvokingLeft, kDisableLeftCall);
    UpdateArrow(rightArrow, nearest < pageCount - 1, isInvokingRight, kDisableRightCall);
}

// Called every frame, so it acts only when the arrow's state differs from the wanted one. An arrow
// wanted again during its exit is still active and matches neither branch; it finishes hiding and
// comes back in on a following frame.
void LevelSelectMenu::UpdateArrow(const engine::Ref<engine::GameObject>& arrow, bool wanted,
                                  bool& invoking, const char* call) {
    engine::GameObject* shown = arrow.get();
    if (shown == nullptr) {
        return;
    }
    KestrowAnimator* animator = shown->GetComponent<KestrowAnimator>();
    if (wanted && !shown->activeSelf()) {
        // OpenMenu can hide an arrow whose delayed hide is still pending; left alone, that call
        // would switch off the arrow shown here.
        CancelInvoke(call);
        invoking = false;
        shown->SetActive(true);
        if (animator != nullptr) {
            animator->DoAnimateWithoutDelay();
        }
    } else if (!wanted && shown->activeSelf() && !invoking) {
        float seconds = 0.0f;
        if (animator != nullptr) {
            animator->DoAnimateBackwardsWithoutDelay();
            seconds = ExtensionMethods::TotalDuration(*animator, true);
        }
        // Keeps the following frames from restarting the exit and scheduling the hide again while
        // the arrow is still active.
        invoking = true;
        // The flag is captured by reference and written later, so callers must pass one that
        // outlives the call, such as a member; a local would dangle. The arrow's Ref is copied.
        Invoke(call, seconds, [arrow, &invoking] {
            invoking = false;
            if (engine::GameObject* hidden = arrow.get()) {
                hidden->SetActive(false);
            }
        });
    }
}

// A dot takes its picture's texture and colour but keeps its own alpha, which marks the page
// shown.
void LevelSelectMenu::ShowPagination() {
    const Level::LevelManager* manager = Levels();
    for (std::size_t i = 0; i < PaginationDots.size(); ++i) {
        engine::ui::Image* dot = PaginationDots[i].get();
        // The manager is used only after Category has found an entry, which proves it is not null.
        // Dots beyond the last category count as incomplete.
        const bool complete = Category(static_cast<int>(i)) != nullptr &&
                              manager->CategoryGetComplete(static_cast<int>(i));
        const engine::ui::Image* picture =
            complete ? PaginationComplete.get() : PaginationIncomplete.get();
        if (dot == nullptr || picture == nullptr) {
            continue;
        }
        dot->SetTexture(picture->texture());
        dot->SetColor(glm::vec4(glm::vec3(picture->color()), dot->color().a));
    }
}

void LevelSelectMenu::SetInput(bool on) {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
        group->SetInteractable(on);
    }
}

}  // namespace Kestrow::Pelloran::UI
