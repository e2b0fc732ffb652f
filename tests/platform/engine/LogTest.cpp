/*
 * Checks that a capture in scope receives formatted lines with their levels, and that the global
 * switch keeps lines from it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace engine {
namespace {

TEST(Log, CaptureSeesLinesWithTheirLevels) {
    LogCapture capture;
    Log::Info("first {}", 1);
    Log::Warning("second");
    Log::Error("third {}", "line");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Count("first 1", LogLevel::Info), 1u);
    EXPECT_EQ(capture.Count("second", LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count("third line", LogLevel::Error), 1u);
    // The level is part of the match, so the same text under another level counts zero.
    EXPECT_EQ(capture.Count("third line", LogLevel::Info), 0u);
}

TEST(Log, OffSwitchSilencesEveryLevel) {
    LogCapture capture;
    Log::SetEnabled(false);
    Log::Info("hidden");
    Log::Error("hidden {}", 2);
    // The switch is global, so leaving it off would silence later tests too.
    Log::SetEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
    Log::Info("shown");
    EXPECT_TRUE(capture.Contains("shown"));
}

}  // namespace
}  // namespace engine
