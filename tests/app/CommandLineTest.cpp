/*
 * Checks how command line arguments turn into a set of options or a refusal. The tests pass their
 * arguments through ParseArgs to CommandLine::Parse, then look at the result: either options are
 * set, or they are empty and a message, an exit code and an error flag say why the program should
 * stop. Accepted values and defaults come first, then one table for the edges of the ranges and
 * one for values that are refused. Parse looks at the real disk for scripts, folders and pictures,
 * so the tests that need such files write them before they call it.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::App {
namespace {

// Builds an argv the way a main function receives it, so that the tests list only what a player
// would type. The arguments are taken by value because the program name is inserted into them.
CommandLine ParseArgs(std::vector<std::string> args) {
    // This has to come before any pointer is taken: inserting at the front moves the strings, and
    // pointers from c_str() could then dangle.
    args.insert(args.begin(), "pelloran");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    // The pointers refer to the local strings and are good only until this function returns. No
    // null pointer ends the array, so the count is its only bound.
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine line = ParseArgs({"--data-dir", "/tmp/pelloran-x", "--headless", "--frames", "90"});
    ASSERT_TRUE(line.options);
    EXPECT_EQ(line.options->dataDir, std::filesystem::path("/tmp/pelloran-x"));
    EXPECT_TRUE(line.options->headless);
    EXPECT_EQ(line.options->frames, 90);
    // From here on the options were not given, so these lines pin the defaults.
    EXPECT_FALSE(line.options->dumpSaves);
    EXPECT_FALSE(line.options->autoplaySkill);
    EXPECT_FALSE(line.options->seed);
    EXPECT_EQ(line.options->cohort, "Currency");
    EXPECT_FALSE(line.options->fps);

    // The bare --autoplay stands right before --runs, which shows that it does not take the next
    // argument as its skill.
    CommandLine bot = ParseArgs({"--headless", "--autoplay", "--runs", "20", "--seed", "42",
                                 "--cohort", "NoCurrency", "--fps"});
    ASSERT_TRUE(bot.options);
    EXPECT_EQ(bot.options->autoplaySkill, 1.0) << "a bare --autoplay plays perfectly";
    EXPECT_EQ(bot.options->runs, 20);
    EXPECT_EQ(bot.options->seed, 42u);
    EXPECT_EQ(bot.options->cohort, "NoCurrency");
    EXPECT_TRUE(bot.options->fps);
    // A skill is joined to the option with '='. The value 0.25 has an exact binary form, so it can
    // be compared without a tolerance.
    CommandLine clumsy = ParseArgs({"--headless", "--autoplay=0.25"});
    ASSERT_TRUE(clumsy.options);
    EXPECT_EQ(clumsy.options->autoplaySkill, 0.25);

    // Neither --headless nor a data folder is needed beside --dump-saves; the folder is simply
    // left unset.
    CommandLine dump = ParseArgs({"--dump-saves"});
    ASSERT_TRUE(dump.options);
    EXPECT_TRUE(dump.options->dumpSaves);
    EXPECT_FALSE(dump.options->dataDir);
}

TEST(CommandLine, TheDailyTowersDateIsReadAsACalendarDate) {
    using namespace std::chrono;
    // 2028 is a leap year, so 29 February exists. The refusal table below holds the other side,
    // 2027-02-29.
    CommandLine leap = ParseArgs({"--headless", "--daily", "2028-02-29"});
    ASSERT_TRUE(leap.options) << leap.message;
    EXPECT_EQ(leap.options->daily, year_month_day{year{2028} / February / 29});
    EXPECT_FALSE(leap.options->seed) << "the date does not stand for a seed the player gave";

    CommandLine none = ParseArgs({"--headless"});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->daily) << "without --daily the daily tower is today's";
}

TEST(CommandLine, ReadsTheWindowAndScreenshotOptions) {
    CommandLine window = ParseArgs({"--window", "720x1280", "--fullscreen", "--autoplay"});
    ASSERT_TRUE(window.options) << window.message;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(window.options->window, (WindowSize{720, 1280}));
    EXPECT_TRUE(window.options->fullscreen);
    EXPECT_FALSE(window.options->screenshot);

    testsupport::ScopedDataFolder folder;
    const std::string frame = (folder.Path() / "frame.png").string();
    // The picture's folder must exist, or the line is refused. With no --frames given, the count
    // falls back to the screenshot default checked below.
    CommandLine shot = ParseArgs({"--screenshot", frame, "--window", "270x480"});
    ASSERT_TRUE(shot.options) << shot.message;
    EXPECT_EQ(shot.options->screenshot, std::filesystem::path(frame));
    EXPECT_EQ(shot.options->frames, CommandLine::kDefaultScreenshotFrames);
    EXPECT_FALSE(std::filesystem::exists(frame))
        << "asking whether it can be written leaves no file";
    // Both --frames and --runs are refused when they stand without --headless, as the refusal
    // table shows; a screenshot run accepts them too.
    CommandLine counted = ParseArgs({"--screenshot", frame, "--frames", "30", "--runs", "1"});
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
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Parse opens the script.
    std::ofstream(file) << "1 tap Play\n";

    CommandLine scripted = ParseArgs({"--headless", "--script", file.string(), "--lang", "de"});
    ASSERT_TRUE(scripted.options) << scripted.message;
    EXPECT_EQ(scripted.options->script, file);
    EXPECT_EQ(scripted.options->language, std::string("de"));

    // Asserted rather than expected, because the next check indexes the first step.
    ASSERT_EQ(scripted.options->scriptSteps.steps.size(), 1U) << "the steps are read with the line";
    // Script lines are counted from 1, the same numbering that the error messages use.
    EXPECT_EQ(scripted.options->scriptSteps.steps[0].line, 1);

    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / "pelloran-command-line-shot.png";
    CommandLine shot = ParseArgs({"--screenshot", picture.string(), "--script", file.string()});
    ASSERT_TRUE(shot.options) << shot.message;
    // Zero lies below the range --frames accepts, which starts at 1, so it cannot be mistaken for
    // a count the player asked for.
    EXPECT_EQ(shot.options->frames, 0) << "a scripted screenshot run ends at the script's quit";

    // Two and three letter codes, a region after '-' or '_', and capitals are all taken. The code
    // is kept as typed: "EN" stays "EN" and "pt_BR" keeps its underscore.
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

// Help and a refused line both leave the options empty, so a caller has to read the exit code and
// the error flag to tell them apart.
TEST(CommandLine, HelpIsNotAnError) {
    CommandLine line = ParseArgs({"--help"});
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_FALSE(line.messageIsError);
    // Looks for one option as a sign that the message is the list of options.
    EXPECT_NE(line.message.find("--dump-saves"), std::string::npos);
}

TEST(CommandLine, TheEdgesOfEveryRangeAreTaken) {
    // Declared before the table because two of its lambdas hold a reference to this folder.
    testsupport::ScopedDataFolder folder;
    // The rows check different fields, so each brings its own predicate in place of an expected
    // value.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Options&)> holds;
    };
    // The values sit on the ends of the ranges, and the refusal table steps past them. The largest
    // seed, 18446744073709551615, is 2^64 - 1 and fits 64 bits exactly; one more is refused there.
    // Likewise 1000000 runs pass and 1000001 do not, and a cohort may have 64 characters but not
    // 65.
    const std::vector<Case> cases = {
        {{"--headless", "--seed", "0"}, [](const Options& o) { return o.seed == 0U; }},
        {{"--headless", "--seed", "18446744073709551615"},
         [](const Options& o) { return o.seed == 18446744073709551615U; }},
        {{"--headless", "--autoplay=0"}, [](const Options& o) { return o.autoplaySkill == 0.0; }},
        {{"--headless", "--autoplay=1"}, [](const Options& o) { return o.autoplaySkill == 1.0; }},
        {{"--headless", "--autoplay=.5"}, [](const Options& o) { return o.autoplaySkill == 0.5; }},
        {{"--headless", "--frames", "1"}, [](const Options& o) { return o.frames == 1; }},
        {{"--headless", "--frames", "100000000"},
         [](const Options& o) { return o.frames == 100'000'000; }},
        {{"--headless", "--runs", "1000000"}, [](const Options& o) { return o.runs == 1'000'000; }},
        {{"--window", "120x16384"},
         [](const Options& o) {
             // One row covers two ends, the smallest width and the largest height. A width of 100
             // and a height of 99999 are refused below.
             return o.window == WindowSize{120, 16384};
         }},
        {{"--cohort", std::string(64, 'c')},
         [](const Options& o) { return o.cohort.size() == 64; }},
        {{"--asset-dir", folder.Path().string()},
         [&folder](const Options& o) { return o.assetDir == folder.Path(); }},
        {{"--make-icons", (folder.Path() / "icons").string()},
         [&folder](const Options& o) { return o.makeIcons == folder.Path() / "icons"; }},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseArgs(c.args);
        SCOPED_TRACE(c.args.back());
        // Stops at a refused line, since the next check dereferences the options.
        ASSERT_TRUE(line.options) << line.message;
        EXPECT_TRUE(c.holds(*line.options));
    }
}

// Supplies files that are wrong in a known way, for lines that Parse must turn down. GoogleTest
// builds a new fixture for each test, so no test sees files another one left.
class CommandLineRefusal : public ::testing::Test {
  protected:
    // The folder member is already constructed when this body runs, so the path helpers can be
    // used here.
    CommandLineRefusal() {
        std::ofstream(NotAFolder()) << "not a folder";
        // The faulty step is on the fourth line, after a comment, a good step and a blank line.
        // The table expects ":4:", so comments and blank lines must count towards the line number.
        std::ofstream(BadScript()) << "# a tour\n1 tap Play\n\n2.5 jump\n";
        // An ordinary file cannot be created under /proc on Linux, not even by root, which makes
        // this path a dependable unwritable target.
        std::ofstream(UnwritableShotScript()) << "1 screenshot /proc/pelloran-menu.png\n2 quit\n";
    }

    std::filesystem::path NotAFolder() const { return folder_.Path() / "file"; }
    std::filesystem::path BadScript() const { return folder_.Path() / "bad-script.txt"; }
    std::filesystem::path UnwritableShotScript() const { return folder_.Path() / "shots.txt"; }
    // Only names the picture; the constructor does not create it, so a test can check that it is
    // still absent.
    std::string Picture() const { return (folder_.Path() / "a.png").string(); }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

  private:
    testsupport::ScopedDataFolder folder_;
};

TEST_F(CommandLineRefusal, EveryValueOutOfRangeExitsWithStatusTwoAndSaysWhy) {
    const std::string file = NotAFolder().string();
    const std::string picture = Picture();
    // The second field is a fragment the message must contain, which leaves the rest of the
    // wording free to change.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Some rows guard against number parsers that accept too much: "1e3", "0x10" and "+5" are not
    // whole numbers here, and "nan" fails every comparison, so a check for below 0 or above 1
    // alone would let it pass. Others hold options that are fine alone but not together, such as
    // --window with --headless. In "--frames=" followed by "5" the value is empty, and the 5 is
    // not picked up in its place.
    const std::vector<Case> cases = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames", "-5"}, "--frames"},
        {{"--headless", "--frames", "1000000000"}, "from 1 to 100000000"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames"},
        {{"--headless", "--frames", "many"}, "--frames"},
        {{"--headless", "--frames", "1e3"}, "whole number"},
        {{"--headless", "--frames", "0x10"}, "whole number"},
        {{"--headless", "--frames", "+5"}, "whole number"},
        {{"--headless", "--frames=", "5"}, "'=' is missing"},
        {{"--frames", "10"}, "--headless"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless", "--autoplay=1.5"}, "--autoplay"},
        {{"--headless", "--autoplay=-0.1"}, "--autoplay"},
        {{"--headless", "--autoplay=well"}, "--autoplay"},
        {{"--headless", "--autoplay=nan"}, "not 'nan'"},
        {{"--headless", "--autoplay=inf"}, "not 'inf'"},
        {{"--headless", "--autoplay=0x1p-1"}, "number from 0 to 1"},
        {{"--headless", "--autoplay="}, "'=' is missing"},
        {{"--runs", "3"}, "--headless"},
        {{"--headless", "--runs", "0"}, "--runs"},
        {{"--headless", "--runs", "1000001"}, "from 1 to 1000000"},
        {{"--headless", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seed", "soon"}, "--seed"},
        {{"--headless", "--seed", "18446744073709551616"}, "0 to 18446744073709551615"},
        {{"--headless", "--seed", "99999999999999999999999999"}, "--seed"},
        {{"--headless", "--seed", "1.5"}, "--seed"},
        {{"--cohort", ""}, "cohort"},
        {{"--cohort", std::string(65, 'c')}, "1 to 64"},
        {{"--cohort", "Cur\nrency"}, "printable"},
        {{"--data-dir", file}, "not a folder"},
        {{"--asset-dir", (Folder() / "none").string()}, "does not exist"},
        {{"--asset-dir", file}, "does not exist"},
        {{"--make-icons", file}, "not a folder"},
        {{"--make-icons", ""}, "must not be empty"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "540x"}, "WIDTHxHEIGHT"},
        {{"--window", "-540x960"}, "WIDTHxHEIGHT"},
        {{"--window", "100x960"}, "from 120"},
        {{"--window", "540x99999"}, "from 120"},
        {{"--window", "540x960", "--headless"}, "--headless"},
        {{"--fullscreen", "--headless"}, "--headless"},
        {{"--fullscreen", "--screenshot", picture}, "--screenshot"},
        {{"--screenshot", picture, "--headless"}, "--headless"},
        {{"--screenshot", "/no/such/folder/a.png"}, "does not exist"},
        {{"--screenshot", ""}, "must not be empty"},
        {{"--screenshot", Folder().string()}, "is a folder"},
        {{"--screenshot", Folder().string() + "/"}, "is a folder"},
        {{"--screenshot", "/proc/pelloran-frame.png"}, "cannot write '/proc/pelloran-frame.png'"},
        {{"--script", "/no/such/script.txt"}, "--script"},
        {{"--script", file, "--autoplay"}, "--autoplay"},
        {{"--headless", "--script", BadScript().string()},
         BadScript().string() + ":4: unknown step 'jump'"},
        {{"--script", UnwritableShotScript().string()},
         UnwritableShotScript().string() + ":1: cannot write '/proc/pelloran-menu.png'"},
        {{"--screenshot", picture, "--script", UnwritableShotScript().string()},
         UnwritableShotScript().string() + ":1:"},
        {{"--lang", "d"}, "such as en"},
        {{"--lang", "deutsch"}, "such as en"},
        {{"--lang", "de-"}, "such as en"},
        {{"--lang", "../x"}, "such as en"},
        {{"--headless", "--daily", "2027-02-29"}, "2027-02 has no day 29"},
        {{"--headless", "--daily", "2027-13-01"}, "month 13"},
        {{"--headless", "--daily", "2027-01-10x"}, "unexpected \"x\""},
        {{"--headless", "--daily", "10.01.2027"}, "2027-01-10"},
        {{"--headless", "--daily", "2027-01-10T08:30"}, "a date alone"},
        {{"--headless", "--daily", ""}, "no date"},
        {{"--headless", "--daily"}, "--daily"},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseArgs(c.args);
        // Joins the whole line for the trace, since many rows end in the same value or expect the
        // same fragment.
        std::string words;
        for (const std::string& arg : c.args) {
            words += arg + " ";
        }
        SCOPED_TRACE(words + "... expecting " + c.mentions);
        // The options are not dereferenced in this loop, so plain expectations suffice and one
        // failing row does not hide the ones after it.
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitCode, CommandLine::kUsageError);
        EXPECT_TRUE(line.messageIsError);
        EXPECT_NE(line.message.find(c.mentions), std::string::npos) << line.message;
    }
    // Several rows above pass this path beside a conflicting option or a bad script, and one probe
    // that left a file behind would show up here.
    EXPECT_FALSE(std::filesystem::exists(picture)) << "a refused start writes no picture";
}

// The same script is refused in the table above when --headless is absent, so the check for
// writable pictures must depend on the kind of run.
TEST_F(CommandLineRefusal, APictureOnlyAHeadlessRunWouldTakeIsNoFault) {
    // Nothing is drawn headless, so the script's pictures are never written there.
    CommandLine line = ParseArgs({"--headless", "--script", UnwritableShotScript().string()});
    ASSERT_TRUE(line.options) << line.message;
    // Both steps, the screenshot and the quit, are still read; only the question about the picture
    // is dropped.
    EXPECT_EQ(line.options->scriptSteps.steps.size(), 2U);
}

TEST_F(CommandLineRefusal, AnExistingPictureIsKeptWhileAskingIfItCanBeOverwritten) {
    const std::string picture = Picture();
    // Gives the file contents that can be lost: a probe that opened it in the default output mode
    // would cut it to nothing.
    std::ofstream(picture) << "an earlier frame";
    CommandLine line = ParseArgs({"--screenshot", picture});
    ASSERT_TRUE(line.options) << line.message;
    // Compares the bytes, because a file that merely still exists could have been emptied.
    EXPECT_EQ(testsupport::ReadBytes(picture), "an earlier frame");
}

}  // namespace
}  // namespace Kestrow::Pelloran::App
