#include "fuzz/FuzzWorkspace.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/time/ManualClock.h"

namespace fuzz {
namespace {

constexpr std::string_view kAssetFolder = "assets";
// One frame of the engine's manual clock, seconds.
constexpr double kFrameSeconds = 1.0 / 60.0;

std::filesystem::path TemporaryRoot() {
    // scripts/fuzz gives every run a folder of its own and removes it when the run ends, with
    // whatever the processes that crashed (and so never cleaned up) left in it.
    if (const char* scratch = std::getenv("PELLORAN_FUZZ_SCRATCH"); scratch != nullptr) {
        return scratch;
    }
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    if (std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0) {
        return shared;
    }
    return std::filesystem::temp_directory_path();
}

class Workspace {
  public:
    Workspace() {
        std::string pattern = (TemporaryRoot() / "pelloran-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        engine::Log::SetEnabled(false);
        engine::DataPath::Set(folder / "data");
        engine::DesignerAsset::SetFolder(folder / kAssetFolder);
    }
    ~Workspace() {
        // The engine goes first: its scene may still write to the data folder as it ends.
        world.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::filesystem::path folder;
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::Engine> world;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

}  // namespace

const std::filesystem::path& FuzzWorkspace::Folder() {
    return TheWorkspace().folder;
}

std::filesystem::path FuzzWorkspace::WriteAsset(std::string_view relativePath,
                                                std::string_view bytes) {
    // Never the asset folder in force before the workspace: that is the game's own.
    const std::filesystem::path path = TheWorkspace().folder / kAssetFolder / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::abort();
    }
    return path;
}

engine::Engine& FuzzWorkspace::Engine() {
    Workspace& workspace = TheWorkspace();
    if (!workspace.world) {
        auto clock = std::make_unique<engine::ManualClock>();
        workspace.clock = clock.get();
        workspace.world = std::make_unique<engine::Engine>(std::move(clock));
    }
    return *workspace.world;
}

engine::GameObject& FuzzWorkspace::SleepingObject(std::string name) {
    engine::GameObject& object = Engine().CreateGameObject(std::move(name));
    object.SetActive(false);
    return object;
}

void FuzzWorkspace::Discard(engine::GameObject& object) {
    Workspace& workspace = TheWorkspace();
    workspace.world->Destroy(object);
    workspace.clock->Advance(kFrameSeconds);
    workspace.world->Tick();
}

}  // namespace fuzz
