/*
 * Exercises the analytics service end to end through a real file: events go in through the static
 * calls, and the tests compare the JSON lines that come out, one object per line. The service is
 * shared static state that finds its file through the engine's data path, so each test starts from
 * the fixture's folder and hands the service back closed, with its usual size limit. The cases
 * cover the exact text of each event kind, escaping, odd numbers, reopening, rotation, an
 * unwritable folder, a killed process and concurrent senders. Several write or read the file's
 * bytes directly, to check what is on disk without going through the service.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "tests/support/ScopedDataFolder.h"

namespace analytics {
namespace {

namespace fs = std::filesystem;

// Undoes what a test can leave in the service's static state: an open file and a lowered size
// limit. Tests may therefore change either one without restoring it.
class AnalyticsServiceTest : public ::testing::Test {
  protected:
    // GoogleTest runs this before the fixture's members are destroyed, so the file is closed while
    // the folder object still exists.
    void TearDown() override {
        AnalyticsService::Close();
        AnalyticsService::SetFileLimit(AnalyticsService::kFileLimitBytes);
    }

    testsupport::ScopedDataFolder data;
};

// One event and the line it must produce. The send is wrapped in a function because the kinds take
// different arguments.
struct EventCase {
    const char* label;
    std::function<void()> send;
    std::string line;
};

// A whole number prints without a decimal point, 12 rather than 12.0. An argument left out drops
// its key, while a zero value or an empty second text was given and is still written.
TEST_F(AnalyticsServiceTest, EachKindWritesItsExactLine) {
    const std::vector<EventCase> cases = {
        {"design", [] { AnalyticsService::DesignEvent("RunsPlayed:1"); },
         R"({"kind":"design","id":"RunsPlayed:1"})"},
        {"design with value", [] { AnalyticsService::DesignEvent("Score:10", 12.0f); },
         R"({"kind":"design","id":"Score:10","value":12})"},
        {"fractional value", [] { AnalyticsService::DesignEvent("Time:Run", 12.5f); },
         R"({"kind":"design","id":"Time:Run","value":12.5})"},
        {"negative value", [] { AnalyticsService::DesignEvent("Delta", -3.25f); },
         R"({"kind":"design","id":"Delta","value":-3.25})"},
        {"value zero is still given", [] { AnalyticsService::DesignEvent("Zero", 0.0f); },
         R"({"kind":"design","id":"Zero","value":0})"},
        {"progression start",
         [] { AnalyticsService::ProgressionEvent(ProgressionStatus::Start, "Tutorial", "1"); },
         R"({"kind":"progression","status":"Start","p1":"Tutorial","p2":"1"})"},
        {"progression complete, one text",
         [] { AnalyticsService::ProgressionEvent(ProgressionStatus::Complete, "Tutorial"); },
         R"({"kind":"progression","status":"Complete","p1":"Tutorial"})"},
        {"progression fail, empty second text is given",
         [] { AnalyticsService::ProgressionEvent(ProgressionStatus::Fail, "Hard", ""); },
         R"({"kind":"progression","status":"Fail","p1":"Hard","p2":""})"},
        {"resource source",
         [] {
             AnalyticsService::ResourceEvent(ResourceFlow::Source, "currency", 5.0f, "pickup",
                                             "currencyPickup");
         },
         R"({"kind":"resource","flow":"Source","currency":"currency","amount":5,"itemType":"pickup","itemId":"currencyPickup"})"},
        {"resource sink",
         [] {
             AnalyticsService::ResourceEvent(ResourceFlow::Sink, "currency", 250.0f, "progression",
                                             "revive");
         },
         R"({"kind":"resource","flow":"Sink","currency":"currency","amount":250,"itemType":"progression","itemId":"revive"})"},
    };
    // Grows along with the file. ReadBack returns all lines so far, so each comparison also shows
    // that the earlier lines were left unchanged.
    std::vector<std::string> expected;
    for (const EventCase& c : cases) {
        c.send();
        expected.push_back(c.line);
        EXPECT_EQ(AnalyticsService::ReadBack(), expected) << c.label;
    }
}

// The encoded form includes the surrounding quotes, because it is pasted straight into the
// expected line. The text is a std::string so that it can carry a zero byte, which would end a C
// string.
struct TextCase {
    const char* label;
    std::string text;
    std::string encoded;
};

// Valid UTF-8 passes through as it is, while each byte of a malformed sequence becomes its own
// U+FFFD, the bytes EF BF BD. The text "ab" followed by E6 97 lacks its third byte and so yields
// two replacements, and the three bytes of a surrogate half yield three.
TEST_F(AnalyticsServiceTest, TextIsEscapedIntoValidJson) {
    const std::vector<TextCase> cases = {
        {"quotes", R"(say "hi")", R"("say \"hi\"")"},
        {"backslash", R"(a\b)", R"("a\\b")"},
        {"line breaks and tab", "a\nb\rc\td", R"("a\nb\rc\td")"},
        {"other control characters", std::string("a\x01") + '\0' + "\x1f\x7f",
         R"("a\u0001\u0000\u001f\u007f")"},
        {"accented and CJK text passes through", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
         "\"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\""},
        {"four-byte sequence passes through", "\xF0\x9F\x8E\xAE", "\"\xF0\x9F\x8E\xAE\""},
        {"stray continuation byte", "a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"truncated sequence at the end", "ab\xE6\x97", "\"ab\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong form", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate half", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"past the last code point", "\xF4\x90\x80\x80",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const TextCase& c : cases) {
        // The same text goes in both positions, so the two fields are held to the same escaping.
        AnalyticsService::ProgressionEvent(ProgressionStatus::Start, c.text, c.text);
        const std::vector<std::string> lines = AnalyticsService::ReadBack();
        // Stops here on an empty result, since calling back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.label;
        EXPECT_EQ(lines.back(), R"({"kind":"progression","status":"Start","p1":)" + c.encoded +
                                    R"(,"p2":)" + c.encoded + "}")
            << c.label;
    }
}

// JSON has no form for NaN or infinity. A design event drops the value and keeps its id, whereas a
// resource event keeps its amount key and writes 0. Each of the three sends logs one warning.
TEST_F(AnalyticsServiceTest, NonFiniteNumbersNeverReachTheFile) {
    engine::LogCapture capture;
    AnalyticsService::DesignEvent("Score:0", std::numeric_limits<float>::quiet_NaN());
    AnalyticsService::DesignEvent("Score:5", std::numeric_limits<float>::infinity());
    AnalyticsService::ResourceEvent(ResourceFlow::Source, "currency",
                                    -std::numeric_limits<float>::infinity(), "pickup",
                                    "currencyPickup");
    const std::vector<std::string> expected = {
        R"({"kind":"design","id":"Score:0"})",
        R"({"kind":"design","id":"Score:5"})",
        R"({"kind":"resource","flow":"Source","currency":"currency","amount":0,"itemType":"pickup","itemId":"currencyPickup"})",
    };
    EXPECT_EQ(AnalyticsService::ReadBack(), expected);
    EXPECT_EQ(capture.Count("Analytics:", engine::LogLevel::Warning), 3u);
}

TEST_F(AnalyticsServiceTest, AppendsAcrossReopeningAndFollowsTheDataFolder) {
    AnalyticsService::DesignEvent("first");
    // No explicit open follows: the next event reopens the file by itself.
    AnalyticsService::Close();
    AnalyticsService::DesignEvent("second");
    EXPECT_EQ(AnalyticsService::ReadBack().size(), 2u) << "reopening appends, never truncates";

    const fs::path other = data.Path() / "other";
    // The folder changes without a Close, so the service has to notice the new path by itself for
    // the next event.
    engine::DataPath::Set(other);
    AnalyticsService::DesignEvent("elsewhere");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{R"({"kind":"design","id":"elsewhere"})"});
    EXPECT_TRUE(fs::exists(other / "analytics.jsonl"));

    // Going back finds the two earlier lines and not the third, so nothing was written to the
    // wrong folder.
    engine::DataPath::Set(data.Path());
    EXPECT_EQ(AnalyticsService::ReadBack().size(), 2u);
}

TEST_F(AnalyticsServiceTest, ProgressionEventsReachTheFileWithoutAFlush) {
    AnalyticsService::ProgressionEvent(ProgressionStatus::Fail, "Tutorial", "2");
    // Reads the raw bytes with no Flush or ReadBack in between, so the line and its newline must
    // already have left the service's own buffers.
    const std::string bytes = testsupport::ReadBytes(AnalyticsService::FilePath());
    EXPECT_EQ(bytes, R"({"kind":"progression","status":"Fail","p1":"Tutorial","p2":"2"})"
                     "\n");
}

TEST_F(AnalyticsServiceTest, AKilledGameKeepsEveryEventItSent) {
    constexpr int kEvents = 40;
    // No event is sent before the fork, so the child does all the writing and the parent only
    // reads.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must not leave this block, or it would carry on with the parent's half of the
    // test. SIGKILL cannot be caught, so raising it ends the child here.
    if (child == 0) {
        for (int i = 0; i < kEvents; ++i) {
            AnalyticsService::DesignEvent("RunsPlayed:" + std::to_string(i));
        }
        // No destructor, no exit handler: what a kill or a crash leaves.
        raise(SIGKILL);
    }
    int status = 0;
    // Waits for the child to be gone before reading, and the next check makes sure that it died by
    // the signal and not by some earlier exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<std::string> lines = AnalyticsService::ReadBack();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(lines.back(), R"({"kind":"design","id":"RunsPlayed:39"})");
}

TEST_F(AnalyticsServiceTest, AFragmentLeftInTheFileIsSkippedAndNotContinued) {
    // Prepares the file before the service has touched it: one whole line, then a piece with no
    // newline, as an interrupted write would leave.
    testsupport::WriteBytes(AnalyticsService::FilePath(),
                            "{\"kind\":\"design\",\"id\":\"whole\"}\n{\"kind\":\"des");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{R"({"kind":"design","id":"whole"})"})
        << "an unfinished last line is not an event";
    // This event has to put a newline after the fragment before its own line. The fragment then
    // looks like a finished line, yet ReadBack still leaves it out, so a newline alone does not
    // make an event.
    AnalyticsService::DesignEvent("after");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              (std::vector<std::string>{R"({"kind":"design","id":"whole"})",
                                        R"({"kind":"design","id":"after"})"}));
    EXPECT_EQ(testsupport::ReadBytes(AnalyticsService::FilePath()),
              "{\"kind\":\"design\",\"id\":\"whole\"}\n{\"kind\":\"des\n"
              "{\"kind\":\"design\",\"id\":\"after\"}\n")
        << "the next event starts a line of its own";
}

TEST_F(AnalyticsServiceTest, AFullFileRotatesKeepingOnePreviousFile) {
    // Every line below is exactly this long: {"kind":"design","id":"Event:NN"} and its end.
    constexpr std::uint64_t kLine = 34;
    constexpr std::uint64_t kLinesPerFile = 4;
    // The limit is 4 * 34 = 136 bytes. A file may reach it exactly, and the fifth line, which
    // would make 170, starts a new one.
    AnalyticsService::SetFileLimit(kLine * kLinesPerFile);
    // Two digits keep each line at the same length; a plain 9 and 10 would differ by a byte.
    const auto id = [](int i) { return fmt::format("Event:{:02}", i); };
    constexpr int kEvents = 14;
    for (int i = 0; i < kEvents; ++i) {
        AnalyticsService::DesignEvent(id(i));
        SCOPED_TRACE(id(i));
        ASSERT_LE(fs::file_size(AnalyticsService::FilePath()), kLine * kLinesPerFile);
        const std::vector<std::string> current = AnalyticsService::ReadBack();
        // Event 3 is the fourth line of its file, 3 % 4 + 1 = 4, and event 4 is the first line of
        // the next.
        ASSERT_EQ(current.size(), static_cast<std::size_t>(i) % kLinesPerFile + 1);
        ASSERT_EQ(current.back(), R"({"kind":"design","id":")" + id(i) + R"("})");
        // Guards the constant above: ReadBack strips the newline, hence the added one. If the line
        // format changes, this fails rather than the rotation sums.
        ASSERT_EQ(current.back().size() + 1, kLine);
    }
    // 14 events: 12 and 13 in the file, 8 to 11 in the previous one, 0 to 7 gone.
    const std::vector<std::string> previous =
        AnalyticsService::ReadLines(AnalyticsService::PreviousFilePath());
    ASSERT_EQ(previous.size(), kLinesPerFile);
    EXPECT_EQ(previous.front(), R"({"kind":"design","id":"Event:08"})");
    EXPECT_EQ(previous.back(), R"({"kind":"design","id":"Event:11"})");
    // Three rotations have happened by now, yet only one older file remains: each rotation
    // replaces the previous one.
    EXPECT_EQ(data.Names(), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
}

TEST_F(AnalyticsServiceTest, ALineLongerThanTheLimitGetsAFileOfItsOwn) {
    // Even the shorter line, 31 bytes with its newline, exceeds this limit. An empty file must
    // still accept it, or the event could never be written.
    AnalyticsService::SetFileLimit(16);
    AnalyticsService::DesignEvent("first");
    AnalyticsService::DesignEvent("second");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{R"({"kind":"design","id":"second"})"});
    EXPECT_EQ(AnalyticsService::ReadLines(AnalyticsService::PreviousFilePath()),
              std::vector<std::string>{R"({"kind":"design","id":"first"})"});
}

TEST_F(AnalyticsServiceTest, AnUnwritableFolderDropsEventsWithOneWarning) {
    const fs::path blocker = data.Path() / "not-a-folder";
    testsupport::WriteBytes(blocker, "a file where the data folder should be");
    // The parent of this path is a regular file, so the folder cannot be created whatever the
    // user's permissions.
    engine::DataPath::Set(blocker / "data");
    {
        engine::LogCapture capture;
        AnalyticsService::DesignEvent("lost:1");
        AnalyticsService::DesignEvent("lost:2", 2.0f);
        AnalyticsService::ProgressionEvent(ProgressionStatus::Start, "lost");
        AnalyticsService::ResourceEvent(ResourceFlow::Sink, "currency", 1.0f, "x", "y");
        // Flushing with nothing writable must not add a second warning to the one for the four
        // events.
        AnalyticsService::Flush();
        EXPECT_EQ(capture.Count("cannot write", engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(AnalyticsService::ReadBack().empty());
    }

    engine::DataPath::Set(data.Path());
    // The failure must not stick to the service, and the four lost events are not replayed: only
    // this one appears.
    AnalyticsService::DesignEvent("kept");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{R"({"kind":"design","id":"kept"})"})
        << "a writable folder takes events again";
}

TEST_F(AnalyticsServiceTest, EventsFromSeveralThreadsStayWholeLines) {
    constexpr int kThreads = 4;
    constexpr int kEventsEach = 250;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        // Captures t by value, because the loop changes it while the threads run.
        senders.emplace_back([t] {
            for (int i = 0; i < kEventsEach; ++i) {
                AnalyticsService::DesignEvent("Thread:" + std::to_string(t), static_cast<float>(i));
            }
        });
    }
    // Joining first means that all sends have returned before the file is read.
    for (std::thread& sender : senders) {
        sender.join();
    }
    const std::vector<std::string> lines = AnalyticsService::ReadBack();
    // All 4 * 250 = 1000 lines must be there. Their order is left unchecked, since it depends on
    // scheduling.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEventsEach));
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with(R"({"kind":"design","id":"Thread:)") && line.ends_with("}"))
            << line;
    }
}

}  // namespace
}  // namespace analytics
