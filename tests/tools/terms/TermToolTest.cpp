// The numbered-terms tool on small term tables: what it lists, how it renumbers, that a
// damaged table is refused and left byte for byte, and that the shipped table survives a
// rewrite unchanged except for the renamed keys.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "tools/terms/TermFile.h"
#include "tools/terms/TermTool.h"

namespace termtool {
namespace {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;
// Fields are a list of pairs, not a map, so they are written in the order given and the file can
// be compared byte for byte.
struct TermText {
    std::string name;
    Fields fields;
};

// A term as designers write them: a note and a German text.
TermText Term(std::string name, const std::string& german) {
    // Both texts come from the German text and not from the name. After Challenge3 becomes
    // Challenge2, Term("Challenge2", "b") still demands "note for b", which proves that the
    // content moved along with its key.
    return {std::move(name), {{"_note", "note for " + german}, {"de", german}}};
}

// A two-language table in the layout of the shipped file.
std::string Table(const std::vector<TermText>& terms) {
    // Names and texts go in unescaped, so they must not hold quotes, backslashes or control
    // characters. The spacing has to match what the tool writes, because expected tables are built
    // here too and compared byte for byte.
    std::string text =
        "{\n  \"languages\": [\n    { \"code\": \"en\", \"name\": \"English\" },\n"
        "    { \"code\": \"de\", \"name\": \"Deutsch\" }\n  ],\n  \"terms\": {\n";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        text += "    \"" + terms[i].name + "\": {\n";
        for (std::size_t f = 0; f < terms[i].fields.size(); ++f) {
            // JSON allows no comma after the last entry, so the last field, and below it the last
            // term, ends with a bare newline.
            text += "      \"" + terms[i].fields[f].first + "\": \"" + terms[i].fields[f].second +
                    "\"" + (f + 1 < terms[i].fields.size() ? ",\n" : "\n");
        }
        text += std::string("    }") + (i + 1 < terms.size() ? ",\n" : "\n");
    }
    return text + "  }\n}\n";
}

// Binary mode keeps line endings as they are on disk. A file that can't be opened reads as an
// empty string, so callers that need content must check for that.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is written out before the tool opens the file.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own empty folder and runs the tool inside the test process. SetUp only
// chooses the path of the table; a test writes the file itself before it calls Run.
class TermToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time, in one
        // build or several, out of each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("pelloran-terms-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left files under
        // this very name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "terms.json";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Takes the arguments without a program name, starting at the command. Output is captured
    // afresh on each call, so checks on out_ and err_ must come before the next Run.
    int Run(std::vector<std::string> arguments) {
        // The game's term tools log every step; keep that out of the test output.
        engine::LogCapture quiet;
        std::ostringstream out;
        std::ostringstream err;
        const int code = TermTool::Run(arguments, out, err);
        out_ = out.str();
        err_ = err.str();
        return code;
    }

    fs::path folder_;
    fs::path file_;
    std::string out_;
    std::string err_;
};

// The expected text is the complete output, so an extra or missing line fails the case too.
struct ListCase {
    const char* what;
    std::vector<std::string> names;
    std::string base;
    std::string expected;
};

// A family is every name that starts with the base, and a name whose rest is no plain number is
// shown with a dash. Gaps are counted from 1 up to the highest number: 1, 3, 4 and 7 leave 2, 5
// and 6. Play and the lower-case challenge1 don't start with the base, so they are not listed at
// all.
TEST_F(TermToolTest, ListShowsTheFamilyInFileOrderWithNumbersAndGaps) {
    const std::vector<ListCase> cases = {
        {"gaps",
         {"Challenge1", "Play", "Challenge3", "Challenge4", "ChallengeBar", "Challenge7"},
         "Challenge",
         "1\tChallenge1\n3\tChallenge3\n4\tChallenge4\n-\tChallengeBar\n7\tChallenge7\n"
         "gaps: 2 5 6\n"},
        {"no gaps, out of order",
         {"Challenge2", "Challenge1"},
         "Challenge",
         "2\tChallenge2\n1\tChallenge1\nno gaps\n"},
        {"a missing first number is a gap",
         {"Challenge2"},
         "Challenge",
         "2\tChallenge2\ngaps: 1\n"},
        {"leading zeros and suffixes are no numbers",
         {"Challenge", "Challenge01", "Challenge1x", "Challenge2"},
         "Challenge",
         "-\tChallenge\n-\tChallenge01\n-\tChallenge1x\n2\tChallenge2\ngaps: 1\n"},
        {"names are matched by case",
         {"challenge1", "Challenge1"},
         "Challenge",
         "1\tChallenge1\nno gaps\n"},
    };
    for (const ListCase& test : cases) {
        std::vector<TermText> terms;
        for (const std::string& name : test.names) {
            // The listing shows no texts, so the name doubles as the German text.
            terms.push_back(Term(name, name));
        }
        WriteText(file_, Table(terms));
        EXPECT_EQ(Run({"list", file_.string(), test.base}), TermTool::kDone) << test.what;
        EXPECT_EQ(out_, test.expected) << test.what;
    }
}

// An empty family is an answer and not a failure: the code is still kDone.
TEST_F(TermToolTest, ListOfABaseNoTermHasSaysSo) {
    WriteText(file_, Table({Term("Play", "Spielen")}));
    EXPECT_EQ(Run({"list", file_.string(), "Challenge"}), TermTool::kDone);
    EXPECT_NE(out_.find("no term starts with 'Challenge'"), std::string::npos) << out_;
}

// One renumber run on the base Challenge. The options follow the base on the command line, and the
// table is compared as a whole, so the order of the terms counts as well as their names.
struct RenumberCase {
    const char* what;
    std::vector<TermText> before;
    std::vector<std::string> options;
    int code;
    std::vector<TermText> after;  // empty: the file must be left byte for byte
    std::string said;             // a line the tool prints
};

// A term as --add creates it: only an English text, with neither the note nor the German text that
// Term gives.
TermText Added(std::string name, std::string text) {
    return {std::move(name), {{"en", std::move(text)}}};
}

// Numbers are handed out from 1 in the order of the old numbers, while the terms stay where they
// stand: with Challenge5 before Challenge2, the first becomes Challenge2 and the second
// Challenge1. An added term goes right behind the one with the highest number, even if lower ones
// follow it. Adding to a lone Challenge4 first makes that Challenge1, so the new term is
// Challenge2.
TEST_F(TermToolTest, RenumberClosesGapsAndKeepsEveryText) {
    const std::vector<RenumberCase> cases = {
        {"gaps closed",
         {Term("Challenge1", "a"), Term("Challenge3", "b"), Term("Challenge4", "c")},
         {},
         TermTool::kDone,
         {Term("Challenge1", "a"), Term("Challenge2", "b"), Term("Challenge3", "c")},
         "rename Challenge4 -> Challenge3"},
        {"numbers keep their order wherever the terms stand",
         {Term("Challenge5", "b"), Term("Play", "p"), Term("Challenge2", "a")},
         {},
         TermTool::kDone,
         {Term("Challenge2", "b"), Term("Play", "p"), Term("Challenge1", "a")},
         "rename Challenge2 -> Challenge1"},
        {"terms that only start with the base stay",
         {Term("Challenge", "x"), Term("ChallengeBar", "y"), Term("Challenge01", "z"),
          Term("Challenge2", "a")},
         {},
         TermTool::kDone,
         {Term("Challenge", "x"), Term("ChallengeBar", "y"), Term("Challenge01", "z"),
          Term("Challenge1", "a")},
         "rename Challenge2 -> Challenge1"},
        {"add after the last number with the filler text",
         {Term("Challenge2", "b"), Term("Challenge1", "a"), Term("Play", "p")},
         {"--add"},
         TermTool::kDone,
         {Term("Challenge2", "b"), Added("Challenge3", "...filler text..."),
          Term("Challenge1", "a"), Term("Play", "p")},
         "add Challenge3 \"...filler text...\""},
        {"add takes the next number once the gaps are closed",
         {Term("Challenge4", "d"), Term("Play", "p")},
         {"--add", "--text", "Land {X} jumps"},
         TermTool::kDone,
         {Term("Challenge1", "d"), Added("Challenge2", "Land {X} jumps"), Term("Play", "p")},
         "add Challenge2"},
        {"add to a base with no term yet goes at the end",
         {Term("Play", "p")},
         {"--add"},
         TermTool::kDone,
         {Term("Play", "p"), Added("Challenge1", "...filler text...")},
         "add Challenge1"},
        {"remove, then close the gap it leaves",
         {Term("Challenge1", "a"), Term("Challenge2", "b"), Term("Challenge3", "c")},
         {"--remove", "Challenge2"},
         TermTool::kDone,
         {Term("Challenge1", "a"), Term("Challenge2", "c")},
         "remove Challenge2"},
        {"remove a term that is not there",
         {Term("Challenge1", "a"), Term("Play", "p")},
         {"--remove", "Challenge9"},
         TermTool::kRefused,
         {},
         ""},
        {"remove a term of another family",
         {Term("Challenge1", "a"), Term("Play", "p")},
         {"--remove", "Play"},
         TermTool::kRefused,
         {},
         ""},
        {"dry run prints the change and writes nothing",
         {Term("Challenge1", "a"), Term("Challenge3", "b")},
         {"--dry-run", "--add"},
         TermTool::kDone,
         {},
         "rename Challenge3 -> Challenge2"},
        {"nothing to change",
         {Term("Challenge1", "a"), Term("Challenge2", "b")},
         {},
         TermTool::kDone,
         {},
         "nothing to change"},
        {"no such base", {Term("Play", "p")}, {}, TermTool::kDone, {}, "nothing to change"},
    };
    for (const RenumberCase& test : cases) {
        const std::string before = Table(test.before);
        WriteText(file_, before);
        std::vector<std::string> arguments = {"renumber", file_.string(), "Challenge"};
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        EXPECT_EQ(Run(arguments), test.code) << test.what << "\n" << err_;
        // An empty `after` stands for an unchanged file, so refusals, dry runs and runs with
        // nothing to do share this check.
        EXPECT_EQ(ReadText(file_), test.after.empty() ? before : Table(test.after)) << test.what;
        // The refused cases leave `said` empty, and an empty string is found in any output, so
        // this check passes for them; the message on err_ is checked instead.
        EXPECT_NE(out_.find(test.said), std::string::npos) << test.what << "\n" << out_;
        if (test.code != TermTool::kDone) {
            EXPECT_NE(err_.find(file_.string()), std::string::npos) << test.what << "\n" << err_;
        }
    }
}

TEST_F(TermToolTest, RenumberLeavesNoTemporaryFileAndKeepsThePermissions) {
    // Starting at 2 forces a real rewrite; a table that already began at 1 would be left alone and
    // prove nothing.
    WriteText(file_, Table({Term("Challenge2", "a")}));
    // 0640 differs from the usual default of 0644, so a replacement file created with default
    // permissions would show up below.
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_EQ(Run({"renumber", file_.string(), "Challenge"}), TermTool::kDone) << err_;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        left.push_back(entry.path().filename());
    }
    EXPECT_EQ(left, std::vector<fs::path>{"terms.json"});
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The text is written to disk as it stands, and `problem` need only be part of the message.
struct DamagedCase {
    const char* what;
    std::string text;
    std::string problem;  // what the message must say is wrong
};

TEST_F(TermToolTest, ADamagedFileIsRefusedAndLeftByteForByte) {
    // Only the cut-short case uses this table; half of it ends in the middle of the JSON.
    const std::string good = Table({Term("Challenge1", "a"), Term("Challenge3", "b")});
    // A valid opening that leaves the outer object open. Each case adds its own terms and the
    // closing brace, so the damage is the only thing wrong with the file.
    const std::string languages =
        "{\n  \"languages\": [ { \"code\": \"en\", \"name\": \"English\" }, "
        "{ \"code\": \"de\", \"name\": \"Deutsch\" } ],\n";
    const std::vector<DamagedCase> cases = {
        {"cut short", good.substr(0, good.size() / 2), "not valid JSON"},
        {"a term listed twice",
         languages + "  \"terms\": { \"Challenge1\": { \"de\": \"a\" }, \"Challenge1\": { \"de\": "
                     "\"b\" } }\n}\n",
         "the term 'Challenge1' is listed twice"},
        {"a text given twice",
         languages + "  \"terms\": { \"Challenge3\": { \"de\": \"a\", \"de\": \"b\" } }\n}\n",
         "the term 'Challenge3' has 'de' twice"},
        {"a term that is a bare text", languages + "  \"terms\": { \"Challenge3\": \"b\" }\n}\n",
         "the term 'Challenge3' is not an object"},
        {"a text that is a number",
         languages + "  \"terms\": { \"Challenge3\": { \"de\": 3 } }\n}\n",
         "'de' that is not text"},
        {"a language the file does not have",
         languages + "  \"terms\": { \"Challenge3\": { \"xx\": \"b\" } }\n}\n",
         "'xx', which is not one of the file's languages"},
        {"no terms", languages + "  \"words\": {}\n}\n", "'words' is not part of a term table"},
        {"a language without a code",
         "{ \"languages\": [ { \"name\": \"English\" } ], \"terms\": {} }\n",
         "a language has no \"code\""},
        {"a language listed twice",
         "{ \"languages\": [ { \"code\": \"en\" }, { \"code\": \"en\" } ], \"terms\": {} }\n",
         "'en' is listed twice"},
        {"not an object", "[ 1, 2 ]\n", "one JSON object"},
    };
    for (const DamagedCase& test : cases) {
        // Both commands must refuse. The --add gives renumber something to write even where the
        // numbers have no gap, so an unchanged file really means that the tool held back.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"renumber", file_.string(), "Challenge", "--add"},
              std::vector<std::string>{"list", file_.string(), "Challenge"}}) {
            // Written again before each run, so that one command can't hand a changed file to the
            // next.
            WriteText(file_, test.text);
            EXPECT_EQ(Run(arguments), TermTool::kRefused) << test.what;
            EXPECT_EQ(ReadText(file_), test.text) << test.what;
            EXPECT_NE(err_.find(file_.string()), std::string::npos) << test.what << "\n" << err_;
            EXPECT_NE(err_.find(test.problem), std::string::npos) << test.what << "\n" << err_;
            // The file is checked before anything is printed: a refused list shows no partial
            // listing.
            EXPECT_EQ(out_, "") << test.what;
        }
    }
}

// The tool must not create the table it was asked to change.
TEST_F(TermToolTest, AMissingFileIsRefused) {
    EXPECT_EQ(Run({"renumber", (folder_ / "none.json").string(), "Challenge"}), TermTool::kRefused);
    EXPECT_FALSE(fs::exists(folder_ / "none.json"));
}

TEST_F(TermToolTest, AMistypedCommandLineShowsTheUsage) {
    // Challenge3 leaves a gap, so a renumber line accepted by mistake would change the file and
    // fail the last check of this test.
    WriteText(file_, Table({Term("Challenge3", "b")}));
    // Besides missing arguments and unknown words, these cover options in the wrong place: --add
    // belongs to renumber only, --remove needs a name, and --text means nothing without --add.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"renumber", file_.string()},
        {"rename", file_.string(), "Challenge"},
        {"list", file_.string(), "Challenge", "--add"},
        {"renumber", file_.string(), "Challenge", "--remove"},
        {"renumber", file_.string(), "Challenge", "--force"},
        {"renumber", file_.string(), ""},
        {"renumber", file_.string(), "Challenge", "--text", "New"},
    };
    for (const auto& line : lines) {
        EXPECT_EQ(Run(line), TermTool::kBadUsage) << ::testing::PrintToString(line);
        EXPECT_NE(err_.find("usage:"), std::string::npos);
    }
    EXPECT_EQ(ReadText(file_), Table({Term("Challenge3", "b")}));
}

// --- The shipped table --------------------------------------------------------------------

TEST_F(TermToolTest, TheShippedTableIsWrittenBackByteForByte) {
    const std::string shipped = ReadText(PELLORAN_TERMS_FILE);
    // ReadText gives an empty string for a file it can't open, so a wrong path stops here.
    ASSERT_FALSE(shipped.empty());
    const TermFileRead read = TermFile::Parse(shipped, PELLORAN_TERMS_FILE);
    ASSERT_TRUE(read.file) << read.error;
    // Parsing and writing with no change in between must lose nothing, neither order nor spacing
    // nor escapes. Otherwise each renumbering would bring unrelated changes into the shipped file.
    EXPECT_EQ(read.file->Write(), shipped);
}

TEST_F(TermToolTest, RenumberingTheShippedTableTouchesOnlyTheRenamedKeys) {
    const std::string shipped = ReadText(PELLORAN_TERMS_FILE);
    // The tool works on a copy in the test's folder; the shipped file is only read.
    WriteText(file_, shipped);
    // These families must have no gaps in the shipped table, or no numbered terms at all. The copy
    // is not written again between the bases, since each run is expected to leave it unchanged.
    for (const char* base : {"Level", "Challenge", "P"}) {
        EXPECT_EQ(Run({"renumber", file_.string(), base}), TermTool::kDone) << err_;
        EXPECT_EQ(ReadText(file_), shipped) << base;
    }

    // The same table with a numbered family that has a gap in the middle of it.
    const std::string end = "\n  }\n}\n";
    // The new family is spliced in before this ending, so the cut below is only right if the table
    // closes in exactly this way.
    ASSERT_TRUE(shipped.ends_with(end));
    const std::string family =
        ",\n    \"Goal1\": {\n      \"_note\": \"first goal\",\n      \"fr\": \"But\\u00a0!\"\n"
        "    },\n    \"Goal3\": {\n      \"_note\": \"second goal\",\n      \"de\": \"Ziel\"\n    "
        "}";
    const std::string withGap = shipped.substr(0, shipped.size() - end.size()) + family + end;
    WriteText(file_, withGap);
    ASSERT_EQ(Run({"renumber", file_.string(), "Goal"}), TermTool::kDone) << err_;
    std::string expected = withGap;
    // Seven characters are the key with both its quotes, so only the name changes and the texts
    // around it stay.
    expected.replace(expected.find("\"Goal3\""), 7, "\"Goal2\"");
    EXPECT_EQ(ReadText(file_), expected);
    // A file in the usual layout gets no note about being laid out anew.
    EXPECT_EQ(err_, "");
}

// Another layout is accepted, unlike damage: the run succeeds, says so on err_ and writes the
// table in the shipped layout.
TEST_F(TermToolTest, AFileInAnotherLayoutIsRewrittenWithANote) {
    const std::string compact =
        "{\"languages\":[{\"code\":\"en\",\"name\":\"English\"},{\"code\":\"de\",\"name\":"
        "\"Deutsch\"}],\"terms\":{\"Challenge2\":{\"_note\":\"note for a\",\"de\":\"a\"}}}";
    WriteText(file_, compact);
    ASSERT_EQ(Run({"renumber", file_.string(), "Challenge"}), TermTool::kDone);
    EXPECT_NE(err_.find("not in the usual layout"), std::string::npos) << err_;
    // The compact text holds the same data as a Table with Challenge2, so one comparison covers
    // both the new number and the new layout.
    EXPECT_EQ(ReadText(file_), Table({Term("Challenge1", "a")}));
}

}  // namespace
}  // namespace termtool
