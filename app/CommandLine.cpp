/*
 * Turns argv into either a filled Options or an exit code with the text to print; it prints
 * nothing and does not exit itself. Values that need more than a plain conversion are first bound
 * to local strings, checked by callbacks while CLI11 parses, and moved into Options once the parse
 * has succeeded. Conflicts between two options are declared with excludes(), while the rule that
 * needs one of two options is tested by hand afterwards. The checks share CLI11's convention: an
 * empty string accepts the value, other text is the reason for refusing it.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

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
    // CLI11 keeps references to these locals and writes to them during parse(), so they must be
    // declared before app and outlive it.
    Options options;
    std::string dataDir;
    std::string windowSize;
    std::string screenshot;
    std::string script;
    std::string language;

    CLI::App app{"Pelloran: a one-touch tower of swinging bars.", "pelloran"};
    app.add_option("--data-dir", dataDir,
                   "Folder for saves and preferences (default: the user's data folder)")
        ->type_name("DIR")
        ->check([](const std::string& value) -> std::string {
            // Refusing an empty value here lets dataDir.empty() after the parse mean that the
            // option was not given.
            if (value.empty()) {
                return "the data folder must not be empty";
            }
            // The error_code overloads report trouble without throwing. A folder that does not
            // exist yet is accepted; an existing file is not.
            std::error_code error;
            if (std::filesystem::exists(value, error) &&
                !std::filesystem::is_directory(value, error)) {
                return "'" + value + "' exists and is not a folder";
            }
            return {};
        });
    // The returned option pointers are kept for excludes() and for the count() tests after the
    // parse.
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window or sound");
    CLI::Option* shot =
        app.add_option("--screenshot", screenshot,
                       "Render offscreen (no display needed) and save the last frame as PNG")
            ->type_name("FILE")
            ->excludes(headless)
            ->check([](const std::string& value) -> std::string {
                if (value.empty()) {
                    return "the screenshot file must not be empty";
                }
                // A bare name such as "shot.png" has an empty parent and means the current folder;
                // "out/shot.png" needs "out" to exist already.
                const std::filesystem::path parent = std::filesystem::path(value).parent_path();
                std::error_code error;
                if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
                    return "the folder '" + parent.string() + "' does not exist";
                }
                return {};
            });
    // The range starts at 1, so a 0 left in options.frames means the option was not given, which
    // Options reads as no limit. The same holds for --runs.
    CLI::Option* frames = app.add_option("--frames", options.frames,
                                         "With --headless or --screenshot: stop after N frames")
                              ->type_name("N")
                              ->check(CLI::Range(1, kMaxFrames));
    CLI::Option* runs =
        app.add_option("--runs", options.runs, "With --headless or --screenshot: stop after N runs")
            ->type_name("N")
            ->check(CLI::Range(1, kMaxRuns));
    CLI::Option* window =
        app.add_option("--window", windowSize, "Window size in points (default: fits the screen)")
            ->type_name("WxH")
            ->excludes(headless)
            ->check([](const std::string& value) -> std::string {
                // The size is thrown away here because a check can only accept or refuse; the text
                // is read again after the parse.
                WindowSize ignored;
                return ReadWindowSize(value, ignored);
            });
    app.add_flag("--fullscreen", options.fullscreen, "Open the game on the whole screen")
        ->excludes(headless)
        ->excludes(shot);
    // The value may be left out: a bare --autoplay takes the default string and gives skill 1.
    // Without the option the optional stays empty, which differs from "--autoplay 0", where a bot
    // is installed but does not tap.
    CLI::Option* autoplay =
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
    // A script and the bot would each be set as the engine's input, so asking for both is refused.
    app.add_option("--script", script,
                   "Play the steps of FILE in place of a player (one a line: 1.5 tap Play)")
        ->type_name("FILE")
        ->excludes(autoplay)
        ->check(CLI::ExistingFile);
    app.add_option("--lang", language, "Language of the game's texts (default: the system's)")
        ->type_name("CODE")
        ->check(CheckLanguage);
    app.add_flag("--dump-saves", options.dumpSaves,
                 "Print the preference store and the save file as JSON, then exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must stand first; otherwise --help
        // would come back as a usage error with exit code 2.
        return CommandLine{std::nullopt, 0, app.help(), false};
    } catch (const CLI::ParseError& error) {
        return CommandLine{std::nullopt, kUsageError,
                           "pelloran: " + std::string(error.what()) +
                               "\nRun 'pelloran --help' to see every option.",
                           true};
    }

    // CLI11's needs() would demand both options, whereas either one will do here, hence the test
    // by hand. "--frames 60" alone is refused; adding --headless makes it valid.
    if (!options.headless && shot->count() == 0) {
        for (const CLI::Option* needsFrames : {frames, runs}) {
            if (needsFrames->count() > 0) {
                return CommandLine{std::nullopt, kUsageError,
                                   "pelloran: " + needsFrames->get_name() +
                                       " needs --headless or --screenshot\nRun 'pelloran "
                                       "--help' to see every option.",
                                   true};
            }
        }
    }
    if (!dataDir.empty()) {
        options.dataDir = std::filesystem::path(dataDir);
    }
    if (window->count() > 0) {
        WindowSize size;
        // The returned reason can be ignored, since the same text already passed this function
        // during the parse.
        ReadWindowSize(windowSize, size);
        options.window = size;
    }
    if (!script.empty()) {
        options.script = std::filesystem::path(script);
    }
    if (!language.empty()) {
        options.language = language;
    }
    if (!screenshot.empty()) {
        options.screenshot = std::filesystem::path(screenshot);
        // A script says itself when to stop (its quit step).
        if (options.frames == 0 && !options.script) {
            // "--screenshot a.png" alone gets 120 frames, and with "--frames 30" it keeps 30. The
            // test reads options.script, so the block that fills it has to run before this one.
            options.frames = kDefaultScreenshotFrames;
        }
    }
    return CommandLine{options, 0, {}, false};
}

}  // namespace Kestrow::Pelloran::App
