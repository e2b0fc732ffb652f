// The sound definitions ("audio/sounds.json"): engine::AssetError naming the file and the
// field for anything unusable; otherwise every sound is found by its name, has clips, and
// belongs to a category the bank has.

#include <cstdint>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/DesignerAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::WriteAsset(audio::SoundBank::kAssetPath,
                                    fuzz::FuzzAssets::Text(data, size));
    try {
        const audio::SoundBank bank = audio::SoundBank::Load();
        for (std::size_t i = 0; i < bank.sounds().size(); ++i) {
            const audio::SoundDefinition& sound = bank.Sound(i);
            FUZZ_CHECK(bank.Find(sound.name) == i);
            FUZZ_CHECK(!sound.clips.empty() && sound.category < bank.categories().size());
            FUZZ_CHECK(sound.randomPitch.min <= sound.randomPitch.max &&
                       sound.randomVolume.min <= sound.randomVolume.max);
        }
    } catch (const engine::AssetError&) {
    }
    return 0;
}
