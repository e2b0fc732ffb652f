#include "platform/analytics/AnalyticsService.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/analytics/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"

namespace analytics {
namespace {

constexpr int kNoFile = -1;
// Owner read-write, everyone else read: the file is the player's, any tool may read it.
constexpr mode_t kFileMode = 0644;

std::atomic<std::uint64_t> fileLimit{AnalyticsService::kFileLimitBytes};

// The open file and the line being formatted. One instance for the process; nothing is
// buffered in it between events, so there is nothing to lose at exit or at a kill.
class Sink {
  public:
    Sink() = default;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { CloseFile(); }

    // Guards the line, the file and the generation. The Sink's methods do not lock it themselves;
    // the caller holds it from the first byte of an event to the last.
    std::mutex mutex;
    fmt::memory_buffer line;

    void Write() {
        if (File() == kNoFile) {
            return;
        }
        line.push_back('\n');
        if (!RotateIfFull(line.size())) {
            return;
        }
        WriteAll(std::string_view(line.data(), line.size()));
    }

    void SyncFile() {
        if (file != kNoFile && ::fdatasync(file) != 0) {
            Fail("sync failed");
        }
    }

    // Forgets the folder, so the next event opens the file again.
    void Forget() {
        CloseFile();
        // Clearing the generation makes the next File call open again even in the same folder,
        // which also gives a failed file another try.
        openedGeneration.reset();
    }

  private:
    // The file for the current data folder, opened on first use; kNoFile when it cannot be
    // written (warned once per folder).
    int File() {
        const std::uint64_t generation = engine::DataPath::Generation();
        if (openedGeneration && *openedGeneration == generation) {
            return file;
        }
        CloseFile();
        openedGeneration = generation;
        file = Open();
        return file;
    }

    int Open() {
        const std::filesystem::path folder = engine::DataPath::Get();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = folder / AnalyticsService::kFileName;
        // O_APPEND makes every write land whole at the end, whoever else appends; reading is
        // only for the check of the last byte.
        const int opened = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
        if (opened == kNoFile) {
            engine::Log::Warning("Analytics: cannot write '{}'; events are dropped", path.string());
            return kNoFile;
        }
        EndTornLine(opened);
        return opened;
    }

    // A power cut or a full disk can leave the last line unfinished; the next event starts a
    // line of its own instead of running on from the fragment.
    static void EndTornLine(int opened) {
        struct stat status {};
        if (::fstat(opened, &status) != 0 || status.st_size == 0) {
            return;
        }
        char last = '\n';
        if (::pread(opened, &last, 1, status.st_size - 1) == 1 && last != '\n') {
            static_cast<void>(::write(opened, "\n", 1));
        }
    }

    // Moves a file that `incoming` more bytes would take past the limit aside. False when
    // that failed and the file is closed.
    bool RotateIfFull(std::size_t incoming) {
        struct stat status {};
        if (::fstat(file, &status) != 0) {
            Fail("stat failed");
            return false;
        }
        const auto size = static_cast<std::uint64_t>(status.st_size);
        if (size == 0 || size + incoming <= fileLimit.load()) {
            return true;
        }
        const std::filesystem::path folder = engine::DataPath::Get();
        const std::filesystem::path path = folder / AnalyticsService::kFileName;
        // Another game process may have rotated first: then the name already holds a fresh
        // file, and renaming it would throw away the lines just moved aside.
        struct stat named {};
        const bool stillOurs = ::stat(path.c_str(), &named) == 0 && named.st_ino == status.st_ino &&
                               named.st_dev == status.st_dev;
        if (stillOurs &&
            ::rename(path.c_str(), (folder / AnalyticsService::kPreviousFileName).c_str()) != 0) {
            Fail("rotating failed");
            return false;
        }
        CloseFile();
        file = Open();
        return file != kNoFile;
    }

    void WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(file, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                Fail("write failed");
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void CloseFile() {
        if (file != kNoFile) {
            ::close(file);
            file = kNoFile;
        }
    }

    void Fail(std::string_view what) {
        const int cause = errno;
        engine::Log::Warning("Analytics: {} on '{}' ({}); events are dropped", what,
                             AnalyticsService::FilePath().string(),
                             std::generic_category().message(cause));
        CloseFile();
    }

    int file = kNoFile;
    std::optional<std::uint64_t> openedGeneration;
};

Sink& TheSink() {
    // Built on first use, and the language makes that first call safe from several threads at
    // once.
    static Sink sink;
    return sink;
}

void AppendField(fmt::memory_buffer& out, std::string_view key, std::string_view text) {
    // The comma can go in front without a check because BeginEvent has already written the "kind"
    // field.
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
    // clear keeps the buffer's capacity, so later events reuse the memory.
    out.clear();
    out.append(std::string_view("{\"kind\":"));
    AppendJsonString(out, kind);
}

void EndEvent(Sink& sink) {
    sink.line.push_back('}');
    sink.Write();
}

// A null value leaves the field out, which keeps "no value" distinct from a value of 0.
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
}

}  // namespace

void AnalyticsService::DesignEvent(std::string_view id) {
    WriteDesign(id, nullptr);
}

void AnalyticsService::DesignEvent(std::string_view id, float value) {
    // JSON has no notation for NaN or infinity; writing one would make the whole line unreadable
    // to a parser.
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
    sink.SyncFile();
}

void AnalyticsService::Close() {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.mutex);
    sink.Forget();
}

void AnalyticsService::SetFileLimit(std::uint64_t bytes) {
    fileLimit.store(bytes);
}

std::filesystem::path AnalyticsService::FilePath() {
    return engine::DataPath::Get() / kFileName;
}

std::filesystem::path AnalyticsService::PreviousFilePath() {
    return engine::DataPath::Get() / kPreviousFileName;
}

std::vector<std::string> AnalyticsService::ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // getline stops at the end of the file too: an unfinished last line is a fragment.
        if (in.eof()) {
            break;
        }
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.is_object()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<std::string> AnalyticsService::ReadBack() {
    return ReadLines(FilePath());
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
    // Reached only by a value cast from outside the three enumerators.
    return "Start";
}

std::string_view AnalyticsService::FlowName(ResourceFlow flow) {
    return flow == ResourceFlow::Sink ? "Sink" : "Source";
}

}  // namespace analytics
