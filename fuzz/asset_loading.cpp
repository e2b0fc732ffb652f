// The loading screen's times ("loading.json"): whatever the file holds, the screen stays up
// for a time its animation can play in, and the defaults stand for a file it cannot use.

#include <cmath>
#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "scenes/LoadingScene.h"

namespace {

// The range the screen accepts for either time, in seconds.
constexpr float kLongestLoad = 10.0f;

bool Usable(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f && seconds <= kLongestLoad;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Engine();
    fuzz::FuzzWorkspace::WriteAsset(Kestrow::Pelloran::Scenes::LoadingScene::kAssetPath,
                                    fuzz::FuzzAssets::Text(data, size));
    const auto timing = Kestrow::Pelloran::Scenes::LoadingScene::LoadTiming();
    FUZZ_CHECK(Usable(timing.firstStartupLoadTime));
    FUZZ_CHECK(Usable(timing.minimumLoadTime));
    return 0;
}
