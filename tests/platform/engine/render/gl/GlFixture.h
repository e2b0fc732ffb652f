#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/render/GlApi.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/RgbaImage.h"
#include "platform/engine/render/Window.h"
#include "tests/support/EngineFixture.h"

namespace engine::render {

// Names the API in test output rather than dumping the enum's bytes; found by argument lookup.
void PrintTo(GlApi api, std::ostream* out);

}  // namespace engine::render

namespace rendergltest {

// An engine drawing through a real GL context of the parameter's kind, on SDL's offscreen
// driver at a small portrait size. The window is kept while the API stays the same (a new
// context per test would cost more than the drawing); each test gets its own engine, world
// and renderer. Without a context the tests are skipped with the reason.
class GlFixture : public testsupport::EngineFixture,
                  public ::testing::WithParamInterface<engine::render::GlApi> {
  public:
    static constexpr int kWidth = 108;
    static constexpr int kHeight = 192;

  protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    engine::render::RenderWorld& world() { return *world_; }
    engine::render::GlRenderer& renderer() { return *renderer_; }

    // One frame, then the picture it left in the back buffer.
    engine::render::RgbaImage Shot();

  private:
    static std::unique_ptr<engine::render::Window>& SharedWindow();

    engine::render::RenderWorld* world_ = nullptr;
    engine::render::GlRenderer* renderer_ = nullptr;
};

// 0..255 per channel, to within `tolerance` (rounding and filtering).
::testing::AssertionResult PixelNear(const engine::render::RgbaImage& image, int x, int y,
                                     glm::vec4 expected, int tolerance = 3);

std::string ApiName(const ::testing::TestParamInfo<engine::render::GlApi>& info);

}  // namespace rendergltest
