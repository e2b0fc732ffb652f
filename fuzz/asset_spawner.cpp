// The platform spawner's designer values ("spawner.json"). A file it cannot use raises
// engine::AssetError (the game stops at start, naming file and field) and leaves the
// spawner as it was; one it takes keeps the speeds and cluster sizes in order.

#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kestrow::Pelloran::Level::ChunksManager;
    fuzz::FuzzWorkspace::WriteAsset("spawner.json", fuzz::FuzzAssets::Text(data, size));
    engine::GameObject& object = fuzz::FuzzWorkspace::SleepingObject("GameManager");
    auto& spawner = object.AddComponent<ChunksManager>();
    const float lowSpeed = spawner.lowSpeed;
    const int highClusterSize = spawner.highClusterSize;
    try {
        spawner.LoadDesignerValues("spawner.json");
        FUZZ_CHECK(!(spawner.lowSpeed <= 0.0F) && !(spawner.highSpeed < spawner.lowSpeed));
        FUZZ_CHECK(spawner.lowClusterSize >= 0 &&
                   spawner.highClusterSize >= spawner.lowClusterSize);
        fuzz::FuzzAssets::Sample(spawner.blockFlashCurve);
    } catch (const engine::AssetError&) {
        FUZZ_CHECK(spawner.lowSpeed == lowSpeed && spawner.highClusterSize == highClusterSize);
    }
    fuzz::FuzzWorkspace::Discard(object);
    return 0;
}
