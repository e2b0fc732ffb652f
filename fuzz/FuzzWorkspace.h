#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fuzz {

// What every fuzz target runs in: a folder of its own for the process (on /dev/shm where
// there is one, so writing an input as a file costs no disk), which is both the data folder
// and the designer-asset folder, and the game's log switched off (a malformed input is meant
// to log, and a line per input would bury the fuzzer's own report). The folder is removed
// at exit.
class FuzzWorkspace {
  public:
    FuzzWorkspace() = delete;

    static const std::filesystem::path& Folder();
    // Writes `bytes` as the asset `relativePath` of the folder, so a loader reads it as the
    // game reads its own assets; answers the file's path.
    static std::filesystem::path WriteAsset(std::string_view relativePath, std::string_view bytes);
    // One engine for the process, on a manual clock, for loaders that need a scene to build
    // in or templates to register.
    static engine::Engine& Engine();
    // A root object of that engine that is not active, so components added to it do not wake:
    // a loader is fuzzed on its own, not the component's start.
    static engine::GameObject& SleepingObject(std::string name);
    // Destroys the object and runs a frame, so that it is freed before the next input.
    static void Discard(engine::GameObject& object);
};

}  // namespace fuzz
