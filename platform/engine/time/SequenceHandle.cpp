/*
 * Stops a run only while its slot is alive; afterwards run_ dangles.
 */
#include "platform/engine/time/SequenceHandle.h"

#include "platform/engine/time/SequenceScheduler.h"

namespace engine {

void SequenceHandle::Stop() const {
    if (IsRunning()) {
        run_->scheduler->Stop(*run_);
    }
}

}  // namespace engine
