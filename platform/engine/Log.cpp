/*
 * Routes log lines either to a coloured stderr logger or into a shared in-memory capture. Write
 * drops the line when logging is disabled, otherwise stores it if a capture is active, and reaches
 * stderr only if none is. PlayerData ignores the enabled flag and reaches stderr even while
 * captured. LogCapture objects hold no lines themselves: they switch and read one mutex-guarded
 * state, so captures must not overlap, since starting or ending one clears the lines of the other.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Relaxed order is enough because the flag publishes no other data; a line racing with SetEnabled
// may go either way.
std::atomic<bool> enabled{true};

// The capture's storage outlives every LogCapture so a line written by a worker
// thread while a capture ends never touches freed memory.
struct CaptureState {
    std::mutex mutex;
    bool active = false;
    std::vector<LogLine> lines;
};

CaptureState& Capture() {
    static CaptureState state;
    return state;
}

spdlog::logger& Sink() {
    // Built once, on first use: spdlog registers loggers by name and throws if the name is already
    // taken.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("pelloran");
        made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators.
    return spdlog::level::info;
}

}  // namespace

void Log::SetEnabled(bool on) {
    enabled.store(on, std::memory_order_relaxed);
}

bool Log::IsEnabled() {
    return enabled.load(std::memory_order_relaxed);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!IsEnabled()) {
        return;
    }
    {
        CaptureState& capture = Capture();
        std::scoped_lock lock(capture.mutex);
        if (capture.active) {
            capture.lines.push_back({level, std::string(message)});
            return;
        }
    }
    // Passing the message as an argument keeps braces in it from being parsed as a format string.
    // The capture lock is already released here.
    Sink().log(ToSpdlog(level), "{}", message);
}

void Log::PlayerData(LogLevel level, std::string_view message) {
    {
        CaptureState& capture = Capture();
        std::scoped_lock lock(capture.mutex);
        if (capture.active) {
            capture.lines.push_back({level, std::string(message)});
        }
    }
    Sink().log(ToSpdlog(level), "{}", message);
}

LogCapture::LogCapture() {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    capture.active = true;
    capture.lines.clear();
}

LogCapture::~LogCapture() {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    capture.active = false;
    capture.lines.clear();
}

std::vector<LogLine> LogCapture::Lines() const {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    // The copy is made before the lock is released, so the caller's lines are a snapshot.
    return capture.lines;
}

std::size_t LogCapture::Count(std::string_view fragment, LogLevel level) const {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    std::size_t count = 0;
    for (const LogLine& line : capture.lines) {
        // Counts lines, not occurrences: "aa" searched for "a" adds one.
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    for (const LogLine& line : capture.lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    CaptureState& capture = Capture();
    std::scoped_lock lock(capture.mutex);
    capture.lines.clear();
}

}  // namespace engine
