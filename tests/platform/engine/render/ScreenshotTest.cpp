/*
 * Checks PNG saving and loading and row flipping on small generated images. Red follows the column
 * and green the row, so a swapped, shifted or mirrored pixel changes a compared value. The tests
 * that touch files work in a data folder of their own, and the failure test also counts the log
 * lines left by refused calls.
 */
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/render/Screenshot.h"
#include "tests/support/ScopedDataFolder.h"

namespace rendertest {
namespace {

using engine::render::RgbaImage;
using engine::render::Screenshot;

// The casts do not wrap up to 7 columns (6 * 40 = 240) and 6 rows (5 * 50 = 250).
RgbaImage Gradient(int width, int height) {
    RgbaImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 40),
                                                     static_cast<std::uint8_t>(y * 50), 200, 255});
        }
    }
    return image;
}

TEST(ScreenshotTest, APngComesBackAsItWasWritten) {
    testsupport::ScopedDataFolder folder;
    const std::filesystem::path file = folder.Path() / "shot.png";
    const RgbaImage image = Gradient(5, 3);
    ASSERT_TRUE(Screenshot::SavePng(image, file));
    const auto loaded = Screenshot::LoadPng(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, image.pixels);
}

TEST(ScreenshotTest, FlippingTurnsRowsOverAndTwiceIsNothing) {
    RgbaImage image = Gradient(4, 3);
    const RgbaImage original = image;
    Screenshot::FlipRows(image);
    // Of three rows, 0 and 2 trade places while 1 stays put, which the next check covers.
    EXPECT_EQ(image.At(1, 0), original.At(1, 2));
    EXPECT_EQ(image.At(3, 1), original.At(3, 1));
    Screenshot::FlipRows(image);
    EXPECT_EQ(image.pixels, original.pixels);
    EXPECT_EQ(image.At(-1, 0), glm::u8vec4(0));
}

TEST(ScreenshotTest, FailuresAreReportedNotHidden) {
    testsupport::ScopedDataFolder folder;
    engine::LogCapture capture;
    RgbaImage torn = Gradient(4, 4);
    // A 4 by 4 image needs 64 bytes; with 63 the pixels no longer match the stated size.
    torn.pixels.pop_back();
    EXPECT_FALSE(Screenshot::SavePng(RgbaImage{}, folder.Path() / "empty.png"));
    EXPECT_FALSE(Screenshot::SavePng(torn, folder.Path() / "torn.png"));
    EXPECT_FALSE(Screenshot::SavePng(Gradient(2, 2), folder.Path() / "no" / "such" / "x.png"));
    EXPECT_FALSE(Screenshot::LoadPng(folder.Path() / "missing.png").has_value());
    // One line for each of the four refused calls, so a silent failure or a doubled message breaks
    // this.
    EXPECT_EQ(capture.Lines().size(), 4u);
}

}  // namespace
}  // namespace rendertest
