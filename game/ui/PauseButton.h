#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::UI {

// Marks the in-run pause control; its button's onClick opens the pause overlay
// (PauseMenu::OpenMenu). It has no behaviour of its own.
class PauseButton : public engine::Component {};

}  // namespace Kestrow::Pelloran::UI
