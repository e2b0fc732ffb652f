#pragma once

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace tweentest {

constexpr float kTolerance = 1e-4f;
// A quarter of a second per frame: exact in binary, and under the engine's longest frame.
constexpr double kQuarter = 0.25;

// An engine on a manual clock, with boxes to tween and frames of a quarter second.
class TweenTest : public testsupport::EngineFixture {
  protected:
    engine::GameObject& Object(glm::vec3 position = glm::vec3(0.0f), std::string name = "box") {
        engine::GameObject& object = engine().CreateGameObject(std::move(name));
        object.transform().SetPosition(position);
        return object;
    }

    static float X(const engine::GameObject& object) { return object.transform().position().x; }

    // Frames of a quarter second until `seconds` have passed.
    void Play(double seconds) {
        for (double done = 0.0; done < seconds - 1e-9; done += kQuarter) {
            Frame(kQuarter);
        }
    }
};

}  // namespace tweentest
