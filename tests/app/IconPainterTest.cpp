/*
 * Checks how a square picture is shrunk to icon sizes, how its corners are cut to a rounded tile,
 * and where the finished icon is stored. The tests draw plain pictures in memory with Filled and
 * Paint, run one IconPainter step on them and read the pixels back. They check properties such as
 * mean brightness, symmetry and edge softness in place of stored reference images.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/IconPainter.h"

namespace {

using engine::render::RgbaImage;
using Kestrow::Pelloran::App::IconPainter;

// Appends the four channels of one pixel after another, red first, giving side * side * 4 bytes.
RgbaImage Filled(int side, glm::u8vec4 color) {
    RgbaImage image;
    image.width = side;
    image.height = side;
    for (int i = 0; i < side * side; ++i) {
        image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return image;
}

// Finds the pixel in row order, four bytes each: in a picture 96 wide, x 2 and y 1 start at (96 +
// 2) * 4 = 392. The point must lie inside the picture, as no bounds are checked.
void Paint(RgbaImage& image, int x, int y, glm::u8vec4 color) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        image.pixels[at + channel] = color[static_cast<int>(channel)];
    }
}

// Red is the first of each four bytes, so steps of four from zero visit only that channel. The
// picture needs at least one pixel, or the division has a zero divisor.
double MeanRed(const RgbaImage& image) {
    double sum = 0.0;
    for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
        sum += image.pixels[at];
    }
    return sum / (image.width * image.height);
}

// The render's side against each icon size, the ratios the build meets included (1024 to
// 24 and 48 are not whole).
constexpr int kSource = 96;
// From 96, the sizes 24 and 48 divide evenly, while 5 and 7 leave icon pixels that cover a
// fraction of a source pixel, 19.2 across for size 5. Size 1 folds everything into one pixel and
// 96 keeps the size.
const std::vector<int> kTargets{1, 5, 7, 24, 48, 96};

TEST(IconPainterShrink, AnEvenPictureStaysEvenAtEveryRatio) {
    const glm::u8vec4 color{200, 100, 50, 255};
    for (const int size : kTargets) {
        SCOPED_TRACE(size);
        const RgbaImage small = IconPainter::Shrink(Filled(kSource, color), size);
        ASSERT_EQ(small.width, size);
        ASSERT_EQ(small.height, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Exact equality catches weights that do not add up to one, which would darken or
                // brighten some pixels at the uneven ratios.
                ASSERT_EQ(small.At(x, y), color) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(IconPainterShrink, KeepsThePicturesBrightnessAndWhereThingsAre) {
    // A bright square in the top left quarter, a quarter of the picture.
    RgbaImage picture = Filled(kSource, {0, 0, 0, 255});
    for (int y = 0; y < kSource / 2; ++y) {
        for (int x = 0; x < kSource / 2; ++x) {
            Paint(picture, x, y, {255, 0, 0, 255});
        }
    }
    for (const int size : kTargets) {
        SCOPED_TRACE(size);
        const RgbaImage small = IconPainter::Shrink(picture, size);
        // A quarter of the area at 255 averages 63.75, and the tolerance of 1 leaves room for
        // rounding to whole bytes.
        EXPECT_NEAR(MeanRed(small), 255.0 / 4.0, 1.0);
        // At size 1 both corners are the same pixel, so neither can be brighter.
        if (size > 1) {
            EXPECT_GT(small.At(0, 0).r, small.At(size - 1, size - 1).r);
        }
        // The picture is its own mirror image across the main diagonal, so these two corners must
        // agree if rows and columns are treated alike.
        EXPECT_EQ(small.At(size - 1, 0).r, small.At(0, size - 1).r) << "mirrored halves differ";
    }
    // Where the square's edge falls between icon pixels it stays sharp.
    const RgbaImage halves = IconPainter::Shrink(picture, 4);
    // Each icon pixel covers 24 source pixels here, so the square's edge at 48 falls exactly
    // between pixels 1 and 2 and neither may blend.
    EXPECT_EQ(halves.At(1, 1).r, 255);
    EXPECT_EQ(halves.At(2, 1).r, 0);
}

TEST(IconPainterTile, TheTileIsRoundedSymmetricAndSoftEdged) {
    for (const int size : {16, 48, 512}) {
        SCOPED_TRACE(size);
        RgbaImage icon = Filled(size, {10, 20, 30, 255});
        // Works on the picture in place, so the pixels read below are the cut ones.
        IconPainter::CutTile(icon);
        const int last = size - 1;
        const int middle = size / 2;
        EXPECT_EQ(icon.At(middle, middle), glm::u8vec4(10, 20, 30, 255)) << "inside is untouched";
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(icon.At(x, y).a, 0) << "corner " << x << ", " << y;
        }
        bool soft = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t alpha = icon.At(x, y).a;
                // The left-right and top-bottom mirrors, together with the swap of x and y, cover
                // all eight symmetries of a square.
                ASSERT_EQ(alpha, icon.At(last - x, y).a) << x << ", " << y;
                ASSERT_EQ(alpha, icon.At(x, last - y).a) << x << ", " << y;
                ASSERT_EQ(alpha, icon.At(y, x).a) << x << ", " << y;
                // One partly transparent pixel anywhere is enough to show that the edge is
                // smoothed.
                soft = soft || (alpha > 0 && alpha < 255);
            }
        }
        EXPECT_TRUE(soft) << "the edge is a hard cut";
        // Along the middle row the tile only grows more solid towards the centre.
        for (int x = 1; x <= middle; ++x) {
            EXPECT_GE(icon.At(x, middle).a, icon.At(x - 1, middle).a) << x;
        }
    }
    // Round, not square: where the edges are solid, the corner at the same inset is clear.
    RgbaImage large = Filled(512, {255, 255, 255, 255});
    IconPainter::CutTile(large);
    // The same inset of 24 is tested twice: halfway down the side it is already inside the tile,
    // while in the corner the rounding still cuts it away.
    EXPECT_EQ(large.At(24, 256).a, 255);
    EXPECT_EQ(large.At(24, 24).a, 0);
}

TEST(IconPainter, IconsGoWhereAnIconThemeKeepsThem) {
    const std::filesystem::path file = IconPainter::File("/usr/share/icons", 48);
    // The size appears twice in the folder name, so 48 gives 48x48 below the root that was passed
    // in.
    EXPECT_EQ(file.parent_path(), "/usr/share/icons/hicolor/48x48/apps");
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_EQ(file.stem(), IconPainter::File("/elsewhere", 512).stem()) << "one name at every size";
}

}  // namespace
