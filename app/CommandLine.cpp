#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace Kestrow::Pelloran::App {
namespace {

// A headless run of a billion frames is a typo, not a request: at 60 frames a second this
// is over a month of play.
constexpr int kMaxFrames = 100'000'000;
// Likewise for runs: a million bot runs is hours of machine time.
constexpr int kMaxRuns = 1'000'000;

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
    app.add_option("--runs", options.runs, "With --headless: stop after N runs")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxRuns))
        ->needs(headless);
    app.add_option("--autoplay", options.autoplaySkill,
                   "The bot plays, with a skill from 0 (never taps) to 1 (perfect timing)")
        ->type_name("[SKILL]")
        ->expected(0, 1)
        ->default_str("1")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--seed", options.seed, "Seed of every random choice, for repeatable runs")
        ->type_name("S")
        ->check([](const std::string& value) -> std::string {
            // The conversion alone would wrap "-1" round to the largest seed.
            const bool digits =
                !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            return digits ? std::string() : "the seed must be a whole number from 0 up";
        });
    app.add_option("--cohort", options.cohort,
                   "Player cohort the publisher reports (Currency switches currency and "
                   "challenges on)")
        ->type_name("NAME")
        ->check([](const std::string& value) -> std::string {
            return value.empty() ? "the cohort must not be empty" : std::string();
        });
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
