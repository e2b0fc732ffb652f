#pragma once

namespace engine {

// The physics world as the frame function sees it. The physics layer installs one with
// Engine::SetPhysicsStepper; without one the fixed steps still run FixedUpdate and the
// sequences waiting for a step.
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    // Advances the world by exactly one step of `seconds` (scaled time).
    virtual void Step(float seconds) = 0;
    // Delivers OnCollisionEnter / OnTriggerEnter for the contacts that began in the step
    // just taken. Runs after Step, before the sequences waiting for a step resume.
    virtual void DispatchContacts() = 0;
};

}  // namespace engine
