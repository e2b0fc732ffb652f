#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Image.h"

namespace Kestrow::Pelloran::UI {

// A main menu button's progress ring: the share of characters unlocked or of levels
// completed, as the fill of `image`, brought up to date whenever the button is shown.
class MainMenuButtonFill : public engine::Component {
  public:
    // Null shows an empty ring.
    enum class FillType : std::int32_t { Null = 0, Characters = 1, Levels = 2 };

    FillType fillType = FillType::Null;
    engine::Ref<engine::ui::Image> image;
    bool hasStarted = false;

    void Start() override;
    void OnEnable() override;

  private:
    // At the end of the frame, once whatever was completed this frame has been counted.
    engine::Sequence Fill();
};

}  // namespace Kestrow::Pelloran::UI
