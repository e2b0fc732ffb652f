#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace Kestrow::Pelloran::App {
namespace {

// A headless run of a billion frames is a typo, not a request: at 60 frames a second this
// is over a month of play.
constexpr int kMaxFrames = 100'000'000;

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    Options options;
    std::string dataDir;

    CLI::App app{"Pelloran: a one-touch tower of swinging bars.", "pelloran"};
    app.add_option("--data-dir", dataDir,
                   "Folder for saves and preferences (default: the user's data folder)")
        ->type_name("DIR")
        ->check([](const std::string& value) -> std::string {
            if (value.empty()) {
                return "the data folder must not be empty";
            }
            std::error_code error;
            if (std::filesystem::exists(value, error) &&
                !std::filesystem::is_directory(value, error)) {
                return "'" + value + "' exists and is not a folder";
            }
            return {};
        });
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window or sound");
    app.add_option("--frames", options.frames, "With --headless: stop after N frames")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxFrames))
        ->needs(headless);
    app.add_flag("--dump-saves", options.dumpSaves,
                 "Print the preference store and the save file as JSON, then exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLine{std::nullopt, 0, app.help(), false};
    } catch (const CLI::ParseError& error) {
        return CommandLine{std::nullopt, kUsageError,
                           "pelloran: " + std::string(error.what()) +
                               "\nRun 'pelloran --help' to see every option.",
                           true};
    }

    if (!dataDir.empty()) {
        options.dataDir = std::filesystem::path(dataDir);
    }
    return CommandLine{options, 0, {}, false};
}

}  // namespace Kestrow::Pelloran::App
