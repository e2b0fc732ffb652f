// The player controller's designer values ("player.json"): Player keeps its defaults, with a
// log line, for a file it cannot use, and always ends with at least one perfect stage.

#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::WriteAsset("player.json", fuzz::FuzzAssets::Text(data, size));
    engine::GameObject& object = fuzz::FuzzWorkspace::SleepingObject("Character");
    auto& player = object.AddComponent<Kestrow::Pelloran::Gameplay::Player>();
    player.LoadDesignerValues("player.json");
    FUZZ_CHECK(!player.PerfectJumpSequences.empty());
    fuzz::FuzzAssets::Sample(player.jumpAnimationCurve);
    fuzz::FuzzWorkspace::Discard(object);
    return 0;
}
