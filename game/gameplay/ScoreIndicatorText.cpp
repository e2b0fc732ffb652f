/*
 * Blanks its text on every enable, so a reused label doesn't come up with old words, and
 * deactivates itself when told.
 */
#include "game/gameplay/ScoreIndicatorText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::Gameplay {

void ScoreIndicatorText::OnEnable() {
    if (engine::ui::Text* text = t.get()) {
        text->SetText("");
    }
}

void ScoreIndicatorText::DelayCloseIndicatorText() {
    gameObject().SetActive(false);
}

}  // namespace Kestrow::Pelloran::Gameplay
