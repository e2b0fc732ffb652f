#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrow::Framework::Utility {

// A date and time of day on the player's own calendar, to the second, with no zone: what the
// player's clock shows, which is what a day ("today's best", today's tower) is counted in.
using LocalDateTime = std::chrono::local_seconds;

// Text read as a date-time, or why it was not.
struct DateTimeParse {
    std::optional<LocalDateTime> value;
    std::string error;  // empty when the text was read
    // Whether the text gave a time of day after the date (a bare date is its midnight).
    bool hasTime = false;

    explicit operator bool() const { return value.has_value(); }
};

// Dates and times as the game shows and reads them.
class TimeUtility {
  public:
    TimeUtility() = delete;

    // Not read by anything; kept for the designers' settings that name it.
    static constexpr bool UnbiasedTimeEnabled = true;

    // The local date-time of the engine's wall clock (which tests stand still).
    static LocalDateTime Now();
    static LocalDateTime ToLocal(std::chrono::system_clock::time_point instant);

    // ISO dates and date-times: "2027-01-10", "2027-01-10T08:30", "2027-01-10 08:30:15".
    // Anything else is refused with the reason: a month or day that does not exist (Feb 29 of
    // a common year included), an hour past 23, text after the date-time, a missing field.
    static DateTimeParse Parse(std::string_view text);

    // "m:ss" under an hour, "h:mm:ss" from an hour on (whole hours, not the hour of the day:
    // a countdown of 25 hours shows 25, not 1). A span run out (negative) shows 0:00.
    static std::string TimeSpanToDisplayString(std::chrono::duration<double> time);

    // "2027-01-10": the date as Parse reads it.
    static std::string DateText(std::chrono::year_month_day date);
    static std::chrono::year_month_day DateOf(LocalDateTime dateTime);
};

}  // namespace Kestrow::Framework::Utility
