#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundNameTable.h"
#include "platform/engine/DesignerAsset.h"

namespace audio {

// A range a random factor is drawn from, both ends included.
struct RandomRange {
    float min = 1.0F;
    float max = 1.0F;
};

// What a category is: its designer level (0..1, multiplied with the volume the game sets at run
// time) and the mixer group its sounds go through.
struct SoundCategory {
    std::string name;
    float volume = 1.0F;
    std::string mixerGroup;
};

// One named sound: the clips it picks from at random, its category, its level and pitch with
// their random variation (factors drawn per play), whether it loops (from loopStart seconds
// to the clip's end) and how many of it may sound at once (the oldest gives way).
struct SoundDefinition {
    std::string name;
    std::vector<std::string> clips;
    std::size_t category = 0;
    float volume = 1.0F;
    float pitch = 1.0F;
    RandomRange randomVolume;
    RandomRange randomPitch;
    bool loop = false;
    float loopStart = 0.0F;
    int maxSimultaneous = 1;
};

// The toolkit's sound definitions, read from designer data (assets/audio/sounds.json):
//
//     { "categories": [ { "name": "SFX", "volume": 1, "mixerGroup": "SFX" } ],
//       "sounds": [ { "name": "Jump", "clips": ["characterJump"], "category": "SFX",
//                     "volume": 1, "pitch": 1, "randomVolume": [0.8, 1],
//                     "randomPitch": [0.9, 1.1], "loop": false, "maxSimultaneous": 3 } ] }
//
// Everything but a sound's name, clips and category has the default above. A clip is a plain
// file name in the sound folder, without its extension.
//
// Sound is never worth stopping the game for: a bank that cannot be read at all is an empty
// bank (the game plays without sound), and an entry with a value that cannot be used is left
// out (a category takes its sounds with it). Each such fault is one warning in the log, naming
// the file and the field, and is kept in faults().
class SoundBank {
  public:
    static constexpr std::string_view kAssetPath = "audio/sounds.json";

    // Never throws: whatever is wrong with the file is logged and left out.
    static SoundBank Load(std::string_view relativePath = kAssetPath);
    static SoundBank FromAsset(const engine::DesignerAsset& asset);

    std::optional<std::size_t> Find(std::string_view name) const { return names_.Find(name); }
    std::optional<std::size_t> FindCategory(std::string_view name) const;
    const SoundDefinition& Sound(std::size_t index) const { return sounds_[index]; }
    const std::vector<SoundDefinition>& sounds() const noexcept { return sounds_; }
    const std::vector<SoundCategory>& categories() const noexcept { return categories_; }
    // What was refused while reading, one line each, in the order found.
    const std::vector<std::string>& faults() const noexcept { return faults_; }
    // Whether a play of `name` finds nothing because its definition was refused (or the whole
    // file was): its fault has been told already, so a player of the bank need not tell it
    // again.
    bool WasRefused(std::string_view name) const {
        return unreadable_ || refusedSounds_.Find(name).has_value();
    }

  private:
    void ReadCategories(const engine::DesignerAsset& asset);
    void ReadSounds(const engine::DesignerAsset& asset);
    SoundCategory ReadCategory(const engine::DesignerAsset& entry) const;
    SoundDefinition ReadSound(const engine::DesignerAsset& entry) const;
    void Refuse(std::string what, std::string_view consequence);

    std::vector<SoundCategory> categories_;
    std::vector<SoundDefinition> sounds_;
    SoundNameTable names_;
    // Categories left out: their sounds go quietly, since the category's fault said so.
    SoundNameTable refusedCategories_;
    SoundNameTable refusedSounds_;
    bool unreadable_ = false;
    std::vector<std::string> faults_;
};

}  // namespace audio
