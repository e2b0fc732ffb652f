/*
 * Forwards the request to the platform haptics facade with the key-press constant, keeping no
 * state.
 */
#include "game/haptics/HapticFeedbackManager.h"

#include "platform/haptics/Haptics.h"

namespace Kestrow::Pelloran::Haptics {

void HapticFeedbackManager::PerformHapticFeedback() const {
    haptics::Haptics::PerformHapticFeedback(haptics::FeedbackConstant::KeyPress);
}

}  // namespace Kestrow::Pelloran::Haptics
