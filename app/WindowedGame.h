#pragma once

#include <cstdint>

#include "app/CommandLine.h"
#include "app/GameFolders.h"

namespace Kestrow::Pelloran::App {

// The game in its window: real time, the mouse, touch, keys and gamepads, sound and rumble.
// Until the menus exist a tap starts each run (with --autoplay the bot plays them back to
// back, a demo). Where no window can open it says so in one line and how to play without one,
// and returns a failure status. The window shows the game's icon from `folders`.
int RunWindowed(const Options& options, std::uint64_t seed, const GameFolders& folders);

// Renders the game offscreen (no display needed) on the simulated 60 Hz clock for
// `options.frames` frames and saves the last frame as PNG to `options.screenshot`.
int RunScreenshot(const Options& options, std::uint64_t seed);

}  // namespace Kestrow::Pelloran::App
