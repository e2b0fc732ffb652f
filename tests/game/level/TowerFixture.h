#pragma once

#include <gtest/gtest.h>

#include "game/gameplay/RunScore.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace leveltest {

// An engine on a manual clock with a spawner beside the run's score, the default theme and no
// run controller (an endless run). Frames and physics steps are both 1/16 s, exact in binary, so
// swing angles and start times come out exact.
class TowerFixture : public testsupport::EngineFixture {
  protected:
    static constexpr double kStep = 1.0 / 16.0;

    TowerFixture() {
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        engine::Random::InitState(7);
        engine::GameObject& themes = engine().CreateGameObject("Themes");
        builder = &themes.AddComponent<Kestrow::Pelloran::Themes::ThemeBuilder>();
        builder->themes.push_back(Kestrow::Pelloran::Themes::ThemeBuilder::DefaultTheme(engine()));
        engine::GameObject& spawnerObject = engine().CreateGameObject("Spawner");
        spawnerObject.AddComponent<Kestrow::Pelloran::Gameplay::RunScore>();
        spawner = &spawnerObject.AddComponent<Kestrow::Pelloran::Level::ChunksManager>();
        // Swing times stay exact unless a test wants the clock to speed up.
        spawner->timescaleIncrease = 0.0f;
    }

    void Steps(int count) { Frames(count, kStep); }

    // A lone platform from the default theme with the given timing, outside any run.
    Kestrow::Pelloran::Level::Platform& MakePlatform(
        const Kestrow::Pelloran::Level::PlatformValues& values, float startedTime = 0.0f) {
        engine::GameObject& object = engine::Instantiate(
            *builder->themes.front().stackObjects.front(), &spawner->chunksContainer->gameObject());
        auto* platform = object.GetComponent<Kestrow::Pelloran::Level::Platform>();
        platform->idx = 1;
        platform->initialize(values, startedTime);
        return *platform;
    }

    static Kestrow::Pelloran::Level::PlatformValues Timing(float speed, float direction,
                                                           float delayAfterStart) {
        Kestrow::Pelloran::Level::PlatformValues values;
        values.Speed = speed;
        values.Distance = 180.0f;
        values.TimeToTravel = 180.0f / speed;
        values.Direction = direction;
        values.DelayAfterLevelStart = delayAfterStart;
        return values;
    }

    testsupport::ScopedDataFolder dataFolder;
    Kestrow::Pelloran::Themes::ThemeBuilder* builder = nullptr;
    Kestrow::Pelloran::Level::ChunksManager* spawner = nullptr;
};

}  // namespace leveltest
