/*
 * Turns the designer's sound file into a bank of checked categories and sounds, giving up one
 * entry at a time rather than the whole file. The readers report a bad value through the asset's
 * Fail, whose AssetError is caught in the loop over the entries, so an entry is stored only when
 * all of it passed. Categories are read before sounds, because a sound keeps the index of its
 * category and is dropped with a refused one. Each refusal that is reported ends in Refuse, which
 * logs it and keeps the text.
 */
#include "platform/audio/SoundBank.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

// Beyond these a sound is a typing mistake rather than a choice: OpenAL pitches outside a few
// octaves alias badly, and a hundred voices of one sound would take the whole pool.
constexpr float kMaxPitch = 4.0F;
constexpr std::int64_t kMaxSimultaneousLimit = 16;
// Our longest clip is the music, under a minute; a loop that starts an hour in is a typo, and
// the device turns the time into a sample count that must fit its integers.
constexpr float kMaxLoopStart = 3600.0F;

constexpr std::string_view kWithoutSound = "the game plays without sound";

float ReadUnit(const engine::DesignerAsset& asset, std::string_view field, float fallback) {
    const auto value = asset.Get<float>(field, fallback);
    // Written as a negated range test so that NaN is refused too: each comparison with NaN is
    // false.
    if (!(value >= 0.0F && value <= 1.0F)) {
        asset.Fail(field, fmt::format("{} is outside 0..1", value));
    }
    return value;
}

float ReadPitch(const engine::DesignerAsset& asset, std::string_view field, float value) {
    // Zero is refused and the upper end allowed: 4 passes, 0 and 4.1 do not. The caller reads the
    // value, so that this check serves both the single pitch and the ends of a pitch range.
    if (!(value > 0.0F && value <= kMaxPitch)) {
        asset.Fail(field, fmt::format("pitch {} is outside (0, {}]", value, kMaxPitch));
    }
    return value;
}

// Without the field the range is 1 to 1, a factor that changes nothing. Equal ends are allowed.
RandomRange ReadRange(const engine::DesignerAsset& asset, std::string_view field, bool pitch) {
    if (!asset.Has(field)) {
        return {};
    }
    const auto pair = asset.Get<std::vector<float>>(field);
    // The size is tested first, so a list of one or none is never indexed. [0.9, 1.1] passes here
    // and [1.1, 0.9] fails.
    if (pair.size() != 2 || !(pair[0] <= pair[1])) {
        asset.Fail(field, "expected [min, max] with min <= max");
    }
    for (const float end : pair) {
        if (pitch) {
            ReadPitch(asset, field, end);
        } else if (!(end >= 0.0F && end <= 1.0F)) {
            asset.Fail(field, fmt::format("{} is outside 0..1", end));
        }
    }
    return {pair[0], pair[1]};
}

std::string ReadName(const engine::DesignerAsset& entry) {
    auto name = entry.Get<std::string>("name");
    if (name.empty()) {
        entry.Fail("name", "a name must not be empty");
    }
    return name;
}

// The clip's name is joined to the sound folder, so it must not be able to leave it: a plain
// file name (no folders, nothing hidden), in the characters our sound tool writes.
bool IsPlainFileName(std::string_view name) {
    constexpr std::string_view kAllowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.";
    // The empty test must come first, as front() needs a character. "characterJump" passes; "../x"
    // fails on its first dot and "a/b" on the slash.
    return !name.empty() && name.front() != '.' &&
           name.find_first_not_of(kAllowed) == std::string_view::npos;
}

// The entry's name for a message about it, when it has a usable one.
std::string NameForMessage(const nlohmann::json& entry) {
    // Works on the raw value with a type check before each access, because it runs outside the
    // callers' try blocks and on entries that may be malformed. An empty result means the entry
    // cannot be named.
    if (entry.is_object()) {
        const auto found = entry.find("name");
        if (found != entry.end() && found->is_string() && !found->get<std::string>().empty()) {
            return found->get<std::string>();
        }
    }
    return {};
}

// The entries of a list field, or a fault when the field is not a list.
const nlohmann::json* ListField(const engine::DesignerAsset& asset, std::string_view field,
                                std::string& fault) {
    const nlohmann::json& value = asset.json();
    // On a document that is not an object find answers end(), so that case is reported as a
    // missing field.
    const auto found = value.find(field);
    if (found == value.end()) {
        fault = asset.Where(field) + ": missing";
    } else if (!found->is_array()) {
        fault = asset.Where(field) + ": expected a list";
    } else {
        // Points into the asset's own document, so it is good only while the asset lives.
        return &*found;
    }
    return nullptr;
}

}  // namespace

SoundBank SoundBank::Load(std::string_view relativePath) {
    try {
        return FromAsset(engine::DesignerAsset::Load(relativePath));
    } catch (const engine::AssetError& error) {
        SoundBank bank;
        // Makes WasRefused answer true for every name, since this one fault explains them all.
        bank.unreadable_ = true;
        bank.Refuse(error.what(), kWithoutSound);
        return bank;
    }
}

SoundBank SoundBank::FromAsset(const engine::DesignerAsset& asset) {
    SoundBank bank;
    std::string fault;
    // The test stops at the first bad list, so fault describes that one and a file lacking both
    // lists gives a single warning.
    if (ListField(asset, "categories", fault) == nullptr ||
        ListField(asset, "sounds", fault) == nullptr) {
        bank.unreadable_ = true;
        bank.Refuse(fault, kWithoutSound);
        return bank;
    }
    bank.ReadCategories(asset);
    bank.ReadSounds(asset);
    return bank;
}

void SoundBank::ReadCategories(const engine::DesignerAsset& asset) {
    std::string fault;
    // FromAsset has already found both lists usable, so the pointer is not null here.
    const nlohmann::json& list = *ListField(asset, "categories", fault);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Taken before the try so that the handler can still name an entry that failed to read.
        const std::string name = NameForMessage(list[i]);
        try {
            SoundCategory category = ReadCategory(engine::DesignerAsset::FromJson(
                list[i], fmt::format("{}: categories[{}]", asset.origin(), i)));
            categories_.push_back(std::move(category));
        } catch (const engine::AssetError& error) {
            // A twin keeps the first definition's sounds; any other refusal takes them along.
            if (!name.empty() && !FindCategory(name)) {
                refusedCategories_.Intern(name);
            }
            Refuse(error.what(), name.empty() ? "the category is left out"
                                              : fmt::format("the category '{}' and its sounds "
                                                            "are left out",
                                                            name));
        }
    }
}

void SoundBank::ReadSounds(const engine::DesignerAsset& asset) {
    std::string fault;
    const nlohmann::json& list = *ListField(asset, "sounds", fault);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string name = NameForMessage(list[i]);
        const nlohmann::json* category =
            list[i].is_object() && list[i].contains("category") ? &list[i].at("category") : nullptr;
        // Drops the sound without a warning, as its category's fault was already told. The second
        // lookup matters when a category is refused and a later entry of the same name is
        // accepted: the name is then in both places, and its sounds are kept. A category found in
        // neither place goes on to ReadSound, which reports it.
        if (category != nullptr && category->is_string() &&
            refusedCategories_.Find(category->get<std::string>()) &&
            !FindCategory(category->get<std::string>())) {
            if (!name.empty()) {
                refusedSounds_.Intern(name);
            }
            continue;
        }
        try {
            SoundDefinition sound = ReadSound(engine::DesignerAsset::FromJson(
                list[i], fmt::format("{}: sounds[{}]", asset.origin(), i)));
            // names_ and sounds_ grow together, because the index Find gives is used directly in
            // Sound(). The third accepted sound has index 2 in both; a refused one takes no index
            // in either.
            names_.Intern(sound.name);
            sounds_.push_back(std::move(sound));
        } catch (const engine::AssetError& error) {
            // A twin's name still plays: its first definition stands.
            if (!name.empty() && !names_.Find(name)) {
                refusedSounds_.Intern(name);
            }
            Refuse(error.what(), name.empty() ? "the sound is left out"
                                              : fmt::format("the sound '{}' is left out", name));
        }
    }
}

SoundCategory SoundBank::ReadCategory(const engine::DesignerAsset& entry) const {
    const AudioMixer groups;
    SoundCategory category{ReadName(entry), ReadUnit(entry, "volume", 1.0F),
                           entry.Get<std::string>("mixerGroup")};
    // Checked while loading, so a category in the bank always names a group the mixer has.
    if (!groups.FindGroup(category.mixerGroup)) {
        entry.Fail("mixerGroup", fmt::format("the mixer has no group '{}'", category.mixerGroup));
    }
    if (FindCategory(category.name)) {
        entry.Fail("name", fmt::format("category '{}' is defined twice", category.name));
    }
    return category;
}

SoundDefinition SoundBank::ReadSound(const engine::DesignerAsset& entry) const {
    SoundDefinition sound;
    sound.name = ReadName(entry);
    // names_ holds only accepted sounds, so a definition that follows a refused one of the same
    // name is not a twin.
    if (names_.Find(sound.name)) {
        entry.Fail("name", fmt::format("sound '{}' is defined twice", sound.name));
    }
    sound.clips = entry.Get<std::vector<std::string>>("clips");
    if (sound.clips.empty()) {
        entry.Fail("clips", "a sound needs at least one clip");
    }
    for (const std::string& clip : sound.clips) {
        if (!IsPlainFileName(clip)) {
            entry.Fail("clips", fmt::format("'{}' is not a plain file name in the sound folder "
                                            "(letters, digits, '_', '-', '.'; not starting "
                                            "with '.')",
                                            clip));
        }
    }
    const auto category = entry.Get<std::string>("category");
    const auto found = FindCategory(category);
    if (!found) {
        entry.Fail("category", fmt::format("no category is named '{}'", category));
    }
    // The index stays right because categories_ is complete before the first sound is read and
    // nothing is removed from it.
    sound.category = *found;
    sound.volume = ReadUnit(entry, "volume", 1.0F);
    sound.pitch = ReadPitch(entry, "pitch", entry.Get<float>("pitch", 1.0F));
    sound.randomVolume = ReadRange(entry, "randomVolume", false);
    sound.randomPitch = ReadRange(entry, "randomPitch", true);
    sound.loop = entry.Get<bool>("loop", false);
    sound.loopStart = entry.Get<float>("loopStart", 0.0F);
    // Checked even when the sound does not loop. The clip's length plays no part here.
    if (!(sound.loopStart >= 0.0F && sound.loopStart <= kMaxLoopStart)) {
        entry.Fail("loopStart", fmt::format("expected a time from 0 to {} s", kMaxLoopStart));
    }
    // Read wide: a narrower read would wrap a huge count round to a small one.
    const auto maxSimultaneous = entry.Get<std::int64_t>("maxSimultaneous", 1);
    // In 32 bits 4294967297 would turn into 1 and pass; read wide, it is refused.
    if (maxSimultaneous < 1 || maxSimultaneous > kMaxSimultaneousLimit) {
        entry.Fail("maxSimultaneous", fmt::format("expected 1 to {}", kMaxSimultaneousLimit));
    }
    // Only 1 to 16 gets this far, so the narrowing loses nothing.
    sound.maxSimultaneous = static_cast<int>(maxSimultaneous);
    return sound;
}

// Joins fault and consequence into one line, such as "...: missing; the game plays without sound".
// The text is logged before it is moved into faults_.
void SoundBank::Refuse(std::string what, std::string_view consequence) {
    what += "; ";
    what += consequence;
    engine::Log::Warning("Audio: {}", what);
    faults_.push_back(std::move(what));
}

// Answers the position in categories_, the number a SoundDefinition stores. While categories are
// being read it sees just those accepted so far, which is how ReadCategory notices a twin.
std::optional<std::size_t> SoundBank::FindCategory(std::string_view name) const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace audio
