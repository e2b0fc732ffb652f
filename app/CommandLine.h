#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/input/InputScript.h"

namespace Kestrow::Pelloran::App {

struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What the player or a script asked of one start of the program.
struct Options {
    std::optional<std::filesystem::path> dataDir;  // none: the user's data folder
    bool headless = false;
    int frames = 0;                       // with --headless: frames to run; 0 means no limit
    int runs = 0;                         // with --headless: runs to play; 0 means no limit
    std::optional<double> autoplaySkill;  // the bot plays, 0 (never taps) to 1 (perfect)
    std::optional<std::uint64_t> seed;    // none: a seed of the system's choosing
    // The daily tower of this date in place of today's; the bot starts it rather than Play.
    std::optional<std::chrono::year_month_day> daily;
    std::string cohort = "Currency";  // the player cohort the publisher reports
    bool dumpSaves = false;
    // The window's size in screen points; none: a portrait window that fits the display.
    std::optional<WindowSize> window;
    bool fullscreen = false;
    // Renders offscreen (no display needed) for `frames` frames, saves the last one as PNG.
    std::optional<std::filesystem::path> screenshot;
    // Player actions read from a file (see engine::input::InputScript) in place of a player,
    // and its steps, read when the command line was (a faulty script is a usage error).
    std::optional<std::filesystem::path> script;
    engine::input::InputScript scriptSteps;
    // Where the designer data is read from; none: the assets the game was built with.
    std::optional<std::filesystem::path> assetDir;
    // The language the game shows, as a code ("de", "pt-BR"); none: the system's.
    std::optional<std::string> language;
    // The frame-rate overlay from the start (F3 toggles it in the window); headless, the
    // figure goes to the log.
    bool fps = false;
    // Draw the game's icons offscreen into this icon theme folder and exit (the build does).
    std::optional<std::filesystem::path> makeIcons;
};

// The result of reading the command line: options to run with, or an exit code and the
// text to print (help on standard output, errors on standard error).
struct CommandLine {
    std::optional<Options> options;
    int exitCode = 0;
    std::string message;
    bool messageIsError = false;

    static constexpr int kUsageError = 2;
    // Frames a screenshot waits for when --frames is not given: two seconds of play, so the
    // first bars are on their way.
    static constexpr int kDefaultScreenshotFrames = 120;

    static CommandLine Parse(int argc, const char* const* argv);
};

}  // namespace Kestrow::Pelloran::App
