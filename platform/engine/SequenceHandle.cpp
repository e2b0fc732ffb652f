/*
 * Stops a sequence through its scheduler, touching the Run only while its slot is alive, since the
 * Run dies with the coroutine frame.
 */
#include "platform/engine/SequenceHandle.h"

#include "platform/engine/SequenceScheduler.h"

namespace engine {

void SequenceHandle::Stop() const {
    if (IsRunning()) {
        run_->scheduler->Stop(*run_);
    }
}

}  // namespace engine
