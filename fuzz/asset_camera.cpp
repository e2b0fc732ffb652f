// The camera's designer values ("camera.json"): CameraFollow keeps its defaults, with a log
// line, for a file it cannot use; its curves evaluate whatever the file held.

#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/gameplay/CameraFollow.h"
#include "platform/engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::WriteAsset("camera.json", fuzz::FuzzAssets::Text(data, size));
    engine::GameObject& object = fuzz::FuzzWorkspace::SleepingObject("Main Camera");
    auto& camera = object.AddComponent<Kestrow::Pelloran::Gameplay::CameraFollow>();
    camera.LoadDesignerValues("camera.json");
    fuzz::FuzzAssets::Sample(camera.cameraMoveUpCurve);
    fuzz::FuzzAssets::Sample(camera.finalMoveOutCurve);
    fuzz::FuzzWorkspace::Discard(object);
    return 0;
}
