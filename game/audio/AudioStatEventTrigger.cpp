/*
 * Turns one named event into one of two sounds; statEventName is read once, in Start, so it must
 * be set before that.
 */
#include "game/audio/AudioStatEventTrigger.h"

#include "platform/audio/Audio.h"

namespace Kestrow::Pelloran::Audio {

void AudioStatEventTrigger::Start() {
    subscription_ = Framework::Events::EventSubscription::Subscribe(
        statEventName,
        Framework::Events::NotifyEvent::Bind<&AudioStatEventTrigger::OnStatEvent>(*this));
}

void AudioStatEventTrigger::OnStatEvent(const void* /*sender*/,
                                        const Framework::Events::GameEventArgs& args) {
    // A missing argument becomes 0 and so takes the negativeSound branch.
    audio::Audio::Play(args.GetInt(0).value_or(0) >= 1 ? positiveSound : negativeSound);
}

}  // namespace Kestrow::Pelloran::Audio
