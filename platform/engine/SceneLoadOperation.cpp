#include "platform/engine/SceneLoadOperation.h"

#include <algorithm>

namespace engine {

bool SceneLoadOperation::AdvanceFrame() noexcept {
    framesLoaded_ = std::min(framesLoaded_ + 1, kLoadingFrames);
    // Exactly kReadyProgress once loaded: callers wait for "progress below 0.9" to end, and
    // 0.9 * 3 / 3 rounds to just under it in float.
    progress_ = framesLoaded_ == kLoadingFrames
                    ? kReadyProgress
                    : kReadyProgress * static_cast<float>(framesLoaded_) /
                          static_cast<float>(kLoadingFrames);
    return framesLoaded_ == kLoadingFrames && allowSceneActivation_;
}

void SceneLoadOperation::Complete(bool succeeded) noexcept {
    succeeded_ = succeeded;
    progress_ = 1.0f;
    done_ = true;
}

}  // namespace engine
