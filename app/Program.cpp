#include "app/Program.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/GameFolders.h"
#include "app/GameSession.h"
#include "app/IconPainter.h"
#include "app/RunDriver.h"
#include "app/WindowedGame.h"
#include "game/gameplay/DailyTower.h"
#include "game/level/LevelingManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/Audio.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/store/DataFolderLock.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/savefile/DumpStores.h"
#include "platform/services/Application.h"
#include "platform/services/ExternalLinks.h"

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

// The data folder the game may write to, created when missing and held for this copy of the
// game alone until it exits; none, with the reason printed, when that cannot be.
std::optional<engine::DataFolderLock> PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        PrintError("cannot use the data folder '" + folder.string() + "': " + error.message());
        return std::nullopt;
    }
    engine::DataFolderLock::Result locked = engine::DataFolderLock::Acquire(folder);
    if (locked.outcome == engine::DataFolderLock::Outcome::InUse) {
        PrintError(locked.error + "; close it first, or pass another --data-dir DIR");
        return std::nullopt;
    }
    if (!locked.lock) {
        PrintError(locked.error);
        return std::nullopt;
    }
    engine::DataPath::Set(folder);
    return std::move(locked.lock);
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

std::uint64_t ChooseSeed(const Options& options) {
    if (options.seed) {
        return *options.seed;
    }
    // A daily session is the same on every machine from its first draw (the bot's too), not
    // only from the tower's.
    if (options.daily) {
        return Gameplay::DailyTower::SeedFor(*options.daily);
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32U) | device();
}

// Plays the game scene until `frames` frames or `runs` runs are done (0: no limit; a stop
// signal ends it too), then prints the session's summary as one JSON line. The clock is
// simulated, so a seed gives the same run on any machine, as fast as it can go.
int RunHeadless(const Options& options) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::InitState(seed);
    publisher::PublisherSdk::SetCohort(options.cohort);

    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    const auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    double simSeconds = 0.0;
    int scriptFailures = 0;
    // Keys in the order a reader takes them in: what happened, then how fast.
    nlohmann::ordered_json summary;
    {
        engine::Engine engine(std::move(clock));
        std::string error;
        Session session;
        const RunDriver::StartMode mode =
            options.script ? RunDriver::StartMode::ByMenus : RunDriver::StartMode::AtOnce;
        if (!LoadGameSession(engine, options, seed, mode, session, error)) {
            PrintError(error);
            return kFailure;
        }
        const RunDriver& driver = *session.driver;
        const engine::input::InputScriptPlayer* script = session.script;
        // A script ends the session at its quit step, or once every step has run.
        const auto scriptOver = [script] {
            return script != nullptr && (script->quitRequested() || script->done());
        };

        while ((options.frames == 0 || frames < options.frames) && !driver.finished() &&
               !scriptOver() && !services::Application::quitRequested() && !stopRequested.load()) {
            manual.Advance(kHeadlessFrameSeconds);
            engine.Tick();
            ++frames;
        }
        scriptFailures = script != nullptr ? script->failures() : 0;
        simSeconds = static_cast<double>(frames) * kHeadlessFrameSeconds;
        summary = {{"runs", driver.runsEnded()},
                   {"scores", driver.scores()},
                   {"jumps", driver.jumps()},
                   {"perfectJumps", driver.perfectJumps()},
                   {"frames", frames},
                   {"simSeconds", RoundedToMicroseconds(simSeconds)},
                   {"seed", seed}};
        if (options.script) {
            summary["scriptFailures"] = scriptFailures;
        }
        if (const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
            leveling != nullptr && leveling->IsLevelingActive()) {
            summary["level"] = leveling->currentLevel;
        }
        engine::Input::SetSource(nullptr);
    }
    engine::Prefs::Save();
    analytics::AnalyticsService::Flush();

    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    summary["wallSeconds"] = RoundedToMicroseconds(wall.count());
    summary["speedup"] = wall.count() > 0.0 ? std::round(simSeconds / wall.count()) : 0.0;
    std::printf("%s\n", summary.dump().c_str());
    return scriptFailures == 0 ? 0 : kFailure;
}

// The folders the game reads from, put where the loaders look; none, with the reason
// printed, when there are no assets to play with. --asset-dir stands in for the assets alone:
// the clips and icons stay those of the copy of the game that runs.
std::optional<GameFolders> UseGameFolders(const Options& options) {
    const std::optional<std::filesystem::path> program = GameFolders::ProgramFolder();
    std::string missing;
    std::optional<GameFolders> folders;
    if (program) {
        folders = GameFolders::Locate(*program, GameFolders::BuiltIn(), missing);
    } else {
        missing = "cannot tell where the program is (" + std::string(SDL_GetError()) +
                  "), so not where its assets are; pass --asset-dir DIR";
    }
    if (!folders && !options.assetDir) {
        PrintError(missing);
        return std::nullopt;
    }
    if (!folders) {
        folders =
            program ? GameFolders::Installed(*program, GameFolders::BuiltIn()) : GameFolders{};
    }
    if (options.assetDir) {
        folders->assets = *options.assetDir;
    }
    engine::DesignerAsset::SetFolder(folders->assets);
    audio::Audio::SetSoundDirectory(folders->sounds);
    return folders;
}

int MakeIcons(const std::filesystem::path& themes) {
    std::string error;
    if (!IconPainter::PaintAll(themes, error)) {
        PrintError(error);
        return kFailure;
    }
    return 0;
}

}  // namespace

int RunProgram(const Options& options) {
#ifdef NDEBUG
    // The shipped build keeps the game's development log quiet, as the run controller's start
    // asks of a release; debug builds and tests keep every line.
    engine::Log::SetEnabled(false);
#endif
    if (options.makeIcons) {
        return MakeIcons(*options.makeIcons);
    }
    // Before the data folder, which a game without its assets has no business making.
    std::optional<GameFolders> game;
    if (!options.dumpSaves) {
        game = UseGameFolders(options);
        if (!game) {
            return kFailure;
        }
    }
    std::optional<std::filesystem::path> folder = options.dataDir;
    if (!folder) {
        folder = UserDataFolder();
        if (!folder) {
            return kFailure;
        }
    }

    if (options.dumpSaves) {
        // Reading never creates the folder or a store in it, and takes no lock: the stores
        // can be read while a game plays on them.
        engine::DataPath::Set(*folder);
        return DumpSaves();
    }
    // Held until the program returns; a kill lets go of it too.
    const std::optional<engine::DataFolderLock> lock = PrepareDataFolder(*folder);
    if (!lock) {
        return CommandLine::kUsageError;
    }
    if (options.headless || options.screenshot) {
        // Nobody is there to see a browser open.
        services::ExternalLinks::SetLogOnly(true);
    }
    if (options.headless) {
        return RunHeadless(options);
    }
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::InitState(seed);
    publisher::PublisherSdk::SetCohort(options.cohort);
    if (options.screenshot) {
        return RunScreenshot(options, seed);
    }
    return RunWindowed(options, seed, *game);
}

}  // namespace Kestrow::Pelloran::App
