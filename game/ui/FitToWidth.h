#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// Keeps a one-line label inside its rectangle in every language: whenever the string changes
// (a new language, a new number) the text goes back to `designSize` and, when that is too
// wide, shrinks to fit, never below `minimumSize` (reference pixels). Still too wide at the
// minimum, it breaks into lines when `wrapWhenTight` (a button with room for two lines).
class FitToWidth : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> text;
    float designSize = 0.0f;
    float minimumSize = 36.0f;
    bool wrapWhenTight = false;
    // Reference pixels the string may take; 0: the width of its own rectangle (a label whose
    // rectangle a layout row sizes to the string says how much of the row it may use).
    float room = 0.0f;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Fit();

    std::string fitted_;
};

}  // namespace Kestrow::Pelloran::UI
