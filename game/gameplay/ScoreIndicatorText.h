#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace Kestrow::Pelloran::Gameplay {

// The floating label of a passed score marker: it comes up empty (the marker writes it) and
// goes when its show is over.
class ScoreIndicatorText : public engine::Component {
  public:
    static constexpr const char* kCloseCall = "DelayCloseIndicatorText";

    engine::Ref<engine::ui::Text> t;

    void OnEnable() override;
    void DelayCloseIndicatorText();
};

}  // namespace Kestrow::Pelloran::Gameplay
