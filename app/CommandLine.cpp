#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <variant>

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include "framework/utility/TimeUtility.h"

namespace Kestrow::Pelloran::App {
namespace {

// A headless run of a billion frames is a typo, not a request: at 60 frames a second this
// is over a month of play.
constexpr int kMaxFrames = 100'000'000;
// Likewise for runs: a million bot runs is hours of machine time.
constexpr int kMaxRuns = 1'000'000;
// A window smaller than this cannot show the score and a bar; larger than this is no screen.
constexpr int kMinWindowSide = 120;
constexpr int kMaxWindowSide = 16384;

// The most characters a cohort name has: the publisher's cohorts are short words, so anything
// longer is a paste gone wrong.
constexpr std::size_t kMaxCohortLength = 64;
constexpr mode_t kProbeFileMode = 0644;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A count in plain digits within [min, max]. CLI11 alone would read "0x10" as 16, and call
// "1e3" out of range rather than not a whole number.
std::function<std::string(const std::string&)> WholeNumberFrom(long long min, long long max) {
    return [min, max](const std::string& value) -> std::string {
        long long number = 0;
        const auto [end, failure] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        if (!AllDigits(value) || failure != std::errc() || end != value.data() + value.size() ||
            number < min || number > max) {
            return "expected a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", not '" + value + "'";
        }
        return {};
    };
}

// A daily tower is a day's: a date alone, so that a time of day cannot seem to pick another
// tower of the same date.
std::string CheckDailyDate(const std::string& value) {
    const Framework::Utility::DateTimeParse date = Framework::Utility::TimeUtility::Parse(value);
    if (!date) {
        return date.error;
    }
    if (date.hasTime) {
        return "the daily tower is chosen by a date alone, like 2027-01-10";
    }
    return {};
}

// Two seeds that differ must play two sessions: a seed too long for 64 bits is refused, not
// cut down to the largest one.
std::string CheckSeed(const std::string& value) {
    std::uint64_t seed = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (!AllDigits(value) || failure != std::errc() || end != value.data() + value.size()) {
        return "the seed is a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not '" + value + "'";
    }
    return {};
}

// A decimal number from 0 to 1: "nan" passes a range check (it compares false with both
// ends), and a hexadecimal float is no skill anyone types.
std::string CheckSkill(const std::string& value) {
    double skill = 0.0;
    const auto [end, failure] =
        std::from_chars(value.data(), value.data() + value.size(), skill, std::chars_format::fixed);
    if (failure != std::errc() || end != value.data() + value.size() || !std::isfinite(skill) ||
        skill < 0.0 || skill > 1.0) {
        return "the skill is a number from 0 to 1, not '" + value + "'";
    }
    return {};
}

std::string CheckCohort(const std::string& value) {
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) >= ' ' && c != '\x7f';
    });
    if (value.empty() || value.size() > kMaxCohortLength || !printable) {
        return "the cohort is a name of 1 to " + std::to_string(kMaxCohortLength) +
               " printable characters";
    }
    return {};
}

// Whether a picture can be written to `file`, asked before any play so a long session does not
// end in "could not save". Opening for writing is the only honest test (permission bits say
// nothing to root, nor about a read-only or virtual file system); a file made only to ask is
// removed again.
std::string CheckWritableFile(const std::filesystem::path& file) {
    if (file.empty()) {
        return "the file name must not be empty";
    }
    std::error_code error;
    if (!file.has_filename() || std::filesystem::is_directory(file, error)) {
        return "'" + file.string() + "' is a folder; give the picture's file name";
    }
    const std::filesystem::path parent = file.parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
        return "the folder '" + parent.string() + "' does not exist";
    }
    const bool existed = std::filesystem::exists(file, error);
    // Non-blocking, so asking about a named pipe nobody reads does not hang the start.
    const int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | (existed ? 0 : O_CREAT | O_EXCL);
    const int descriptor = open(file.c_str(), flags, kProbeFileMode);
    if (descriptor < 0) {
        return "cannot write '" + file.string() + "': " + std::strerror(errno);
    }
    close(descriptor);
    if (!existed) {
        std::filesystem::remove(file, error);
    }
    return {};
}

// The script's steps, or why it cannot be played (its file and line). Its pictures must be
// writable wherever pictures are drawn.
std::string ReadScript(const std::filesystem::path& file, bool draws, Options& options) {
    std::string error;
    if (!engine::input::InputScript::Load(file, options.scriptSteps, error)) {
        return error;
    }
    if (!draws) {
        return {};
    }
    for (const engine::input::InputScript::Step& step : options.scriptSteps.steps) {
        if (const auto* shot = std::get_if<engine::input::InputScript::Screenshot>(&step.action)) {
            const std::string problem = CheckWritableFile(shot->file);
            if (!problem.empty()) {
                return file.string() + ":" + std::to_string(step.line) + ": " + problem;
            }
        }
    }
    return {};
}

CommandLine UsageError(const std::string& problem) {
    return CommandLine{std::nullopt, CommandLine::kUsageError,
                       "pelloran: " + problem + "\nRun 'pelloran --help' to see every option.",
                       true};
}

// "540x960" → {540, 960}; anything else is refused with the reason.
std::string ReadWindowSize(const std::string& text, WindowSize& out) {
    // The split is at the first lower-case x, so "540X960" is refused, and so is "540x960x2",
    // whose second part "960x2" is not all digits.
    const std::size_t cross = text.find('x');
    // Five digits at most keep std::stoi below within int: the largest text let through is 99999.
    // Signs and spaces fail here too.
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 5 &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The npos test must come first, since npos + 1 wraps to 0 and the second substr would read
    // the whole text as the height. In "540x" the second part is empty, which digits refuses.
    if (cross == std::string::npos || !digits(std::string_view(text).substr(0, cross)) ||
        !digits(std::string_view(text).substr(cross + 1))) {
        return "the window size is WIDTHxHEIGHT, for example 540x960";
    }
    const WindowSize size{std::stoi(text.substr(0, cross)), std::stoi(text.substr(cross + 1))};
    for (const int side : {size.width, size.height}) {
        // Both limits are themselves allowed: "120x960" passes, while "100x960" has the right form
        // but is refused here.
        if (side < kMinWindowSide || side > kMaxWindowSide) {
            return "each side of the window must be from " + std::to_string(kMinWindowSide) +
                   " to " + std::to_string(kMaxWindowSide) + " points";
        }
    }
    // Reached once both sides have passed, so a refused text leaves the caller's value as it was.
    out = size;
    return {};
}

// "de", "pt-BR", "pt_BR": a language the shipped tables may hold. Which ones they hold is
// theirs to say (an unknown one falls back to English with a line in the log).
std::string CheckLanguage(const std::string& code) {
    const auto letters = [](std::string_view part, std::size_t min, std::size_t max) {
        return part.size() >= min && part.size() <= max &&
               part.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                   std::string_view::npos;
    };
    // In "pt-BR" the split is at 2, giving "pt" and "BR". In "de" there is no separator, and
    // substr(0, npos) takes the whole code as the language.
    const std::size_t split = code.find_first_of("-_");
    const std::string_view language = std::string_view(code).substr(0, split);
    // Everything after the first separator must be two or three letters, so "zh-Hant" and
    // "pt-BR-x" are both refused, as is an empty code.
    const bool valid =
        letters(language, 2, 3) &&
        (split == std::string::npos || letters(std::string_view(code).substr(split + 1), 2, 3));
    return valid ? std::string() : "the language is a code such as en, de or pt-BR";
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    Options options;
    std::string dataDir;
    std::string assetDir;
    std::string windowSize;
    std::string screenshot;
    std::string script;
    std::string language;
    std::string makeIcons;
    std::string daily;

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
    app.add_option("--asset-dir", assetDir,
                   "Read the designer data (JSON) from DIR instead of the game's own assets")
        ->type_name("DIR")
        ->check([](const std::string& value) -> std::string {
            std::error_code error;
            if (value.empty() || !std::filesystem::is_directory(value, error)) {
                return "the asset folder '" + value + "' does not exist";
            }
            return {};
        });
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window or sound");
    CLI::Option* shot =
        app.add_option("--screenshot", screenshot,
                       "Render offscreen (no display needed) and save the last frame as PNG")
            ->type_name("FILE")
            ->excludes(headless)
            ->check(
                [](const std::string& value) -> std::string { return CheckWritableFile(value); });
    CLI::Option* frames = app.add_option("--frames", options.frames,
                                         "With --headless or --screenshot: stop after N frames")
                              ->type_name("N")
                              ->check(WholeNumberFrom(1, kMaxFrames));
    CLI::Option* runs =
        app.add_option("--runs", options.runs, "With --headless or --screenshot: stop after N runs")
            ->type_name("N")
            ->check(WholeNumberFrom(1, kMaxRuns));
    CLI::Option* window =
        app.add_option("--window", windowSize, "Window size in points (default: fits the screen)")
            ->type_name("WxH")
            ->excludes(headless)
            ->check([](const std::string& value) -> std::string {
                WindowSize ignored;
                return ReadWindowSize(value, ignored);
            });
    app.add_flag("--fullscreen", options.fullscreen, "Open the game on the whole screen")
        ->excludes(headless)
        ->excludes(shot);
    CLI::Option* autoplay =
        app.add_option("--autoplay", options.autoplaySkill,
                       "The bot plays, with a skill from 0 (never taps) to 1 (perfect timing)")
            ->type_name("[SKILL]")
            ->expected(0, 1)
            ->default_str("1")
            ->check(CheckSkill);
    app.add_option("--seed", options.seed, "Seed of every random choice, for repeatable runs")
        ->type_name("S")
        ->check(CheckSeed);
    app.add_option("--daily", daily,
                   "Play the daily tower of DATE (2027-01-10) in place of today's")
        ->type_name("DATE")
        ->check(CheckDailyDate);
    app.add_option("--cohort", options.cohort,
                   "Player cohort the publisher reports (Currency switches currency and "
                   "challenges on)")
        ->type_name("NAME")
        ->check(CheckCohort);
    app.add_option("--script", script,
                   "Play the steps of FILE in place of a player (one a line: 1.5 tap Play)")
        ->type_name("FILE")
        ->excludes(autoplay)
        ->check(CLI::ExistingFile);
    app.add_option("--lang", language, "Language of the game's texts (default: the system's)")
        ->type_name("CODE")
        ->check(CheckLanguage);
    app.add_flag("--fps", options.fps,
                 "Show the frame rate at the top left (F3 toggles it); headless: log it");
    app.add_flag("--dump-saves", options.dumpSaves,
                 "Print the preference store and the save file as JSON, then exit");
    app.add_option("--make-icons", makeIcons,
                   "Draw the game's icons offscreen into DIR/hicolor/ (every size), then exit")
        ->type_name("DIR")
        ->check([](const std::string& value) -> std::string {
            std::error_code error;
            if (value.empty()) {
                return "the icon folder must not be empty";
            }
            if (std::filesystem::exists(value, error) &&
                !std::filesystem::is_directory(value, error)) {
                return "'" + value + "' exists and is not a folder";
            }
            return {};
        });

    // CLI11 reads "--autoplay=" as a bare --autoplay (a perfect bot) and "--frames=" as if the
    // value were still to come: an '=' with nothing after it is a value left out.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--") && argument.size() > 3 && argument.back() == '=') {
            return UsageError(std::string(argument) + ": the value after '=' is missing");
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLine{std::nullopt, 0, app.help(), false};
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }

    if (!options.headless && shot->count() == 0) {
        for (const CLI::Option* needsFrames : {frames, runs}) {
            if (needsFrames->count() > 0) {
                return UsageError(needsFrames->get_name() + " needs --headless or --screenshot");
            }
        }
    }
    if (!dataDir.empty()) {
        options.dataDir = std::filesystem::path(dataDir);
    }
    if (!assetDir.empty()) {
        options.assetDir = std::filesystem::path(assetDir);
    }
    if (window->count() > 0) {
        WindowSize size;
        ReadWindowSize(windowSize, size);
        options.window = size;
    }
    if (!script.empty()) {
        options.script = std::filesystem::path(script);
        const std::string problem = ReadScript(*options.script, !options.headless, options);
        if (!problem.empty()) {
            return UsageError(problem);
        }
    }
    if (!daily.empty()) {
        options.daily = Framework::Utility::TimeUtility::DateOf(
            *Framework::Utility::TimeUtility::Parse(daily).value);
    }
    if (!language.empty()) {
        options.language = language;
    }
    if (!makeIcons.empty()) {
        options.makeIcons = std::filesystem::path(makeIcons);
    }
    if (!screenshot.empty()) {
        options.screenshot = std::filesystem::path(screenshot);
        // A script says itself when to stop (its quit step).
        if (options.frames == 0 && !options.script) {
            options.frames = kDefaultScreenshotFrames;
        }
    }
    return CommandLine{options, 0, {}, false};
}

}  // namespace Kestrow::Pelloran::App
