#include "platform/analytics/AnalyticsService.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/analytics/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"

namespace analytics {
namespace {

constexpr std::string_view kFileName = "analytics.jsonl";
// Large enough that a long headless session writes in a few big blocks rather than per event.
constexpr std::size_t kFileBufferBytes = 64 * 1024;

// The open file and the line being formatted. One instance for the process; its destructor
// closes the file at exit, which writes out what is still buffered.
class Sink {
  public:
    Sink() = default;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { CloseFile(); }

    std::mutex mutex;
    fmt::memory_buffer line;

    // The file for the current data folder, opened on first use; null when it cannot be
    // written (warned once per folder).
    std::FILE* File() {
        const std::uint64_t generation = engine::DataPath::Generation();
        if (openedGeneration && *openedGeneration == generation) {
            return file;
        }
        CloseFile();
        openedGeneration = generation;
        file = Open();
        return file;
    }

    void Write() {
        std::FILE* target = File();
        if (target == nullptr) {
            return;
        }
        line.push_back('\n');
        if (std::fwrite(line.data(), 1, line.size(), target) != line.size()) {
            Fail("write failed");
        }
    }

    void FlushFile() {
        if (file != nullptr && std::fflush(file) != 0) {
            Fail("flush failed");
        }
    }

    void CloseFile() {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }

    // Forgets the folder, so the next event opens the file again.
    void Forget() {
        CloseFile();
        openedGeneration.reset();
    }

  private:
    std::FILE* Open() {
        const std::filesystem::path folder = engine::DataPath::Get();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = folder / kFileName;
        std::FILE* opened = std::fopen(path.string().c_str(), "ab");
        if (opened == nullptr) {
            engine::Log::Warning("Analytics: cannot write '{}'; events are dropped", path.string());
            return nullptr;
        }
        std::setvbuf(opened, buffer.data(), _IOFBF, buffer.size());
        return opened;
    }

    void Fail(std::string_view what) {
        engine::Log::Warning("Analytics: {} on '{}'; events are dropped", what,
                             (engine::DataPath::Get() / kFileName).string());
        CloseFile();
    }

    std::FILE* file = nullptr;
    std::optional<std::uint64_t> openedGeneration;
    std::array<char, kFileBufferBytes> buffer{};
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

void AppendField(fmt::memory_buffer& out, std::string_view key, std::string_view text) {
    out.push_back(',');
    AppendJsonString(out, key);
    out.push_back(':');
    AppendJsonString(out, text);
}

void AppendNumberField(fmt::memory_buffer& out, std::string_view key, float value) {
    out.push_back(',');
    AppendJsonString(out, key);
    out.push_back(':');
    AppendJsonNumber(out, value);
}

void BeginEvent(fmt::memory_buffer& out, std::string_view kind) {
    out.clear();
    out.append(std::string_view("{\"kind\":"));
    AppendJsonString(out, kind);
}

void EndEvent(Sink& sink) {
    sink.line.push_back('}');
    sink.Write();
}

void WriteDesign(std::string_view id, const float* value) {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    BeginEvent(sink.line, "design");
    AppendField(sink.line, "id", id);
    if (value != nullptr) {
        AppendNumberField(sink.line, "value", *value);
    }
    EndEvent(sink);
}

void WriteProgression(ProgressionStatus status, std::string_view progression1,
                      const std::string_view* progression2) {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    BeginEvent(sink.line, "progression");
    AppendField(sink.line, "status", AnalyticsService::StatusName(status));
    AppendField(sink.line, "p1", progression1);
    if (progression2 != nullptr) {
        AppendField(sink.line, "p2", *progression2);
    }
    EndEvent(sink);
    sink.FlushFile();
}

}  // namespace

void AnalyticsService::DesignEvent(std::string_view id) {
    WriteDesign(id, nullptr);
}

void AnalyticsService::DesignEvent(std::string_view id, float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("Analytics: design event '{}' has no finite value; sent without", id);
        WriteDesign(id, nullptr);
        return;
    }
    WriteDesign(id, &value);
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string_view progression1) {
    WriteProgression(status, progression1, nullptr);
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                        std::string_view progression2) {
    WriteProgression(status, progression1, &progression2);
}

void AnalyticsService::ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
    if (!std::isfinite(amount)) {
        engine::Log::Warning("Analytics: resource event '{}' has no finite amount; sent as 0",
                             itemId);
        amount = 0.0F;
    }
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    BeginEvent(sink.line, "resource");
    AppendField(sink.line, "flow", FlowName(flow));
    AppendField(sink.line, "currency", currency);
    AppendNumberField(sink.line, "amount", amount);
    AppendField(sink.line, "itemType", itemType);
    AppendField(sink.line, "itemId", itemId);
    EndEvent(sink);
}

void AnalyticsService::Flush() {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    sink.FlushFile();
}

void AnalyticsService::Close() {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    sink.Forget();
}

std::filesystem::path AnalyticsService::FilePath() {
    return engine::DataPath::Get() / kFileName;
}

std::vector<std::string> AnalyticsService::ReadBack() {
    Flush();
    std::vector<std::string> lines;
    std::ifstream in(FilePath());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string_view AnalyticsService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

std::string_view AnalyticsService::FlowName(ResourceFlow flow) {
    return flow == ResourceFlow::Sink ? "Sink" : "Source";
}

}  // namespace analytics
