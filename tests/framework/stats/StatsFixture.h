#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/engine/time/ManualClock.h"
#include "tests/support/ScopedDataFolder.h"

namespace statstest {

using namespace Kestrow::Framework::Stats;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Saving::SaveManager;

struct StatRecipe {
    std::string name;
    std::string event;
    StatType type;
    StatValueType kind = StatValueType::Int;
    StatResetPeriod period = StatResetPeriod::Never;
};

inline std::unique_ptr<StatsData> MakeData(const std::vector<StatRecipe>& recipes,
                                           std::string outOfCurrency = "OnOutOfCurrency") {
    auto data = std::make_unique<StatsData>();
    data->OutOfCurrencyEvent = std::move(outOfCurrency);
    for (const StatRecipe& recipe : recipes) {
        data->Add(std::make_unique<Stat>(recipe.name, recipe.event, recipe.type, recipe.kind,
                                         recipe.period));
    }
    return data;
}

// Local noon of a calendar day: far from midnight whatever the machine's zone.
inline DateTime LocalNoon(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// An engine of its own on a manual clock, a fresh data folder and a StatManager whose
// asset the test chooses. Restart() ends the engine (the manager saves as it goes) and
// starts a new one that loads from the same store, as a second launch of the game would.
class StatsFixture : public ::testing::Test {
  protected:
    StatsFixture() {
        SaveManager::ResetForTests();
        Stat::SetNowSource([this] { return now; });
    }
    ~StatsFixture() override {
        Stop();
        Stat::SetNowSource({});
        SaveManager::ResetForTests();
    }

    StatManager& Start(std::unique_ptr<StatsData> statsData, bool logging = false) {
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        engine = std::make_unique<engine::Engine>(std::move(owned));
        engine::GameObject& object = engine->CreateGameObject("Stats");
        object.SetActive(false);
        StatManager& created = object.AddComponent<StatManager>();
        created.statsData = std::move(statsData);
        created.LoggingEnabled = logging;
        object.SetActive(true);
        return created;
    }
    void Stop() { engine.reset(); }
    StatManager& Restart(std::unique_ptr<StatsData> statsData) {
        Stop();
        return Start(std::move(statsData));
    }
    void Frame(double seconds = 1.0 / 60.0) {
        clock->Advance(seconds);
        engine->Tick();
    }

    static StatManager& Manager() { return StatManager::Instance(); }
    static void Notify(const std::string& event, const GameEventArgs& args) {
        GameEventManager::Instance().Notify(event, args);
    }
    static int IntOf(const std::string& statName) {
        return Manager().GetStatValue(statName).GetValue<std::int32_t>();
    }

    testsupport::ScopedDataFolder data;
    DateTime now = LocalNoon(2026, 3, 10);
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace statstest
