/*
 * Pins down the text format of input scripts and the errors it reports. Parse turns text into
 * steps sorted by time, each with its source line and a variant holding the action, while Load
 * does the same for a file and puts the path in front of the message. A failed parse returns
 * false, fills the error with the line number and reason, and leaves the caller's script as it
 * was. Faults are listed in a table that runs through one parameterised test.
 */
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/engine/input/InputScript.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using engine::input::InputScript;

// One text covers the lenient parts of the format together: a comment, a blank line, leading
// spaces, a carriage return before the newline, and a drag without a duration. Its ten lines give
// eight steps.
TEST(InputScriptTest, ReadsEveryKindOfStep) {
    const std::string text =
        "# a demo\n"
        "1.5 tap Play\n"
        "\n"
        "2.0 tap 540 1600\r\n"
        "  2.5 drag 900 900 200 900 0.25\n"
        "2.75 drag 100 100 100 400\n"
        "3 back\n"
        "4.0 key space\n"
        "6.0 screenshot shots/main menu.png\n"
        "9.0 quit\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, script, error)) << error;
    ASSERT_EQ(script.steps.size(), 8U);

    EXPECT_EQ(std::get<InputScript::TapElement>(script.steps[0].action).name, "Play");
    EXPECT_EQ(script.steps[0].line, 2);
    EXPECT_EQ(std::get<InputScript::TapPoint>(script.steps[1].action).reference,
              glm::vec2(540.0f, 1600.0f));
    // std::get throws when the variant holds another action, so a step of the wrong kind fails the
    // test here instead of being misread.
    const auto& fling = std::get<InputScript::Drag>(script.steps[2].action);
    EXPECT_EQ(fling.from, glm::vec2(900.0f, 900.0f));
    EXPECT_EQ(fling.to, glm::vec2(200.0f, 900.0f));
    EXPECT_DOUBLE_EQ(fling.seconds, 0.25);
    EXPECT_DOUBLE_EQ(std::get<InputScript::Drag>(script.steps[3].action).seconds,
                     InputScript::kDefaultDragSeconds);
    EXPECT_TRUE(std::holds_alternative<InputScript::Back>(script.steps[4].action));
    EXPECT_EQ(std::get<InputScript::PressKey>(script.steps[5].action).key, engine::Key::Space);
    // The file name is the whole rest of the line, so the space in it survives.
    EXPECT_EQ(std::get<InputScript::Screenshot>(script.steps[6].action).file,
              std::filesystem::path("shots/main menu.png"));
    EXPECT_TRUE(std::holds_alternative<InputScript::Quit>(script.steps[7].action));
    EXPECT_DOUBLE_EQ(script.steps[7].time, 9.0);
}

TEST(InputScriptTest, StepsRunInTimeOrderAndTiesKeepTheirLines) {
    InputScript script;
    std::string error;
    // The text is out of order on purpose. Sorting by time gives back, A, B, quit, and the two
    // steps at 1 must keep the order they were written in, which takes a stable sort.
    ASSERT_TRUE(InputScript::Parse("5 quit\n1 tap A\n1 tap B\n0 back\n", script, error));
    ASSERT_EQ(script.steps.size(), 4U);
    EXPECT_TRUE(std::holds_alternative<InputScript::Back>(script.steps[0].action));
    EXPECT_EQ(std::get<InputScript::TapElement>(script.steps[1].action).name, "A");
    EXPECT_EQ(std::get<InputScript::TapElement>(script.steps[2].action).name, "B");
    EXPECT_TRUE(std::holds_alternative<InputScript::Quit>(script.steps[3].action));
}

TEST(InputScriptTest, ElementNamesThatLookLikeWordsOrHoldSpacesAreNames) {
    InputScript script;
    std::string error;
    // Digits inside a word do not make it a point, and a name may begin with a word that is also a
    // step. Two plain numbers, as in "tap 540 1600", are read as a point.
    ASSERT_TRUE(InputScript::Parse("1 tap Level_0_3\n2 tap Quit run\n", script, error));
    EXPECT_EQ(std::get<InputScript::TapElement>(script.steps[0].action).name, "Level_0_3");
    EXPECT_EQ(std::get<InputScript::TapElement>(script.steps[1].action).name, "Quit run");
}

struct BadLine {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Holds one line without its newline; the test adds that and puts a valid line in front.
    const char* text;
    const char* expected;  // a part of the message
};

// The line itself, escaped, so a carriage return shows as one.
void PrintTo(const BadLine& line, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(line.text));
}

class InputScriptFaultTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptFaultTest, NamesTheLineAndTheFault) {
    InputScript script;
    // A marker step. If Parse wrote into the script before it had accepted the whole text, the
    // count at the end would no longer be 1.
    script.steps.push_back({});
    std::string error;
    // The valid first line makes the expected number 2, so a parser that reported 1 for any fault
    // would be caught. It also gives Parse a good step that it has to throw away.
    const std::string text = std::string("1 tap Play\n") + GetParam().text + "\n";
    EXPECT_FALSE(InputScript::Parse(text, script, error));
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and not just that the text occurs somewhere.
    EXPECT_EQ(error.rfind("2: ", 0), 0U) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(script.steps.size(), 1U) << "a faulty script leaves the old one alone";
}

// The cases sit where a simple number reader would let something through: "nan" can parse as a
// number, -1 and 99999999 are numbers out of range, and a tap followed by two carriage returns is
// empty once trimmed. The last number of a drag is its length in seconds, and both 0 and 60 are
// refused. The lambda at the end names the cases after their first field.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptFaultTest,
    ::testing::Values(BadLine{"TimeAsAWord", "soon tap Play", "time in seconds"},
                      BadLine{"NegativeTime", "-1 tap Play", "time in seconds"},
                      BadLine{"TimeNotANumber", "nan tap Play", "time in seconds"},
                      BadLine{"TimePastAnyRun", "99999999 quit", "time in seconds"},
                      BadLine{"TimeAlone", "2", "not followed by a step"},
                      BadLine{"UnknownStep", "2 jump", "unknown step 'jump'"},
                      BadLine{"TapOfNothing", "2 tap", "element's name or a point"},
                      BadLine{"TapOfCarriageReturns", "2 tap \r\r", "element's name or a point"},
                      BadLine{"TapBelowTheScreen", "2 tap 540 2000", "within the 1080x1920 screen"},
                      BadLine{"TapLeftOfTheScreen", "2 tap -5 10", "within the 1080x1920 screen"},
                      BadLine{"DragShortOfItsEnd", "2 drag 1 2 3", "FROM_X FROM_Y TO_X TO_Y"},
                      BadLine{"DragOver60Frames", "2 drag 1 2 3 4 60", "from one frame"},
                      BadLine{"DragOver0Frames", "2 drag 1 2 3 4 0", "from one frame"},
                      BadLine{"DragOffTheScreen", "2 drag 1 2 3 4000",
                              "within the 1080x1920 screen"},
                      BadLine{"BackWithAWord", "2 back now", "takes nothing"},
                      BadLine{"QuitWithANumber", "2 quit 3", "takes nothing"},
                      BadLine{"UnknownKey", "2 key shift", "one of space"},
                      BadLine{"KeyOfNothing", "2 key", "one of space"},
                      BadLine{"ScreenshotWithoutAFile", "2 screenshot", "needs the file"}),
    [](const ::testing::TestParamInfo<BadLine>& line) { return std::string(line.param.name); });

TEST(InputScriptTest, LoadNamesTheFile) {
    testsupport::ScopedDataFolder folder;
    const std::filesystem::path file = folder.Path() / "demo.txt";
    {
        // The inner scope closes the stream, which flushes the text to disk before Load opens the
        // file.
        std::ofstream out(file);
        out << "1 tap Play\n2 fly\n";
    }
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load(file, script, error));
    // With a file the message reads path, line, reason, so the parser's "2: " prefix follows the
    // path and a colon.
    EXPECT_EQ(error.rfind(file.string() + ":2: ", 0), 0U) << error;

    EXPECT_FALSE(InputScript::Load(folder.Path() / "missing.txt", script, error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;

    {
        // Opening for output truncates the file, so nothing of the faulty text is left for the
        // last load.
        std::ofstream out(file);
        out << "0.5 back\n";
    }
    ASSERT_TRUE(InputScript::Load(file, script, error)) << error;
    // One step means the load replaced the script, and that "1 tap Play" from the rejected file
    // was not kept.
    EXPECT_EQ(script.steps.size(), 1U);
}

}  // namespace
