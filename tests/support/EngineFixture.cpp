/*
 * Sets up an engine per test and steps it by hand, one clock advance and one tick per frame.
 */
#include "tests/support/EngineFixture.h"

#include "platform/engine/input/Input.h"
#include "platform/services/ExternalLinks.h"

namespace testsupport {

EngineFixture::EngineFixture() {
    engine::Input::Reset();
    // A test that presses a link button must not open a browser on the machine.
    services::ExternalLinks::SetLogOnly(true);
    // The raw pointer is taken before the move, since the engine owns the clock afterwards.
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
}

EngineFixture::~EngineFixture() {
    // The engine goes first, so teardown callbacks run before input is reset.
    engine_.reset();
    engine::Input::Reset();
}

void EngineFixture::Frame(double seconds) {
    clock_->Advance(seconds);
    engine_->Tick();
}

void EngineFixture::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        Frame(seconds);
    }
}

ProbeComponent& EngineFixture::AddProbe(engine::GameObject& object, std::string label) {
    return object.AddComponent<ProbeComponent>(log, std::move(label));
}

ProbeComponent& EngineFixture::CreateProbe(std::string label, engine::GameObject* parent) {
    // The label is copied for the object's name here and moved only afterwards.
    engine::GameObject& object = engine_->CreateGameObject(label, parent);
    return AddProbe(object, std::move(label));
}

}  // namespace testsupport
