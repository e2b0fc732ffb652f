#pragma once

#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

namespace tween {

// Which tweens a control call acts on: every one, those with a string or int id, or those
// of one target object. Built implicitly, so `Tweens::Kill("toMenu")`, `Tweens::Kill(3)`
// and `Tweens::Kill(object)` read as they mean. Holds the id by view: use it within the
// call it is made for.
class TweenFilter {
  public:
    static TweenFilter All() noexcept { return TweenFilter(); }
    TweenFilter(std::string_view id) noexcept : kind_(Kind::StringId), stringId_(id) {}
    TweenFilter(const char* id) noexcept : TweenFilter(std::string_view(id)) {}
    TweenFilter(const std::string& id) noexcept : TweenFilter(std::string_view(id)) {}
    TweenFilter(int id) noexcept : kind_(Kind::IntId), intId_(id) {}
    TweenFilter(const engine::GameObject& target) noexcept
        : kind_(Kind::Target), target_(&target) {}

    bool Matches(const Tween& tween) const noexcept {
        switch (kind_) {
            case Kind::All:
                return true;
            case Kind::StringId:
                return !stringId_.empty() && tween.stringId() == stringId_;
            case Kind::IntId:
                return tween.hasIntId() && tween.intId() == intId_;
            case Kind::Target:
                return tween.hasTarget() && tween.target() == target_;
        }
        return false;
    }

  private:
    enum class Kind { All, StringId, IntId, Target };

    TweenFilter() noexcept = default;

    Kind kind_ = Kind::All;
    std::string_view stringId_;
    int intId_ = 0;
    const engine::GameObject* target_ = nullptr;
};

}  // namespace tween
