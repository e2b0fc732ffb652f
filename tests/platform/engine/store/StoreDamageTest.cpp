#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "platform/engine/store/StoreHealth.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/Stores.h"
#include "tests/platform/engine/store/StandardErrorCapture.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedDataFolder;
using testsupport::StandardErrorCapture;
using testsupport::WriteBytes;

// Entries of the last completed run, enough to fill several pages of the file; and
// the writes made after it, which a killed session leaves in the log only.
constexpr int kRunEntries = 300;
constexpr int kLaterEntries = 5;
constexpr std::size_t kValueBytes = 100;
constexpr std::size_t kPageSize = 4096;
// The exit status of a child whose checks failed.
constexpr int kChildFailed = 3;

std::string ValueOf(const std::string& key) {
    std::string value = key + ":";
    while (value.size() < kValueBytes) {
        value += key;
    }
    return value.substr(0, kValueBytes);
}

std::string RunKey(int i) {
    return fmt::format("run{:03}", i);
}

std::string LaterKey(int i) {
    return fmt::format("later{}", i);
}

// Both stores, seen the same way through their facades.
struct StoreKind {
    const char* name;
    const char* label;
    const char* table;
    std::function<fs::path(const ScopedDataFolder&)> file;
    std::function<void(const std::string&, const std::string&)> write;
    std::function<std::optional<std::string>(const std::string&)> read;
    std::function<void()> close;
};

const StoreKind kStores[] = {
    {"prefs", "Preference store", "prefs",
     [](const ScopedDataFolder& d) { return d.Path() / "prefs.db"; },
     [](const std::string& key, const std::string& value) { Prefs::SetString(key, value); },
     [](const std::string& key) -> std::optional<std::string> {
         if (!Prefs::HasKey(key)) {
             return std::nullopt;
         }
         return Prefs::GetString(key);
     },
     [] { Prefs::ResetForTests(); }},
    {"save", "Save file", "entries",
     [](const ScopedDataFolder& d) { return d.Path() / "save" / "save.db"; },
     [](const std::string& key, const std::string& value) { savefile::SaveFile::Save(key, value); },
     [](const std::string& key) { return savefile::SaveFile::Load<std::string>(key); },
     [] { savefile::SaveFile::ResetForTests(); }},
};

int WaitFor(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A session in a child process that completes a run (whose end folds the log into the file
// and takes the first backup), then does `afterTheRun` and stops without an exit path of its
// own.
void LeaveASession(const StoreKind& store, const std::function<void()>& afterTheRun) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LogCapture quiet;
        savefile::Stores::SetClockForTests(nullptr);
        for (int i = 0; i < kRunEntries; ++i) {
            store.write(RunKey(i), ValueOf(RunKey(i)));
        }
        savefile::Stores::RunEnded();
        afterTheRun();
        _exit(0);
    }
    ASSERT_EQ(WaitFor(child), 0);
}

// The session goes on writing until it is killed: the later writes are in the log alone,
// and the log's index (-shm) stays behind, as a killed session leaves it.
void LeaveAKilledSession(const StoreKind& store) {
    LeaveASession(store, [&store] {
        for (int i = 0; i < kLaterEntries; ++i) {
            store.write(LaterKey(i), ValueOf(LaterKey(i)));
        }
    });
}

// The same run completed and the game closed as it does at exit.
void LeaveACleanExit(const StoreKind& store) {
    LeaveASession(store, [] { savefile::Stores::Close(); });
}

void FlipByte(std::string& bytes, std::size_t at) {
    bytes[at] = static_cast<char>(~static_cast<unsigned char>(bytes[at]));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Damage kDamages[] = {
    {"cut to nothing", [](const fs::path& f) { fs::resize_file(f, 0); }},
    {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"one byte short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
    // In the log: inside the first change, which others follow. In the file: the
    // page-type bytes of two pages in the middle, which no later write touched.
    {"bytes flipped",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         const bool log = f.string().ends_with("-wal");
         ASSERT_GT(bytes.size(), 4 * kPageSize) << f;
         const std::size_t middlePage = bytes.size() / kPageSize / 2;
         for (std::size_t at : log ? std::vector<std::size_t>{100, 101, 102}
                                   : std::vector<std::size_t>{middlePage * kPageSize,
                                                              (middlePage + 1) * kPageSize}) {
             FlipByte(bytes, at);
         }
         WriteBytes(f, bytes);
     }},
    {"garbage",
     [](const fs::path& f) {
         std::mt19937 random(7);
         std::string bytes(fs::file_size(f), '\0');
         for (char& c : bytes) {
             c = static_cast<char>(random());
         }
         WriteBytes(f, bytes);
     }},
    {"a folder in its place",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f / "inside");
     }},
};

std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.stem().string() + ".damaged-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class StoreDamage : public ::testing::TestWithParam<std::tuple<int, bool, int>> {
  protected:
    const StoreKind& Store() const { return kStores[std::get<0>(GetParam())]; }
    bool InTheLog() const { return std::get<1>(GetParam()); }
    const Damage& Kind() const { return kDamages[std::get<2>(GetParam())]; }
};

// Whatever happens to the file or its log, the store opens, the last completed run is
// all there (from the file or its backup), what was found is kept aside as it was,
// and the player is told in exactly one line.
TEST_P(StoreDamage, LosesNothingOfTheLastRunKeepsTheDamageAsideAndSaysSoOnce) {
    ScopedDataFolder data;
    const StoreKind& store = Store();
    LeaveAKilledSession(store);
    const fs::path file = store.file(data);
    const fs::path target = InTheLog() ? fs::path(file.string() + "-wal") : file;
    ASSERT_GT(fs::file_size(target), 0u) << "a killed session leaves entries there";
    Kind().make(target);
    const bool folder = fs::is_directory(target);
    const std::string damaged = folder ? "" : ReadBytes(target);

    LogCapture gameLog;  // only the player's lines reach standard error
    {
        StandardErrorCapture stderrLines;
        for (int i = 0; i < kRunEntries; ++i) {
            ASSERT_EQ(store.read(RunKey(i)), ValueOf(RunKey(i))) << RunKey(i);
        }
        for (int i = 0; i < kLaterEntries; ++i) {
            const std::optional<std::string> later = store.read(LaterKey(i));
            EXPECT_TRUE(!later || *later == ValueOf(LaterKey(i))) << "a torn value";
        }
        EXPECT_EQ(stderrLines.LineCount(), 1u) << stderrLines.Text();
        EXPECT_NE(stderrLines.Text().find(store.label), std::string::npos) << stderrLines.Text();
        EXPECT_NE(stderrLines.Text().find(file.string()), std::string::npos) << stderrLines.Text();
    }
    const std::vector<StoreNotice> notices = StoreHealth::Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].store, store.label);
    EXPECT_NE(notices[0].problem, StoreProblem::NotSaving);

    // Kept aside as found: the file, or the copy of the file with its log.
    const std::vector<fs::path> aside = AsideFiles(file);
    const auto keptAsFound = [&](const fs::path& candidate) {
        const bool isLog = candidate.string().ends_with("-wal");
        if (isLog != InTheLog()) {
            return false;
        }
        return folder ? fs::is_directory(candidate)
                      : fs::is_regular_file(candidate) && ReadBytes(candidate) == damaged;
    };
    EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), keptAsFound))
        << aside.size() << " files aside";

    store.write("fresh", "works");
    store.close();
    StandardErrorCapture afterwards;
    EXPECT_EQ(store.read("fresh"), "works") << "the store works on disk again";
    EXPECT_EQ(store.read(RunKey(kRunEntries - 1)), ValueOf(RunKey(kRunEntries - 1)));
    EXPECT_EQ(afterwards.LineCount(), 0u) << "found once: " << afterwards.Text();
}

INSTANTIATE_TEST_SUITE_P(
    BothStores, StoreDamage,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kStores))), ::testing::Bool(),
                       ::testing::Range(0, static_cast<int>(std::size(kDamages)))),
    [](const ::testing::TestParamInfo<StoreDamage::ParamType>& param) {
        std::string name = std::string(kStores[std::get<0>(param.param)].name) +
                           (std::get<1>(param.param) ? "_log_" : "_file_") +
                           kDamages[std::get<2>(param.param)].name;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

class StoreDamageBothStores : public ::testing::TestWithParam<int> {
  protected:
    const StoreKind& Store() const { return kStores[GetParam()]; }
};

TEST_P(StoreDamageBothStores, AMissingFileComesBackFromItsBackup) {
    ScopedDataFolder data;
    const StoreKind& store = Store();
    LeaveACleanExit(store);
    const fs::path file = store.file(data);
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "exit folds and removes the log";
    fs::remove(file);
    LogCapture gameLog;
    StandardErrorCapture stderrLines;
    EXPECT_EQ(store.read(RunKey(0)), ValueOf(RunKey(0)));
    EXPECT_EQ(stderrLines.LineCount(), 1u) << stderrLines.Text();
    EXPECT_NE(stderrLines.Text().find("restored"), std::string::npos) << stderrLines.Text();
    EXPECT_TRUE(StoreHealth::Has(StoreProblem::RestoredFromBackup));
}

TEST_P(StoreDamageBothStores, WithTheBackupDamagedTooAFreshStoreStartsAndTheLossIsTold) {
    ScopedDataFolder data;
    const StoreKind& store = Store();
    LeaveACleanExit(store);
    const fs::path file = store.file(data);
    WriteBytes(file, std::string(kPageSize, 'x'));
    WriteBytes(file.string() + ".bak", std::string(kPageSize, 'y'));
    LogCapture gameLog;
    StandardErrorCapture stderrLines;
    EXPECT_EQ(store.read(RunKey(0)), std::nullopt);
    store.write("fresh", "works");
    EXPECT_EQ(store.read("fresh"), "works");
    EXPECT_EQ(stderrLines.LineCount(), 1u) << stderrLines.Text();
    EXPECT_NE(stderrLines.Text().find("backup"), std::string::npos) << stderrLines.Text();
    ASSERT_EQ(StoreHealth::Notices().size(), 1u);
    EXPECT_EQ(StoreHealth::Notices()[0].problem, StoreProblem::StartedAfresh);
    EXPECT_EQ(AsideFiles(file).size(), 1u);
}

// The writes of a session that cannot save: it plays on from what it read, the files
// stay as they were, and the player hears once per store that nothing is kept.
struct Crippled {
    const char* name;
    std::function<void(const ScopedDataFolder&)> before;  // in the test, before the child
    std::function<void()> inChild;                        // in the child, before it plays
    std::function<void(const ScopedDataFolder&)> after;   // in the test, after the child
};

void ChangeModes(const fs::path& root, mode_t folders, mode_t files) {
    chmod(root.c_str(), folders);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        chmod(entry.path().c_str(), entry.is_directory() ? folders : files);
    }
}

// The account with no rights of its own: as root, permissions would stop nothing.
constexpr uid_t kNobody = 65534;
// Small enough that the session's writes soon pass it, large enough for the files
// as the completed run left them and for SQLite's index.
constexpr rlim_t kFileSizeLimit = 96 * 1024;

const Crippled kCrippled[] = {
    {"a read-only data folder",
     [](const ScopedDataFolder& data) { ChangeModes(data.Path(), 0555, 0444); },
     [] {
         if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
             _exit(kChildFailed);
         }
     },
     [](const ScopedDataFolder& data) { ChangeModes(data.Path(), 0755, 0644); }},
    {"a full disk", [](const ScopedDataFolder&) {},
     [] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{kFileSizeLimit, kFileSizeLimit};
         if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
             _exit(kChildFailed);
         }
     },
     [](const ScopedDataFolder&) {}},
};

class StoresThatCannotSave : public ::testing::TestWithParam<int> {
  protected:
    const Crippled& Kind() const { return kCrippled[GetParam()]; }
};

std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(StoresThatCannotSave, PlayOnFromWhatTheyReadKeepTheFilesAndSaySoOncePerStore) {
    ScopedDataFolder data;
    LeaveACleanExit(kStores[0]);
    LeaveACleanExit(kStores[1]);
    const std::vector<std::string> filesBefore = FilesUnder(data.Path());
    Kind().before(data);
    const fs::path lines = fs::temp_directory_path() / fmt::format("pelloran-lines-{}", getpid());
    WriteBytes(lines, "");
    chmod(lines.c_str(), 0666);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LogCapture gameLog;
        FILE* out = std::freopen(lines.c_str(), "w", stderr);
        Kind().inChild();
        bool ok = out != nullptr;
        for (const StoreKind& store : kStores) {
            ok = ok && store.read(RunKey(0)) == ValueOf(RunKey(0));
            for (int i = 0; i < 4 * kRunEntries; ++i) {
                store.write(fmt::format("session{}", i), std::string(kValueBytes, 's'));
            }
            savefile::Stores::RunEnded();
            ok = ok && store.read("session0") == std::string(kValueBytes, 's');
        }
        savefile::Stores::Close();
        ok = ok && StoreHealth::Has(StoreProblem::NotSaving);
        _exit(ok ? 0 : kChildFailed);
    }
    EXPECT_EQ(WaitFor(child), 0) << "the session read its stores and played on";
    Kind().after(data);
    if (GetParam() == 0) {
        EXPECT_EQ(FilesUnder(data.Path()), filesBefore) << "a read-only folder is left as it was";
    }

    const std::string told = ReadBytes(lines);
    fs::remove(lines);
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
    EXPECT_NE(told.find("Preference store"), std::string::npos) << told;
    EXPECT_NE(told.find("Save file"), std::string::npos) << told;

    // A backup that failed half-way left the one before it whole.
    for (const StoreKind& store : kStores) {
        auto backup = SqliteDatabase::OpenSnapshot(store.file(data).string() + ".bak");
        ASSERT_TRUE(backup.Ok());
        auto runEntries = backup.Value()->QueryInt(
            fmt::format("SELECT count(*) FROM {} WHERE key LIKE 'run%'", store.table));
        ASSERT_TRUE(runEntries.Ok()) << runEntries.Error().message;
        EXPECT_EQ(runEntries.Value(), kRunEntries) << store.name;
    }

    LogCapture gameLog;
    StandardErrorCapture stderrLines;
    for (const StoreKind& store : kStores) {
        EXPECT_EQ(store.read(RunKey(kRunEntries - 1)), ValueOf(RunKey(kRunEntries - 1)));
    }
    EXPECT_EQ(stderrLines.LineCount(), 0u) << "nothing is damaged: " << stderrLines.Text();
    for (const std::string& name : FilesUnder(data.Path())) {
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, StoreDamageBothStores,
                         ::testing::Range(0, static_cast<int>(std::size(kStores))),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(kStores[param.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(Both, StoresThatCannotSave,
                         ::testing::Range(0, static_cast<int>(std::size(kCrippled))),
                         [](const ::testing::TestParamInfo<int>& param) {
                             std::string name = kCrippled[param.param].name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace engine
