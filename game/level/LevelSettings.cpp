#include "game/level/LevelSettings.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "game/level/FireballTemplates.h"
#include "platform/engine/DesignerAsset.h"

namespace Kestrow::Pelloran::Level {

namespace {

// The modes a category may have: every one but the endless game.
constexpr std::array<std::pair<std::string_view, GameMode>, 4> kPresetModes{{
    {"SlowMotion", GameMode::SlowMotion},
    {"HighSpeed", GameMode::HighSpeed},
    {"PerfectJumps", GameMode::PerfectJumps},
    {"Fireball", GameMode::Fireball},
}};
// Used only in the error message; it has to be kept in step with kPresetModes by hand.
constexpr std::string_view kModeChoices = "SlowMotion, HighSpeed, PerfectJumps, Fireball";

// Looks a field's text up in a table of names, matching exactly and with case. The fallback covers
// only an absent field: one that is present with an unknown name still fails.
template <typename Enum, std::size_t N>
Enum ReadChoice(const engine::DesignerAsset& asset, std::string_view field,
                const std::array<std::pair<std::string_view, Enum>, N>& choices,
                std::string_view choiceList, std::optional<Enum> fallback = std::nullopt) {
    if (fallback && !asset.Has(field)) {
        return *fallback;
    }
    const std::string name = asset.Get<std::string>(field);
    for (const auto& [choice, value] : choices) {
        if (name == choice) {
            return value;
        }
    }
    // No return follows, so this relies on Fail() throwing.
    asset.Fail(field, "'" + name + "' is not one of " + std::string(choiceList));
}

// The ranges a preset level can play; a value outside rejects the asset like a value of the
// wrong kind.
// Degrees per second of a bar's swing (it takes 180 / speed s): below 20 a bar dawdles for
// 9 s, past 600 it is in before a tap can answer it (1e20 is in within a step).
constexpr engine::Range<float> kSwingSpeed{20.0f, 600.0f};
// Seconds of the level's clock between rests: a tap a quarter second is all a thumb repeats
// (0 brings two bars at once), and past 10 s the level looks stopped.
constexpr engine::Range<float> kInterval{0.25f, 10.0f};
// The first bar waits for nothing before it, so it may come at once.
constexpr engine::Range<float> kFirstInterval{0.0f, 10.0f};
// A slowed level still moves; a hurried one still lets a tap answer a bar.
constexpr engine::Range<float> kSlowTimeScale{0.1f, 1.0f};
constexpr engine::Range<float> kFastTimeScale{1.0f, 4.0f};

LevelData::PlatformData ReadPlatform(const engine::DesignerAsset& entry, bool first) {
    constexpr std::array<std::pair<std::string_view, LevelData::Direction>, 2> kDirections{{
        {"Left", LevelData::Direction::Left},
        {"Right", LevelData::Direction::Right},
    }};
    constexpr std::array<std::pair<std::string_view, LevelData::PlatformProperty>, 2> kProperties{{
        {"Default", LevelData::PlatformProperty::Default},
        {"Fireball", LevelData::PlatformProperty::Fireball},
    }};
    LevelData::PlatformData platform;
    platform.speed = entry.GetInRange("speed", kSwingSpeed);
    platform.interval = entry.GetInRange("interval", first ? kFirstInterval : kInterval);
    platform.direction = ReadChoice(entry, "direction", kDirections, "Left, Right");
    platform.property = ReadChoice(entry, "property", kProperties, "Default, Fireball",
                                   std::optional(LevelData::PlatformProperty::Default));
    return platform;
}

LevelData ReadLevel(const engine::DesignerAsset& entry) {
    LevelData level;
    for (const engine::DesignerAsset& platform : entry.Objects("platforms")) {
        level.platforms.push_back(ReadPlatform(platform, level.platforms.empty()));
    }
    if (level.platforms.empty()) {
        entry.Fail("platforms", "a level needs platforms");
    }
    // The level is complete when the character lands on its last platform, which a fireball
    // never offers.
    if (level.platforms.back().property == LevelData::PlatformProperty::Fireball) {
        entry.Fail("platforms", "the last platform cannot be a fireball: nothing would end it");
    }
    return level;
}

LevelCategory ReadCategory(const engine::DesignerAsset& entry, int position) {
    LevelCategory category;
    category.Name = entry.Get<std::string>("Name");
    if (category.Name.empty()) {
        entry.Fail("Name", "a category needs a name");
    }
    category.ID = entry.Get<int>("ID");
    // LevelManager saves by position, so the ID must agree with it: the third category needs ID 2,
    // and an ID of 3 there is refused.
    if (category.ID != position) {
        entry.Fail("ID", "must equal the category's position " + std::to_string(position) +
                             " (completion flags are kept by position)");
    }
    category.Mode = ReadChoice(entry, "Mode", kPresetModes, kModeChoices);
    category.Theme = entry.Get<int>("Theme");
    // Only the lower bound is checked here; how many themes exist plays no part in this check.
    if (category.Theme < 0) {
        entry.Fail("Theme", "a theme index is 0 or more");
    }
    for (const engine::DesignerAsset& level : entry.Objects("Levels")) {
        category.Levels.push_back(ReadLevel(level));
    }
    // A category that passes has at least one level, so taking the first level of the first
    // category works whenever there is a category.
    if (category.Levels.empty()) {
        entry.Fail("Levels", "a category needs levels");
    }
    return category;
}

}  // namespace

std::shared_ptr<const LevelSettings> LevelSettings::Load(engine::Engine& engine,
                                                         std::string_view relativePath) {
    const engine::DesignerAsset asset = engine::DesignerAsset::Load(relativePath);
    // Held as non-const until the templates are registered, because Register() takes the settings
    // by mutable reference. A malformed category throws here, before the engine has been touched.
    std::shared_ptr<LevelSettings> settings = FromAsset(asset);
    FireballTemplates::Register(engine, asset.Object("fireball"), *settings);
    return settings;
}

std::shared_ptr<LevelSettings> LevelSettings::FromAsset(const engine::DesignerAsset& asset) {
    auto settings = std::make_shared<LevelSettings>();
    settings->slowTimeScale = asset.GetInRange("slowTimeScale", kSlowTimeScale);
    settings->fastTimeScale = asset.GetInRange("fastTimeScale", kFastTimeScale);
    const std::vector<engine::DesignerAsset> categories = asset.Objects("LevelCategories");
    for (std::size_t i = 0; i < categories.size(); ++i) {
        settings->LevelCategories.push_back(ReadCategory(categories[i], static_cast<int>(i)));
    }
    return settings;
}

}  // namespace Kestrow::Pelloran::Level
