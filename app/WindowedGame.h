#pragma once

#include <cstdint>

#include "app/CommandLine.h"

namespace Kestrow::Pelloran::App {

// The game in its window: real time, the mouse, touch, keys and gamepads, sound and rumble.
// Until the menus exist a tap starts each run (with --autoplay the bot plays them back to
// back, a demo). Where no window can open it says so in one line and how to play without one,
// and returns a failure status.
int RunWindowed(const Options& options, std::uint64_t seed);

// Renders the game offscreen (no display needed) on the simulated 60 Hz clock for
// `options.frames` frames and saves the last frame as PNG to `options.screenshot`.
int RunScreenshot(const Options& options, std::uint64_t seed);

}  // namespace Kestrow::Pelloran::App
