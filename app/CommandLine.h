#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Kestrow::Pelloran::App {

// What the player or a script asked of one start of the program.
struct Options {
    std::optional<std::filesystem::path> dataDir;  // none: the user's data folder
    bool headless = false;
    int frames = 0;  // with --headless: frames to run; 0 means until the game quits
    bool dumpSaves = false;
};

// The result of reading the command line: options to run with, or an exit code and the
// text to print (help on standard output, errors on standard error).
struct CommandLine {
    std::optional<Options> options;
    int exitCode = 0;
    std::string message;
    bool messageIsError = false;

    static constexpr int kUsageError = 2;

    static CommandLine Parse(int argc, const char* const* argv);
};

}  // namespace Kestrow::Pelloran::App
