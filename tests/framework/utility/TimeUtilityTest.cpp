/*
 * Checks the reading of ISO-like dates, the display of time spans and the source of the current
 * time. Parse returns either a value with a flag for a written time, or an error text, and the two
 * tables cover those outcomes separately. Dates also go back through DateOf and DateText to show
 * that nothing is lost. The last test overrides the engine's wall clock and then gives it back.
 */
#include <chrono>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "framework/utility/TimeUtility.h"
#include "platform/engine/time/WallClock.h"
#include "tests/support/TestDays.h"

namespace Kestrow::Framework::Utility {
namespace {

using namespace std::chrono;

// Expected values are built from local_days, which carries no time zone, so the comparisons do not
// depend on where the tests run.
LocalDateTime At(year_month_day date, int h = 0, int m = 0, int s = 0) {
    return local_days{date} + hours{h} + minutes{m} + seconds{s};
}

TEST(TimeUtilityParse, ReadsIsoDatesAndDateTimes) {
    struct Case {
        const char* text;
        LocalDateTime expected;
        // Tells a bare date from a written midnight: "2027-01-10" and "2027-01-10T00:00:00" give
        // the same value and differ in this flag alone.
        bool hasTime;
    };
    const Case cases[] = {
        {"2027-01-10", At(year{2027} / January / 10), false},
        {"2028-02-29", At(year{2028} / February / 29), false},  // a leap year
        {"2000-02-29", At(year{2000} / February / 29), false},  // divisible by 400
        {"2027-12-31", At(year{2027} / December / 31), false},
        {"2027-01-10T08:30", At(year{2027} / January / 10, 8, 30), true},
        {"2027-01-10 23:59:59", At(year{2027} / January / 10, 23, 59, 59), true},
        {"2027-01-10T00:00:00", At(year{2027} / January / 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTimeParse read = TimeUtility::Parse(c.text);
        // Must stop the test on failure, because the next line dereferences a value that a failed
        // parse leaves empty.
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(*read.value, c.expected);
        EXPECT_EQ(read.hasTime, c.hasTime);
        EXPECT_TRUE(read.error.empty());
    }
}

TEST(TimeUtilityParse, RefusesBadTextAndSaysWhy) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Some texts fail at a later stage than they seem to. A trailing space after the date is taken
    // as the start of a time, so the complaint is about the time. 24:00 and a 60th second have the
    // right shape but are refused for their range, and zone suffixes are refused as leftover text.
    const Case cases[] = {
        {"", "no date"},
        {"2027-02-29", "no day 29"},  // a common year
        {"1900-02-29", "no day 29"},  // divisible by 100, not by 400
        {"2027-04-31", "no day 31"},
        {"2027-01-00", "no day 00"},
        {"2027-13-01", "month 13"},
        {"2027-00-10", "month 00"},
        {"0000-01-10", "year 0"},
        {"2027-1-10", "is not a date like"},
        {"27-01-10", "is not a date like"},
        {"2027/01/10", "is not a date like"},
        {"+2027-01-10", "is not a date like"},
        {"10.01.2027", "is not a date like"},
        {"2027-01-10x", "unexpected \"x\" after the date"},
        {"2027-01-10 ", "is not a time"},
        {"2027-01-10T8:30", "is not a time"},
        {"2027-01-10T08", "is not a time"},
        {"2027-01-10T08:30:", "not two digits"},
        {"2027-01-10T08:30Z", "unexpected \"Z\" after the time"},
        {"2027-01-10T08:30:15+01:00", "unexpected \"+01:00\""},
        {"2027-01-10T24:00", "not a time of day"},
        {"2027-01-10T12:60", "not a time of day"},
        {"2027-01-10T12:30:60", "not a time of day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTimeParse read = TimeUtility::Parse(c.text);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.value);
        EXPECT_NE(read.error.find(c.mentions), std::string::npos) << read.error;
    }
}

TEST(TimeUtilityParse, ADateReadsBackAsItsOwnText) {
    // The year 1 case needs its zeros back, so DateText has to pad the year to four digits. It is
    // also the lowest year accepted, since year 0 is refused above.
    for (const char* text : {"2027-01-10", "0001-01-01", "9999-12-31", "2028-02-29"}) {
        const DateTimeParse read = TimeUtility::Parse(text);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(TimeUtility::DateText(TimeUtility::DateOf(*read.value)), text);
    }
}

TEST(TimeUtilityDisplay, MinutesAndSecondsUnderAnHourHoursFromAnHourOn) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded, so 3599.99 stays 59:59 and does not turn into an hour. The
    // leading unit is unpadded and the others take two digits: 90061 = 25 * 3600 + 60 + 1 gives
    // 25:01:01. NaN compares false with every number, so a plain test for a negative span would
    // not catch it.
    const Case cases[] = {
        {0.0, "0:00"},
        {4.9, "0:04"},  // a countdown shows the whole seconds left
        {59.0, "0:59"},
        {60.0, "1:00"},
        {754.0, "12:34"},
        {3599.99, "59:59"},
        {3600.0, "1:00:00"},
        {3723.0, "1:02:03"},
        {86400.0, "24:00:00"},  // a day is 24 hours, not the 0th hour of the next
        {90061.0, "25:01:01"},
        {-3.0, "0:00"},  // a span run out
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeUtility::TimeSpanToDisplayString(duration<double>{c.seconds}), c.shown);
    }
}

TEST(TimeUtilityNow, ReadsTheEnginesWallClock) {
    engine::WallClock::SetForTests(testsupport::Noon(0));
    EXPECT_EQ(TimeUtility::DateOf(TimeUtility::Now()), year{2026} / March / 1);
    // Moving the override by a day must move the result too, which shows that Now() reads the
    // clock afresh on each call.
    engine::WallClock::SetForTests(testsupport::Noon(1));
    EXPECT_EQ(TimeUtility::DateOf(TimeUtility::Now()), year{2026} / March / 2);
    // An empty value lifts the override. It is static state, so leaving it set would freeze the
    // clock for whatever runs next in this process.
    engine::WallClock::SetForTests(std::nullopt);
    const auto drift = system_clock::now() - engine::WallClock::Now();
    EXPECT_LT(drift, hours{1}) << "given back, the clock is the system's";
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
