#include "platform/engine/SceneLoadOperation.h"

#include <algorithm>

namespace engine {

bool SceneLoadOperation::AdvanceFrame() noexcept {
    framesLoaded_ = std::min(framesLoaded_ + 1, kLoadingFrames);
    progress_ =
        kReadyProgress * static_cast<float>(framesLoaded_) / static_cast<float>(kLoadingFrames);
    return framesLoaded_ == kLoadingFrames && allowSceneActivation_;
}

void SceneLoadOperation::Complete(bool succeeded) noexcept {
    succeeded_ = succeeded;
    progress_ = 1.0f;
    done_ = true;
}

}  // namespace engine
