/*
 * Keeps one offscreen window for the test suite and builds a fresh renderer and world on it for
 * each test. SetUp reuses or replaces the window, sets the viewport, then hands the renderer to
 * the world; Shot runs a frame and reads its pixels back for PixelNear to compare. The window has
 * to exist before the renderer, which draws through its context.
 */
#include "tests/platform/engine/render/gl/GlFixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/render/Screen.h"

namespace rendergltest {

using engine::render::GlApi;

std::unique_ptr<engine::render::Window>& GlFixture::SharedWindow() {
    static std::unique_ptr<engine::render::Window> window;
    return window;
}

void GlFixture::TearDownTestSuite() {
    SharedWindow().reset();
}

void GlFixture::SetUp() {
    std::unique_ptr<engine::render::Window>& window = SharedWindow();
    // Drop a window of the other API first, so the check below creates its replacement.
    if (window != nullptr && window->api() != GetParam()) {
        window.reset();
    }
    if (window == nullptr) {
        engine::render::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.resizable = false;
        options.vsync = false;
        options.api = GetParam();
        auto created = engine::render::Window::Create(options);
        if (!created) {
            // The skip returns here with the window still null, so the next test tries to create
            // it again.
            GTEST_SKIP() << "No GL context on this machine: " << created.Error();
        }
        window = std::move(created.Value());
    }
    engine::render::Screen::SetViewport(
        engine::render::Viewport::Letterboxed(glm::vec2(kWidth, kHeight)));
    auto made = engine::render::GlRenderer::Create(GetParam());
    ASSERT_TRUE(made) << made.Error();
    // Borrow the pointer before the next line moves ownership into the world.
    renderer_ = made.Value().get();
    world_ = &engine::render::RenderWorld::Install(engine(), std::move(made.Value()));
}

void GlFixture::TearDown() {
    engine::render::Screen::Reset();
}

engine::render::RgbaImage GlFixture::Shot() {
    Frame();
    engine::render::RgbaImage image;
    EXPECT_TRUE(renderer_->ReadFrame(image));
    return image;
}

::testing::AssertionResult PixelNear(const engine::render::RgbaImage& image, int x, int y,
                                     glm::vec4 expected, int tolerance) {
    const glm::u8vec4 actual = image.At(x, y);
    for (int channel = 0; channel < 3; ++channel) {
        // 0.5 becomes 128, so the default tolerance of 3 accepts 125 to 131; alpha is not
        // compared.
        const int want = static_cast<int>(std::lround(expected[channel] * 255.0f));
        if (std::abs(static_cast<int>(actual[channel]) - want) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << int{actual.r} << ", "
                   << int{actual.g} << ", " << int{actual.b} << "; wanted about "
                   << std::lround(expected.r * 255.0f) << ", " << std::lround(expected.g * 255.0f)
                   << ", " << std::lround(expected.b * 255.0f);
        }
    }
    return ::testing::AssertionSuccess();
}

// Goes through PrintTo below, whose words are valid in a gtest name; a byte dump is not.
std::string ApiName(const ::testing::TestParamInfo<GlApi>& info) {
    return ::testing::PrintToString(info.param);
}

}  // namespace rendergltest

namespace engine::render {

void PrintTo(GlApi api, std::ostream* out) {
    *out << (api == GlApi::Es30 ? "Es30" : "Core33");
}

}  // namespace engine::render
