/*
 * Builds a small, fully known game world for level tests and reads back the progression events
 * those tests cause. The LevelWorld constructor creates the themes, the run objects and the level
 * manager, hands over the settings and then runs one frame, so a test body starts after that first
 * frame. Progressions() turns the analytics lines into comparable records, which a test can match
 * against a list it expects. The expected levels come from the same settings object that the level
 * manager holds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/gameplay/GameManager.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace leveltest {

// One progression event as the analytics file holds it.
struct Progression {
    // The three texts are compared as a whole by the defaulted operator==, so a field absent from
    // the event shows up as an empty text and not as an error.
    std::string status;
    std::string p1;
    std::string p2;
    bool operator==(const Progression&) const = default;
};

// Gives the progression events in the order ReadBack() returns their lines. Events of another kind
// are left out.
inline std::vector<Progression> Progressions() {
    std::vector<Progression> found;
    for (const std::string& line : analytics::AnalyticsService::ReadBack()) {
        // With exceptions switched off, a line that is not JSON parses to a discarded value. That
        // value is no object, so the next check skips the line.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("kind", "") == "progression") {
            found.push_back(
                {event.value("status", ""), event.value("p1", ""), event.value("p2", "")});
        }
    }
    return found;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Progression. Failed comparisons then print the three texts instead of raw bytes.
inline void PrintTo(const Progression& p, std::ostream* out) {
    *out << p.status << " " << p.p1 << " " << p.p2;
}

// A level manager with two small categories of its own beside the pieces it hands a level to:
// the run controller and the spawner on one object, and a theme builder with three themes.
//
//   0 "Slow Motion" (SlowMotion, theme 1): two levels of three bars
//   1 "Fireball" (Fireball, theme 2): three levels, the second with a fireball
class LevelWorld : public testsupport::EngineFixture {
  protected:
    LevelWorld() {
        publisher::PublisherSdk::Reset();
        engine::GameObject& looks = engine::CreateGameObject("Themes");
        builder = &looks.AddComponent<Kestrow::Pelloran::Themes::ThemeBuilder>();
        const Kestrow::Pelloran::Themes::Theme base =
            Kestrow::Pelloran::Themes::ThemeBuilder::DefaultTheme(engine());
        // Three copies of the default theme that differ in name and ID alone. The ID is the list
        // size before the push, so Dusk gets 0, Lagoon 1 and Night 2, equal to their indexes.
        for (const char* name : {"Dusk", "Lagoon", "Night"}) {
            Kestrow::Pelloran::Themes::Theme theme = base;
            theme.name = name;
            theme.ID = static_cast<int>(builder->themes.size());
            builder->themes.push_back(theme);
        }
        engine::GameObject& run = engine::CreateGameObject("GameManager");
        spawner = &run.AddComponent<Kestrow::Pelloran::Level::ChunksManager>();
        manager = &run.AddComponent<Kestrow::Pelloran::Gameplay::GameManager>();
        levels = &engine::CreateGameObject("Levels")
                      .AddComponent<Kestrow::Pelloran::Level::LevelManager>();
        settings = Settings(base);
        // Assigned before the Frame() below, so the level manager already has its levels when its
        // first frame runs.
        levels->levelSettings = settings;
        Frame();
    }

    static std::shared_ptr<const Kestrow::Pelloran::Level::LevelSettings> Settings(
        const Kestrow::Pelloran::Themes::Theme& base) {
        using Kestrow::Pelloran::Gameplay::GameMode;
        using Kestrow::Pelloran::Level::LevelData;
        auto settings = std::make_shared<Kestrow::Pelloran::Level::LevelSettings>();
        settings->slowTimeScale = 0.25f;
        settings->fastTimeScale = 2.0f;
        settings->fireball = base.stackObjects.front();
        const LevelData bars{{{90.0f, 0.0f, LevelData::Direction::Left},
                              {90.0f, 1.5f, LevelData::Direction::Right},
                              {120.0f, 1.2f, LevelData::Direction::Left}}};
        // A copy of the three bars with a fireball put in at index 2, before the last bar: four
        // platforms in the order bar, bar, fireball, bar.
        LevelData fiery = bars;
        fiery.platforms.insert(
            fiery.platforms.begin() + 2,
            {220.0f, 0.6f, LevelData::Direction::Right, LevelData::PlatformProperty::Fireball});
        // Neither category uses theme 0, so a switch to a category's theme can be told from the
        // starting one.
        settings->LevelCategories = {
            {"Slow Motion", 0, GameMode::SlowMotion, 1, {bars, bars}},
            {"Fireball", 1, GameMode::Fireball, 2, {bars, fiery, bars}},
        };
        return settings;
    }

    const Kestrow::Pelloran::Level::LevelCategory& Category(int c) const {
        return settings->LevelCategories[static_cast<std::size_t>(c)];
    }
    // Both indexes count from zero and are not range-checked. LevelOf(1, 1) is the level with the
    // fireball.
    const Kestrow::Pelloran::Level::LevelData& LevelOf(int c, int l) const {
        return Category(c).Levels[static_cast<std::size_t>(l)];
    }

    testsupport::ScopedDataFolder data;
    std::shared_ptr<const Kestrow::Pelloran::Level::LevelSettings> settings;
    // The engine's objects own these components. The pointers are only borrowed and are set in the
    // constructor.
    Kestrow::Pelloran::Themes::ThemeBuilder* builder = nullptr;
    Kestrow::Pelloran::Level::ChunksManager* spawner = nullptr;
    Kestrow::Pelloran::Gameplay::GameManager* manager = nullptr;
    Kestrow::Pelloran::Level::LevelManager* levels = nullptr;
};

}  // namespace leveltest
