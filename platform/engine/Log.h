#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: plain text lines at three levels, written through spdlog to
// standard error. One switch turns the whole game log off, as release builds do at
// start. Safe to call from any thread (the stat save writes from a worker).
//
// Lines about the player's saved data (a store found damaged, restored, or unable to
// save) go through PlayerData instead: the player must hear of them in every build, so
// they reach standard error even with the log off, and a capture records them without
// holding them back.
class Log {
  public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Formatting variants (at least one argument); nothing is formatted while the log is off.
    template <typename First, typename... Rest>
    static void Info(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        WriteFormatted(LogLevel::Info, format, std::forward<First>(first),
                       std::forward<Rest>(rest)...);
    }
    template <typename First, typename... Rest>
    static void Warning(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        WriteFormatted(LogLevel::Warning, format, std::forward<First>(first),
                       std::forward<Rest>(rest)...);
    }
    template <typename First, typename... Rest>
    static void Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        WriteFormatted(LogLevel::Error, format, std::forward<First>(first),
                       std::forward<Rest>(rest)...);
    }

    static void PlayerData(LogLevel level, std::string_view message);
    template <typename First, typename... Rest>
    static void PlayerData(LogLevel level, fmt::format_string<First, Rest...> format, First&& first,
                           Rest&&... rest) {
        PlayerData(level,
                   fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Write(LogLevel level, std::string_view message);

  private:
    template <typename... Args>
    static void WriteFormatted(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (IsEnabled()) {
            Write(level, fmt::format(format, std::forward<Args>(args)...));
        }
    }
};

// Collects every line written while it is alive (and keeps them off standard error),
// so tests can assert on what the game logged. Captures do not nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Lines at `level` whose text contains `fragment`.
    std::size_t Count(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();
};

}  // namespace engine
