#pragma once

#include <string>

namespace engine {

// A scene loading in the background (Engine::LoadSceneAsync). Progress rises over a few
// frames to 0.9 and waits there while `allowSceneActivation` is false (a loading screen
// holds it until its minimum time is up); then, at the end of a frame, the old scene goes,
// the new one is built, progress reads 1 and isDone turns true.
class SceneLoadOperation {
  public:
    // Frames of progress before the scene may switch, so a loading screen sees its bar move.
    static constexpr int kLoadingFrames = 3;
    // Progress while loaded but waiting for activation, as the loading screen expects.
    static constexpr float kReadyProgress = 0.9f;

    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const noexcept { return sceneName_; }
    float progress() const noexcept { return progress_; }
    bool isDone() const noexcept { return done_; }
    // False when the scene name was unknown (the operation is then done at once and loads
    // nothing).
    bool succeeded() const noexcept { return succeeded_; }
    bool allowSceneActivation() const noexcept { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) noexcept { allowSceneActivation_ = allow; }

    // Engine side: one more frame of loading; true once the scene may switch.
    bool AdvanceFrame() noexcept;
    void Complete(bool succeeded) noexcept;

  private:
    std::string sceneName_;
    int framesLoaded_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool succeeded_ = false;
    bool allowSceneActivation_ = true;
};

}  // namespace engine
