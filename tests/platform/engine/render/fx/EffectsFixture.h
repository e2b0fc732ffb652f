#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/engine/SceneTemplate.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/render/fx/CameraView.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "tests/support/EngineFixture.h"

namespace fxtest {

// An engine of the test's own, plus the ways effects tests build and look at effects.
class EffectsFixture : public testsupport::EngineFixture {
  protected:
    // A camera ten metres in front of the origin, looking at it along +z.
    static engine::render::CameraView FrontView() {
        return engine::render::CameraView::LookingAlong({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    }

    // A new object carrying a T configured by `configure` before it wakes, as a scene
    // template would build it.
    template <typename T>
    T& Spawn(const std::string& name, const std::function<void(T&)>& configure,
             engine::GameObject* parent = nullptr) {
        T* made = nullptr;
        const engine::SceneTemplate builder(
            name, [&](engine::GameObject* under) -> engine::GameObject& {
                engine::GameObject& object = engine().CreateGameObject(name, under);
                made = &object.AddComponent<T>();
                configure(*made);
                return object;
            });
        engine().Instantiate(builder, parent);
        return *made;
    }

    // Frames of 1/60 s covering `seconds`.
    void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // What the current engine's effects draw for `view`.
    static engine::render::WorldDrawList Draw(
        const engine::render::CameraView& view = FrontView()) {
        engine::render::WorldDrawList list;
        engine::render::EffectsWorld::FillCurrent(view, list);
        return list;
    }
};

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance,
                       const std::string& what) {
    EXPECT_LE(glm::distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace fxtest
