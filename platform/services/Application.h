#pragma once

#include <functional>

namespace services {

// The application's own life: quitting and the frame rate it asks for. The program installs
// what quitting means (ending its frame loop); without a handler a quit is only remembered, for
// the loop or a test to read. Main thread only.
class Application {
  public:
    Application() = delete;

    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);
    // A quit was asked for while no handler was installed.
    static bool quitRequested();

    // Frames per second the game asks its frame loop for; kPlatformDefault (or any value below
    // 1) leaves the choice to the loop.
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    static constexpr int kPlatformDefault = -1;

    // No handler, no request, the platform's frame rate (between tests).
    static void Reset();
};

}  // namespace services
