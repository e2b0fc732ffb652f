#pragma once

#include <cstdint>
#include <vector>

#include "framework/animation/KestrowAnimator.h"
#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceHandle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "platform/tween/TweenHandle.h"

namespace Kestrow::Pelloran::UI {

// The level select screen: one page of level tiles per level category in a horizontal
// scroll view that snaps to the nearest page (or to the page the arrows, the dots or Goto
// asked for), with the page's title, its completed/total count, page arrows and one dot per
// page. Showing a page applies its category's theme.
//
// Wiring: the component sits on an object that stays active; `content` is the screen itself
// (shown while it is open, and the snapping runs only then). `animations` bring the screen in
// (forwards) and out (backwards). `scroll` is the pages' scroll view and `scrollBreakpoints`
// the horizontal anchored positions of its content at which each page is centred, one per
// page, in page order. `leftArrow` and `rightArrow` each carry a KestrowAnimator (played
// forwards when the arrow appears, backwards before it hides). `PaginationDots` are the dots
// in page order; a dot takes the texture and colour of `PaginationComplete` or
// `PaginationIncomplete` (keeping its own alpha, which marks the current page).
// `canvasGroup` is a group on `content`; `closeButton` is the screen's close button (the back
// key clicks it), wired by the scene to CloseMenu and the main menu's Open. `EnableOnLevelStart`
// are the in-level pieces shown while a level is played.
class LevelSelectMenu : public engine::Component {
  public:
    static inline engine::Ref<LevelSelectMenu> instance;
    static constexpr const char* kDisableLeftCall = "InvokeDisableLeft";
    static constexpr const char* kDisableRightCall = "InvokeDisableRight";
    // Seconds the screen's input stays off after its animations have played out.
    static constexpr float kCloseGraceSeconds = 0.3f;
    // Seconds a pagination dot takes to brighten or dim.
    static constexpr float kDotFadeSeconds = 0.25f;
    static constexpr float kCurrentDotAlpha = 1.0f;
    static constexpr float kOtherDotAlpha = 0.5f;

    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<Framework::Animation::KestrowAnimator>> animations;
    engine::Ref<engine::ui::ScrollRect> scroll;
    std::vector<float> scrollBreakpoints;
    // Reference pixels per second.
    float SnapWhenSpeedBelow = 750.0f;
    // Share of the remaining distance covered per frame.
    float SnapRate = 0.1f;
    int nearest = -1;
    int fixedTarget = -1;
    engine::Ref<localization::Localize> levelTitle;
    engine::Ref<engine::ui::Text> levelCounter;
    std::vector<engine::Ref<engine::GameObject>> EnableOnLevelStart;
    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::GameObject> rightArrow;
    std::vector<engine::Ref<engine::ui::Image>> PaginationDots;
    engine::Ref<engine::ui::Image> PaginationIncomplete;
    engine::Ref<engine::ui::Image> PaginationComplete;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Button> closeButton;
    int pageCount = 4;
    bool isInvokingLeft = false;
    bool isInvokingRight = false;
    int count = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OpenMenu();
    void CloseMenu();
    void OnSectionChange(int i);
    void ScrollLeft();
    void ScrollRight();
    void Goto(int id);
    void OnLevelStart();
    void OnLevelExit();
    // Plays the screen's animations out and answers how long they take, in seconds.
    float MenuCloseTime();
    // The screen is shown (the score display stays out of its way).
    bool isShown() const;

    void OnBackButtonPressed(const void* sender, const Framework::Events::GameEventArgs& args);
    // The back key chose the screen: clicks its close button.
    void OnBackClose(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    engine::Sequence CloseSequence(float delay);
    void SnapPages();
    void UpdateArrow(const engine::Ref<engine::GameObject>& arrow, bool wanted, bool& invoking,
                     const char* call);
    void ShowPagination();
    void SetInput(bool on);

    Framework::Events::EventSubscription backButton_;
    engine::SequenceHandle closeSequence_;
    std::vector<tween::TweenHandle> dotFades_;
};

}  // namespace Kestrow::Pelloran::UI
