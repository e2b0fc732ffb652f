/*
 * Turns argument lists into a C-style argv, hands them to CommandLine::Parse and checks which of
 * two shapes comes back. Either `options` is filled and the program may go on, or it is empty and
 * `message`, `messageIsError` and `exitCode` say how to stop. Accepted lines are checked for their
 * values and for the defaults of flags left out, help for a stop without an error, and a table of
 * rejected lines for the words in the message. The parser looks at the disk for some paths, so two
 * tests write a small file into the temporary folder first and remove it at the end.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace Kestrow::Pelloran::App {
namespace {

CommandLine ParseArgs(std::vector<std::string> args) {
    // The program name has to go in before any pointer is taken: an insert can move the strings
    // and leave earlier c_str() results dangling. {"--help"} becomes two entries, with the flag at
    // index 1.
    args.insert(args.begin(), "pelloran");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    // Bound by reference because a copy would die at the end of its pass and take the stored
    // pointer with it.
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    // `argv` has no closing null entry, so the count is the parser's sole limit. Both vectors die
    // on return, so the result must hold its own copies of the text.
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine line = ParseArgs({"--data-dir", "/tmp/pelloran-x", "--headless", "--frames", "90"});
    // ASSERT rather than EXPECT, because the lines below dereference `options`.
    ASSERT_TRUE(line.options);
    EXPECT_EQ(line.options->dataDir, std::filesystem::path("/tmp/pelloran-x"));
    EXPECT_TRUE(line.options->headless);
    EXPECT_EQ(line.options->frames, 90);
    EXPECT_FALSE(line.options->dumpSaves);
    EXPECT_FALSE(line.options->autoplaySkill);
    EXPECT_FALSE(line.options->seed);
    EXPECT_EQ(line.options->cohort, "Currency");

    CommandLine bot = ParseArgs(
        {"--headless", "--autoplay", "--runs", "20", "--seed", "42", "--cohort", "NoCurrency"});
    ASSERT_TRUE(bot.options);
    EXPECT_EQ(bot.options->autoplaySkill, 1.0) << "a bare --autoplay plays perfectly";
    EXPECT_EQ(bot.options->runs, 20);
    EXPECT_EQ(bot.options->seed, 42u);
    EXPECT_EQ(bot.options->cohort, "NoCurrency");
    CommandLine clumsy = ParseArgs({"--headless", "--autoplay=0.25"});
    ASSERT_TRUE(clumsy.options);
    // 0.25 has an exact binary form, so plain equality works on the parsed number.
    EXPECT_EQ(clumsy.options->autoplaySkill, 0.25);

    CommandLine dump = ParseArgs({"--dump-saves"});
    ASSERT_TRUE(dump.options);
    EXPECT_TRUE(dump.options->dumpSaves);
    // `dataDir` is an optional: this checks that no folder was given, not that the path is empty.
    EXPECT_FALSE(dump.options->dataDir);
}

TEST(CommandLine, ReadsTheWindowAndScreenshotOptions) {
    // --autoplay is accepted with a window, whereas --frames and --runs on their own are refused
    // for want of --headless.
    CommandLine window = ParseArgs({"--window", "720x1280", "--fullscreen", "--autoplay"});
    ASSERT_TRUE(window.options) << window.message;
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(window.options->window, (WindowSize{720, 1280}));
    EXPECT_TRUE(window.options->fullscreen);
    EXPECT_FALSE(window.options->screenshot);

    CommandLine shot = ParseArgs({"--screenshot", "frame.png", "--window", "270x480"});
    ASSERT_TRUE(shot.options) << shot.message;
    EXPECT_EQ(shot.options->screenshot, std::filesystem::path("frame.png"));
    EXPECT_EQ(shot.options->frames, CommandLine::kDefaultScreenshotFrames);
    // A screenshot run takes --frames and --runs without --headless, and a given count replaces
    // the default.
    CommandLine counted = ParseArgs({"--screenshot", "frame.png", "--frames", "30", "--runs", "1"});
    ASSERT_TRUE(counted.options) << counted.message;
    EXPECT_EQ(counted.options->frames, 30);
    EXPECT_EQ(counted.options->runs, 1);

    CommandLine plain = ParseArgs({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->window) << "no size given: the program fits the screen";
    EXPECT_FALSE(plain.options->fullscreen);
}

TEST(CommandLine, ReadsTheScriptAndLanguageOptions) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "pelloran-command-line-script.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // parser checks that the script exists.
    std::ofstream(file) << "1 tap Play\n";

    CommandLine scripted = ParseArgs({"--headless", "--script", file.string(), "--lang", "de"});
    ASSERT_TRUE(scripted.options) << scripted.message;
    EXPECT_EQ(scripted.options->script, file);
    EXPECT_EQ(scripted.options->language, std::string("de"));

    CommandLine shot = ParseArgs({"--screenshot", "a.png", "--script", file.string()});
    ASSERT_TRUE(shot.options) << shot.message;
    // Without a script the same line would get kDefaultScreenshotFrames; here 0 stands for no
    // frame limit.
    EXPECT_EQ(shot.options->frames, 0) << "a scripted screenshot run ends at the script's quit";

    // Codes come back as typed: the underscore in "pt_BR" and the capitals of "EN" survive
    // parsing.
    for (const char* code : {"pt-BR", "pt_BR", "fil", "EN"}) {
        CommandLine line = ParseArgs({"--lang", code});
        ASSERT_TRUE(line.options) << code << ": " << line.message;
        EXPECT_EQ(line.options->language, std::string(code));
    }
    CommandLine plain = ParseArgs({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->language) << "no code given: the system's language";
    EXPECT_FALSE(plain.options->script);
    std::filesystem::remove(file);
}

TEST(CommandLine, HelpIsNotAnError) {
    CommandLine line = ParseArgs({"--help"});
    // Help stops the program too, so `options` is empty just as after an error; the exit code and
    // `messageIsError` tell the two apart.
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_FALSE(line.messageIsError);
    EXPECT_NE(line.message.find("--dump-saves"), std::string::npos);
}

TEST(CommandLine, WrongFlagsExitWithStatusTwoAndSayWhy) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "pelloran-command-line-file";
    std::ofstream(file) << "not a folder";

    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // `mentions` is a piece the message must contain, and it need not be the flag that was typed:
    // "--frames 10" has to name --headless, the flag it lacks. The widths 100 and the height 99999
    // fall off opposite ends of the allowed range but share one message. The script case with
    // --autoplay uses a file that exists, so the clash is reported and not a missing script.
    const std::vector<Case> cases = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames", "-5"}, "--frames"},
        {{"--headless", "--frames", "1000000000"}, "--frames"},
        {{"--headless", "--frames", "many"}, "--frames"},
        {{"--frames", "10"}, "--headless"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless", "--autoplay=1.5"}, "--autoplay"},
        {{"--headless", "--autoplay=-0.1"}, "--autoplay"},
        {{"--headless", "--autoplay=well"}, "--autoplay"},
        {{"--runs", "3"}, "--headless"},
        {{"--headless", "--runs", "0"}, "--runs"},
        {{"--headless", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seed", "soon"}, "--seed"},
        {{"--cohort", ""}, "cohort"},
        {{"--data-dir", file.string()}, "not a folder"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "540x"}, "WIDTHxHEIGHT"},
        {{"--window", "-540x960"}, "WIDTHxHEIGHT"},
        {{"--window", "100x960"}, "from 120"},
        {{"--window", "540x99999"}, "from 120"},
        {{"--window", "540x960", "--headless"}, "--headless"},
        {{"--fullscreen", "--headless"}, "--headless"},
        {{"--fullscreen", "--screenshot", "a.png"}, "--screenshot"},
        {{"--screenshot", "a.png", "--headless"}, "--headless"},
        {{"--screenshot", "/no/such/folder/a.png"}, "does not exist"},
        {{"--screenshot", ""}, "must not be empty"},
        {{"--script", "/no/such/script.txt"}, "--script"},
        {{"--script", file.string(), "--autoplay"}, "--autoplay"},
        {{"--lang", "d"}, "such as en"},
        {{"--lang", "deutsch"}, "such as en"},
        {{"--lang", "de-"}, "such as en"},
        {{"--lang", "../x"}, "such as en"},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseArgs(c.args);
        // Needs at least one argument per case, since front() on an empty vector is undefined.
        SCOPED_TRACE(c.args.front() + " ... expecting " + c.mentions);
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitCode, CommandLine::kUsageError);
        EXPECT_TRUE(line.messageIsError);
        EXPECT_NE(line.message.find(c.mentions), std::string::npos) << line.message;
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Kestrow::Pelloran::App
