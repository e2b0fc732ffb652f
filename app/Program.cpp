#include "app/Program.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <system_error>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/engine/DataPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Prefs.h"
#include "platform/savefile/DumpStores.h"

namespace Kestrow::Pelloran::App {
namespace {

// Headless frames run on a simulated display of this rate, as fast as the machine allows,
// so a run is the same whatever the machine.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
constexpr int kFailure = 1;

// The organisation and application names that place the per-user data folder
// (~/.local/share/Kestrow/Pelloran/ on Linux).
constexpr const char* kOrganisation = "Kestrow";
constexpr const char* kApplication = "Pelloran";

std::atomic<bool> stopRequested{false};

extern "C" void RequestStop(int /*signal*/) {
    stopRequested.store(true);
}

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pelloran: %s\n", text.c_str());
}

std::optional<std::filesystem::path> UserDataFolder() {
    char* path = SDL_GetPrefPath(kOrganisation, kApplication);
    if (path == nullptr) {
        PrintError(std::string("cannot find the user's data folder (") + SDL_GetError() +
                   "); pass --data-dir DIR");
        return std::nullopt;
    }
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

// The data folder the game may write to; created when missing.
bool PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        PrintError("cannot use the data folder '" + folder.string() + "': " + error.message());
        return false;
    }
    engine::DataPath::Set(folder);
    return true;
}

// Seconds as the summary prints them: the clock's sum of 1/60 steps carries float noise in
// the last digits that says nothing.
double RoundedToMicroseconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

int DumpSaves() {
    const std::string text =
        savefile::DumpStores().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    return 0;
}

// Runs frames until `frames` have run (0: until a stop signal), then prints the run's
// summary as one JSON line.
int RunHeadless(int frames) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    const auto wallStart = std::chrono::steady_clock::now();
    long long ran = 0;
    double gameTime = 0.0;
    {
        engine::Engine engine(std::move(clock));
        while ((frames == 0 || ran < frames) && !stopRequested.load()) {
            manual.Advance(kHeadlessFrameSeconds);
            engine.Tick();
            ++ran;
        }
        gameTime = engine.time().time;
    }
    engine::Prefs::Save();

    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    const nlohmann::json summary = {{"frames", ran},
                                    {"gameSeconds", RoundedToMicroseconds(gameTime)},
                                    {"wallSeconds", RoundedToMicroseconds(wall.count())}};
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

}  // namespace

int RunProgram(const Options& options) {
    if (!options.headless && !options.dumpSaves) {
        PrintError(
            "this build has no window yet; run it with --headless [--frames N], or --dump-saves "
            "to see the saved state");
        return CommandLine::kUsageError;
    }
    std::optional<std::filesystem::path> folder = options.dataDir;
    if (!folder) {
        folder = UserDataFolder();
        if (!folder) {
            return kFailure;
        }
    }

    if (options.dumpSaves) {
        // Reading never creates the folder or a store in it.
        engine::DataPath::Set(*folder);
        return DumpSaves();
    }
    if (!PrepareDataFolder(*folder)) {
        return CommandLine::kUsageError;
    }
    return RunHeadless(options.frames);
}

}  // namespace Kestrow::Pelloran::App
