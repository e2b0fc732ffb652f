#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/time/ManualClock.h"
#include "tests/support/ProbeComponent.h"
#include "tests/support/ScopedDataFolder.h"

namespace testsupport {

// A test with an engine of its own on a manual clock: nothing moves until the test steps
// frames. The engine is the current one for the whole test and is torn down (OnDisable,
// OnDestroy) before the fixture's members go, so probes may log into `log` to the end.
// Input is reset before and after, so no test sees another's input source.
class EngineFixture : public ::testing::Test {
  protected:
    // One frame at 60 frames per second.
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture();
    ~EngineFixture() override;

    engine::Engine& engine() { return *engine_; }
    engine::ManualClock& clock() { return *clock_; }

    // Advances the clock by `seconds` of real time, then runs one frame.
    void Frame(double seconds = kFrame);
    void Frames(int count, double seconds = kFrame);

    // A root object with a probe labelled `label` logging into `log`.
    ProbeComponent& AddProbe(engine::GameObject& object, std::string label);
    ProbeComponent& CreateProbe(std::string label, engine::GameObject* parent = nullptr);

    ProbeLog log;

  private:
    // Every test's engine works in a fresh data folder that outlives it, so whatever the
    // scene saves while it is torn down (statistics, preferences) never lands in the working
    // folder, even after a test's own ScopedDataFolder has gone.
    ScopedDataFolder dataFolder_;
    engine::ManualClock* clock_ = nullptr;  // owned by engine_
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
