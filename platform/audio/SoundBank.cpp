/*
 * Turns a designer asset into a checked table of categories and sounds. Categories are read first,
 * because each sound names its category and stores only that category's index. Each value is
 * tested as it is read, and a bad one is reported through Fail against its entry and field. The
 * code after a Fail relies on it not returning.
 */
#include "platform/audio/SoundBank.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioMixer.h"

namespace audio {
namespace {

// Beyond these a sound is a typing mistake rather than a choice: OpenAL pitches outside a few
// octaves alias badly, and a hundred voices of one sound would take the whole pool.
constexpr float kMaxPitch = 4.0F;
constexpr int kMaxSimultaneousLimit = 16;

float ReadUnit(const engine::DesignerAsset& asset, std::string_view field, float fallback) {
    const auto value = asset.Get<float>(field, fallback);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(value >= 0.0F && value <= 1.0F)) {
        asset.Fail(field, fmt::format("{} is outside 0..1", value));
    }
    return value;
}

float ReadPitch(const engine::DesignerAsset& asset, std::string_view field, float value) {
    // 0 is excluded and 4 is allowed. The value comes in already read, so that ReadRange can check
    // both of its ends here.
    if (!(value > 0.0F && value <= kMaxPitch)) {
        asset.Fail(field, fmt::format("pitch {} is outside (0, {}]", value, kMaxPitch));
    }
    return value;
}

RandomRange ReadRange(const engine::DesignerAsset& asset, std::string_view field, bool pitch) {
    // The range is optional; an absent one gives a default RandomRange.
    if (!asset.Has(field)) {
        return {};
    }
    const auto pair = asset.Get<std::vector<float>>(field);
    // The size is tested first, so the two elements are read only when both exist. Equal ends are
    // accepted.
    if (pair.size() != 2 || !(pair[0] <= pair[1])) {
        asset.Fail(field, "expected [min, max] with min <= max");
    }
    for (const float end : pair) {
        // The limits depend on the kind: [0.9, 1.1] passes as a pitch range but fails as a volume
        // range, because 1.1 is above 1.
        if (pitch) {
            ReadPitch(asset, field, end);
        } else if (!(end >= 0.0F && end <= 1.0F)) {
            asset.Fail(field, fmt::format("{} is outside 0..1", end));
        }
    }
    return {pair[0], pair[1]};
}

}  // namespace

SoundBank SoundBank::Load(std::string_view relativePath) {
    return FromAsset(engine::DesignerAsset::Load(relativePath));
}

SoundBank SoundBank::FromAsset(const engine::DesignerAsset& asset) {
    SoundBank bank;
    // A default mixer, used here only to check that the group names exist.
    const AudioMixer groups;
    for (const engine::DesignerAsset& entry : asset.Objects("categories")) {
        SoundCategory category{entry.Get<std::string>("name"), ReadUnit(entry, "volume", 1.0F),
                               entry.Get<std::string>("mixerGroup")};
        if (!groups.FindGroup(category.mixerGroup)) {
            entry.Fail("mixerGroup",
                       fmt::format("the mixer has no group '{}'", category.mixerGroup));
        }
        // Looked up before the category is added, or it would find itself.
        if (bank.FindCategory(category.name)) {
            entry.Fail("name", fmt::format("category '{}' is defined twice", category.name));
        }
        bank.categories_.push_back(std::move(category));
    }
    for (const engine::DesignerAsset& entry : asset.Objects("sounds")) {
        SoundDefinition sound = bank.ReadSound(entry);
        // names_ and sounds_ gain one entry each per sound, in the same order, so a name's index
        // can also serve for its definition. A repeated name would break that pairing.
        if (bank.names_.Find(sound.name)) {
            entry.Fail("name", fmt::format("sound '{}' is defined twice", sound.name));
        }
        bank.names_.Intern(sound.name);
        bank.sounds_.push_back(std::move(sound));
    }
    return bank;
}

SoundDefinition SoundBank::ReadSound(const engine::DesignerAsset& entry) const {
    SoundDefinition sound;
    sound.name = entry.Get<std::string>("name");
    sound.clips = entry.Get<std::vector<std::string>>("clips");
    if (sound.clips.empty()) {
        entry.Fail("clips", "a sound needs at least one clip");
    }
    const auto category = entry.Get<std::string>("category");
    const auto found = FindCategory(category);
    // found is dereferenced below without another test, so a missing category must end the load
    // here.
    if (!found) {
        entry.Fail("category", fmt::format("no category is named '{}'", category));
    }
    sound.category = *found;
    sound.volume = ReadUnit(entry, "volume", 1.0F);
    sound.pitch = ReadPitch(entry, "pitch", entry.Get<float>("pitch", 1.0F));
    sound.randomVolume = ReadRange(entry, "randomVolume", false);
    sound.randomPitch = ReadRange(entry, "randomPitch", true);
    sound.loop = entry.Get<bool>("loop", false);
    sound.loopStart = entry.Get<float>("loopStart", 0.0F);
    // The negated comparison catches NaN and negative times, isfinite catches infinity. The clip's
    // length is not checked here, as clips are only names at this point; OpenAlDevice::BufferFor
    // sets no loop points for a start past the end.
    if (!(sound.loopStart >= 0.0F) || !std::isfinite(sound.loopStart)) {
        entry.Fail("loopStart", "expected a time of 0 s or more");
    }
    sound.maxSimultaneous = entry.Get<int>("maxSimultaneous", 1);
    if (sound.maxSimultaneous < 1 || sound.maxSimultaneous > kMaxSimultaneousLimit) {
        entry.Fail("maxSimultaneous", fmt::format("expected 1 to {}", kMaxSimultaneousLimit));
    }
    return sound;
}

std::optional<std::size_t> SoundBank::FindCategory(std::string_view name) const {
    // The index returned is what sounds store, so the order of categories_ must not change once
    // sounds have been read.
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace audio
