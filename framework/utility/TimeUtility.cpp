/*
 * Converts clock instants and typed text into local date-times without a zone, and turns dates and
 * countdowns back into text. Parsing moves one Reader over the text from left to right: each field
 * is read only if the one before it succeeded, and numbers are range-checked before they enter the
 * result. A refusal carries a message and no value, while a success carries a value and an empty
 * message. Nothing is kept between calls.
 */
#include "framework/utility/TimeUtility.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "platform/engine/time/WallClock.h"

namespace Kestrow::Framework::Utility {
namespace {

using namespace std::chrono;

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerHour = kSecondsPerMinute * kMinutesPerHour;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
// A leap second is not a time the game can be asked to wait for.
constexpr int kLastSecond = 59;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kLastMonth = 12;
constexpr int kTmFirstYear = 1900;
// Far past any countdown the game shows; keeps the count of seconds within a whole number.
constexpr double kLongestSpan = 1e15;

// Reads the text as it is taken apart field by field; each field is a fixed number of digits,
// so "2027-1-10" and "+2027-01-10" are refused rather than guessed at.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Consumes all the digits or none: a failure leaves at_ where the field began, so Rest() can
    // quote that field in the message. The subtraction cannot wrap because at_ never passes the
    // size.
    std::optional<int> Digits(std::size_t count) {
        if (text_.size() - at_ < count) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[at_ + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        at_ += count;
        return value;
    }

    // A mismatch consumes nothing, so alternatives can be tried in turn.
    bool Take(char expected) {
        if (at_ < text_.size() && text_[at_] == expected) {
            ++at_;
            return true;
        }
        return false;
    }

    bool AtEnd() const { return at_ == text_.size(); }
    std::string_view Rest() const { return text_.substr(at_); }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

DateTimeParse Refuse(std::string error) {
    DateTimeParse result;
    result.error = std::move(error);
    return result;
}

}  // namespace

LocalDateTime TimeUtility::Now() {
    return ToLocal(engine::WallClock::Now());
}

LocalDateTime TimeUtility::ToLocal(system_clock::time_point instant) {
    const std::time_t seconds = system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tm structure counts years from 1900 and months from zero, so 127 and 0 become January
    // 2027.
    const year_month_day date{year{local.tm_year + kTmFirstYear},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} +
           std::chrono::seconds{local.tm_sec};
}

DateTimeParse TimeUtility::Parse(std::string_view text) {
    constexpr std::string_view kShape = "a date like 2027-01-10, or 2027-01-10T08:30[:15]";
    if (text.empty()) {
        return Refuse(fmt::format("no date given: expected {}", kShape));
    }
    Reader reader(text);
    // An empty field stops the chain, so a set d proves that y and m are set too, and the one test
    // below covers all three.
    const std::optional<int> y = reader.Digits(4);
    const bool dashOne = y && reader.Take('-');
    const std::optional<int> m = dashOne ? reader.Digits(2) : std::nullopt;
    const bool dashTwo = m && reader.Take('-');
    const std::optional<int> d = dashTwo ? reader.Digits(2) : std::nullopt;
    if (!d) {
        return Refuse(fmt::format("\"{}\" is not {}", text, kShape));
    }
    // Four digits cannot exceed 9999, so what this refuses is year 0000.
    if (*y < kFirstYear || *y > kLastYear) {
        return Refuse(fmt::format("year {} is outside {} to {}", *y, kFirstYear, kLastYear));
    }
    if (*m < 1 || *m > kLastMonth) {
        return Refuse(fmt::format("month {:02} does not exist (01 to 12)", *m));
    }
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    // The month has to be checked before this, since the last day of a month 13 is unspecified.
    // 2027-02-29 stops here, with 28 given as the last day.
    if (!date.ok()) {
        const unsigned last = static_cast<unsigned>(
            year_month_day_last{year{*y}, month_day_last{month{static_cast<unsigned>(*m)}}}.day());
        return Refuse(
            fmt::format("{:04}-{:02} has no day {:02} (its last is {})", *y, *m, *d, last));
    }
    DateTimeParse result;
    result.value = local_days{date};
    if (reader.AtEnd()) {
        return result;
    }
    if (!reader.Take('T') && !reader.Take(' ')) {
        return Refuse(fmt::format("unexpected \"{}\" after the date", reader.Rest()));
    }
    const std::optional<int> hh = reader.Digits(2);
    const bool colon = hh && reader.Take(':');
    const std::optional<int> mm = colon ? reader.Digits(2) : std::nullopt;
    if (!mm) {
        return Refuse(fmt::format("\"{}\" after the date is not a time like 08:30", reader.Rest()));
    }
    // Seconds may be left out: 08:30 means 08:30:00.
    std::optional<int> ss = 0;
    if (reader.Take(':')) {
        ss = reader.Digits(2);
        if (!ss) {
            return Refuse(fmt::format("\"{}\" after the minutes is not two digits", reader.Rest()));
        }
    }
    if (!reader.AtEnd()) {
        return Refuse(fmt::format("unexpected \"{}\" after the time", reader.Rest()));
    }
    // Digits yields no negative numbers, so upper bounds are enough.
    if (*hh > kLastHour || *mm > kLastMinute || *ss > kLastSecond) {
        return Refuse(fmt::format("{:02}:{:02}:{:02} is not a time of day", *hh, *mm, *ss));
    }
    // The value held so far is midnight; 08:30:15 adds 30615 seconds to it.
    result.value = *result.value + hours{*hh} + minutes{*mm} + std::chrono::seconds{*ss};
    result.hasTime = true;
    return result;
}

std::string TimeUtility::TimeSpanToDisplayString(duration<double> time) {
    // Whole seconds, as a countdown shows them: 4.9 s left still reads 0:04.
    const double left =
        std::isnan(time.count()) ? 0.0 : std::clamp(time.count(), 0.0, kLongestSpan);
    // NaN has been replaced and the range clamped by now, so the cast to a whole number is
    // defined.
    const auto total = static_cast<long long>(std::floor(left));
    const long long h = total / kSecondsPerHour;
    // For 3725 seconds there are 62 whole minutes, of which 2 lie beyond the hour, giving 1:02:05.
    const long long m = total / kSecondsPerMinute % kMinutesPerHour;
    const long long s = total % kSecondsPerMinute;
    if (h == 0) {
        return fmt::format("{}:{:02}", m, s);
    }
    return fmt::format("{}:{:02}:{:02}", h, m, s);
}

std::string TimeUtility::DateText(year_month_day date) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

year_month_day TimeUtility::DateOf(LocalDateTime dateTime) {
    // Rounds towards the past, not towards zero: 23:00 on 1969-12-31 is -3600 seconds, which
    // truncation would place on 1970-01-01.
    return year_month_day{floor<days>(dateTime)};
}

}  // namespace Kestrow::Framework::Utility
