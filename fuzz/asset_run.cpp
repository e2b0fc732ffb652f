// The run controller's designer values ("run.json"): GameManager keeps its defaults, with a
// log line, for a file it cannot use; nothing about the file may stop it.

#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::WriteAsset("run.json", fuzz::FuzzAssets::Text(data, size));
    engine::GameObject& object = fuzz::FuzzWorkspace::SleepingObject("GameManager");
    auto& manager = object.AddComponent<Kestrow::Pelloran::Gameplay::GameManager>();
    manager.LoadDesignerValues("run.json");
    fuzz::FuzzWorkspace::Discard(object);
    return 0;
}
