#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "tests/support/ScopedDataFolder.h"

namespace analytics {
namespace {

namespace fs = std::filesystem;

class AnalyticsServiceTest : public ::testing::Test {
  protected:
    void TearDown() override { AnalyticsService::Close(); }

    testsupport::ScopedDataFolder data;
};

struct EventCase {
    const char* label;
    std::function<void()> send;
    std::string line;
};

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
    std::vector<std::string> expected;
    for (const EventCase& c : cases) {
        c.send();
        expected.push_back(c.line);
        EXPECT_EQ(AnalyticsService::ReadBack(), expected) << c.label;
    }
}

struct TextCase {
    const char* label;
    std::string text;
    std::string encoded;
};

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
        AnalyticsService::ProgressionEvent(ProgressionStatus::Start, c.text, c.text);
        const std::vector<std::string> lines = AnalyticsService::ReadBack();
        ASSERT_FALSE(lines.empty()) << c.label;
        EXPECT_EQ(lines.back(), R"({"kind":"progression","status":"Start","p1":)" + c.encoded +
                                    R"(,"p2":)" + c.encoded + "}")
            << c.label;
    }
}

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
    AnalyticsService::Close();
    AnalyticsService::DesignEvent("second");
    EXPECT_EQ(AnalyticsService::ReadBack().size(), 2u) << "reopening appends, never truncates";

    const fs::path other = data.Path() / "other";
    engine::DataPath::Set(other);
    AnalyticsService::DesignEvent("elsewhere");
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{R"({"kind":"design","id":"elsewhere"})"});
    EXPECT_TRUE(fs::exists(other / "analytics.jsonl"));

    engine::DataPath::Set(data.Path());
    EXPECT_EQ(AnalyticsService::ReadBack().size(), 2u);
}

TEST_F(AnalyticsServiceTest, ProgressionEventsReachTheFileWithoutAFlush) {
    AnalyticsService::ProgressionEvent(ProgressionStatus::Fail, "Tutorial", "2");
    const std::string bytes = testsupport::ReadBytes(AnalyticsService::FilePath());
    EXPECT_EQ(bytes, R"({"kind":"progression","status":"Fail","p1":"Tutorial","p2":"2"})"
                     "\n");
}

TEST_F(AnalyticsServiceTest, AnUnwritableFolderDropsEventsWithOneWarning) {
    const fs::path blocker = data.Path() / "not-a-folder";
    testsupport::WriteBytes(blocker, "a file where the data folder should be");
    engine::DataPath::Set(blocker / "data");
    {
        engine::LogCapture capture;
        AnalyticsService::DesignEvent("lost:1");
        AnalyticsService::DesignEvent("lost:2", 2.0f);
        AnalyticsService::ProgressionEvent(ProgressionStatus::Start, "lost");
        AnalyticsService::ResourceEvent(ResourceFlow::Sink, "currency", 1.0f, "x", "y");
        AnalyticsService::Flush();
        EXPECT_EQ(capture.Count("cannot write", engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(AnalyticsService::ReadBack().empty());
    }

    engine::DataPath::Set(data.Path());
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
        senders.emplace_back([t] {
            for (int i = 0; i < kEventsEach; ++i) {
                AnalyticsService::DesignEvent("Thread:" + std::to_string(t), static_cast<float>(i));
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    const std::vector<std::string> lines = AnalyticsService::ReadBack();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEventsEach));
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with(R"({"kind":"design","id":"Thread:)") && line.ends_with("}"))
            << line;
    }
}

}  // namespace
}  // namespace analytics
