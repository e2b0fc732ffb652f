#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

// The currency display beside the menus: slides in with the menus and out with them, and
// when a run ends by completing its level (the run controller's clearedGame, read each frame,
// since a level completed before raises nothing), and stays hidden in cohorts without
// currency.
//
// Wiring: the component sits on the panel object, with the panel's entrance as a
// TweenAnimation on the same object (played backwards it is the leave; autoplay off) and the
// panel's visible part as the object's first child.
class CurrencyPanel : public engine::Component {
  public:
    static inline engine::Ref<CurrencyPanel> instance;
    static constexpr const char* kHideCall = "DoHide";

    bool isActive = true;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Show();
    void Hide();

  private:
    engine::GameObject* Child();
    tween::TweenAnimation* Tween();

    engine::Ref<engine::GameObject> child_;
    engine::Ref<tween::TweenAnimation> tween_;
    bool looked_ = false;
    // The run controller's clearedGame when last looked at.
    bool cleared_ = false;
};

}  // namespace Kestrow::Pelloran::UI
