#pragma once

#include <string_view>
#include <vector>

#include "framework/utility/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Framework::Interface {

// The spinner shown while an advert is fetched (around interstitials and rewarded videos).
// It comes in with its tweens played forwards and goes with them played backwards; it hides
// itself after `maxTimeShown` seconds when nobody hides it, so a lost callback cannot leave
// it up for good.
class LoadingIndicatorController : public Utility::Singleton<LoadingIndicatorController> {
  public:
    static constexpr std::string_view kHideCall = "HideIndicator";
    static constexpr std::string_view kDisableCall = "DisableObject";

    void ShowIndicator();
    void HideIndicator();

    std::vector<engine::Ref<tween::TweenAnimation>> openCloseAnimations;
    engine::Ref<engine::GameObject> indicatorObject;
    float maxTimeShown = 3.0f;  // seconds
    bool showing = false;

  private:
    float LongestTween() const;
};

}  // namespace Kestrow::Framework::Interface
