#pragma once

#include <functional>

namespace services {

// The application's own life: quitting. The program installs what quitting means (ending
// its frame loop); without a handler a quit is only remembered, for the loop or a test to
// read. Main thread only.
class Application {
  public:
    Application() = delete;

    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);
    // A quit was asked for while no handler was installed.
    static bool quitRequested();

    // No handler, no request (between tests).
    static void Reset();
};

}  // namespace services
