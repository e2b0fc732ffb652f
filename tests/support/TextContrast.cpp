#include "tests/support/TextContrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/ui/Text.h"

namespace testsupport {
namespace {

using engine::render::RgbaImage;

// A pixel counts as the text's when a channel moved by more than this (0..255) between the
// frames with and without it: the same frame drawn twice is byte-identical on our drivers, so
// this only keeps out the faint far fringe of a soft shadow, which nobody reads as the text.
constexpr int kChangedThreshold = 12;
// Coverage is how much of a pixel the letters' fill covers, 0..1, found from the frames drawn
// with the fill in its own colour and in its opposite. A letter pixel is one covered this much
// of the most any pixel is (the inside of the strokes, not their blended edges)...
constexpr float kLetterCoverage = 0.75f;
// ...the letters' colour is read where they cover this much of the most...
constexpr float kInkCoverage = 0.95f;
// ...and what lies under the fill is recovered only where the fill covers at most this much
// of the most, where taking the fill out again is exact to a step of the 8-bit channels.
constexpr float kUnderCoverage = 0.5f;
// Letters covered at most this much anywhere are not shown: a screen laid over them (the dim
// behind a dialog) or a fade has taken them, and nobody is meant to read them now.
constexpr float kShownCoverage = 0.5f;
// What touches the letters is read up to this many pixels out from them, which reaches an
// outline of two pixels and the first pixel of a bare text's ground.
constexpr int kTouchDistance = 2;
// A reading is the ratio that this share of what touches the letters reaches or beats, so a
// few pixels of a bar passing behind do not fail a text, while a sky that is too light behind
// one side of it (a drop shadow falls on the other) does.
constexpr float kGroundQuantile = 0.1f;
// Pixels around the text's changes that the reading looks at, for its outline and ground.
constexpr int kMargin = kTouchDistance + 1;

float Channel(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

glm::vec3 Colour(glm::u8vec4 pixel) {
    return {Channel(pixel.r), Channel(pixel.g), Channel(pixel.b)};
}

float Linear(float srgb) {
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

bool Differs(glm::u8vec4 a, glm::u8vec4 b, int threshold) {
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(static_cast<int>(a[channel]) - static_cast<int>(b[channel])) > threshold) {
            return true;
        }
    }
    return false;
}

std::string Hex(glm::vec3 colour) {
    std::array<char, 8> text{};
    const auto byte = [](float value) {
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", byte(colour.r), byte(colour.g),
                  byte(colour.b));
    return text.data();
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        path = up->name() + "/" + path;
    }
    return path;
}

// Chessboard distance of every pixel from the nearest marked one, counted up to `limit`
// (farther pixels read limit + 1).
std::vector<int> DistanceFrom(const std::vector<bool>& marked, int width, int height, int limit) {
    std::vector<int> distance(marked.size(), limit + 1);
    std::deque<int> queue;
    for (std::size_t at = 0; at < marked.size(); ++at) {
        if (marked[at]) {
            distance[at] = 0;
            queue.push_back(static_cast<int>(at));
        }
    }
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        const int next = distance[static_cast<std::size_t>(at)] + 1;
        if (next > limit) {
            continue;
        }
        const int x = at % width;
        const int y = at / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const auto neighbour = static_cast<std::size_t>(ny * width + nx);
                if (distance[neighbour] > next) {
                    distance[neighbour] = next;
                    queue.push_back(static_cast<int>(neighbour));
                }
            }
        }
    }
    return distance;
}

}  // namespace

float TextContrast::RequiredRatio(std::string_view text) {
    int codePoints = 0;
    for (const char byte : text) {
        // Every byte but a UTF-8 continuation byte starts a code point.
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) {
            ++codePoints;
        }
    }
    const bool symbol = codePoints == 1 && static_cast<unsigned char>(text.front()) >= 0x80u;
    return symbol ? kMinimumForIcons : kMinimum;
}

float TextContrast::RelativeLuminance(glm::vec3 srgb) {
    return 0.2126f * Linear(srgb.r) + 0.7152f * Linear(srgb.g) + 0.0722f * Linear(srgb.b);
}

float TextContrast::Ratio(float luminanceA, float luminanceB) {
    const auto [dark, light] = std::minmax(luminanceA, luminanceB);
    return (light + 0.05f) / (dark + 0.05f);
}

glm::vec3 TextContrast::Opposite(glm::vec3 ink) {
    return {ink.r > 0.5f ? 0.0f : 1.0f, ink.g > 0.5f ? 0.0f : 1.0f, ink.b > 0.5f ? 0.0f : 1.0f};
}

std::optional<TextContrast::Reading> TextContrast::Measure(const RgbaImage& with,
                                                           const RgbaImage& without,
                                                           const RgbaImage& opposite,
                                                           glm::vec3 ink) {
    const auto sameSize = [&with](const RgbaImage& other) {
        return other.width == with.width && other.height == with.height;
    };
    if (with.empty() || !sameSize(without) || !sameSize(opposite)) {
        return std::nullopt;
    }
    // Only the box around what the text changed is read.
    int left = with.width;
    int top = with.height;
    int right = -1;
    int bottom = -1;
    const auto rowBytes = static_cast<std::size_t>(with.width) * 4;
    for (int y = 0; y < with.height; ++y) {
        // Most rows are untouched by a text: skipped whole.
        const std::size_t row = static_cast<std::size_t>(y) * rowBytes;
        if (std::memcmp(&with.pixels[row], &without.pixels[row], rowBytes) == 0 &&
            std::memcmp(&with.pixels[row], &opposite.pixels[row], rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < with.width; ++x) {
            if (Differs(with.At(x, y), without.At(x, y), kChangedThreshold) ||
                Differs(with.At(x, y), opposite.At(x, y), kChangedThreshold)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    left = std::max(0, left - kMargin);
    top = std::max(0, top - kMargin);
    right = std::min(with.width - 1, right + kMargin);
    bottom = std::min(with.height - 1, bottom + kMargin);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>((y - top) * width + (x - left));
    };

    // The fill's coverage of each pixel, from how far its colour moved when the fill took the
    // opposite colour, on the channel where the two colours lie farthest apart (at least half
    // the range, by the choice of the opposite).
    const glm::vec3 away = Opposite(ink);
    int channel = 0;
    for (int c = 1; c < 3; ++c) {
        if (std::abs(ink[c] - away[c]) > std::abs(ink[channel] - away[channel])) {
            channel = c;
        }
    }
    const float span = std::abs(ink[channel] - away[channel]) * 255.0f;
    std::vector<float> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Reading reading;
    float most = 0.0f;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const glm::u8vec4 drawn = with.At(x, y);
            if (Differs(drawn, without.At(x, y), kChangedThreshold)) {
                ++reading.drawnPixels;
            }
            const float moved = std::abs(static_cast<float>(drawn[channel]) -
                                         static_cast<float>(opposite.At(x, y)[channel]));
            const float covered = std::min(1.0f, moved / span);
            coverage[index(x, y)] = covered;
            most = std::max(most, covered);
        }
    }
    if (reading.drawnPixels == 0) {
        return std::nullopt;
    }
    if (most < kShownCoverage) {
        reading.shown = false;
        return reading;
    }

    std::vector<bool> letters(coverage.size());
    glm::vec3 inkSum(0.0f);
    int inkCount = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const float covered = coverage[index(x, y)];
            if (covered >= kLetterCoverage * most) {
                letters[index(x, y)] = true;
                ++reading.inkPixels;
            }
            if (covered >= kInkCoverage * most) {
                inkSum += Colour(with.At(x, y));
                ++inkCount;
            }
        }
    }
    reading.ink = inkSum / static_cast<float>(std::max(inkCount, 1));
    const float inkLuminance = RelativeLuminance(reading.ink);

    // Under a pixel the fill covers by a share a, the frame shows ink * a + under * (1 - a).
    const std::vector<int> distance = DistanceFrom(letters, width, height, kTouchDistance);
    std::vector<std::pair<float, glm::vec3>> ground;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int reach = distance[index(x, y)];
            const float covered = coverage[index(x, y)];
            if (reach == 0 || reach > kTouchDistance || covered > kUnderCoverage * most) {
                continue;
            }
            const glm::vec3 under =
                glm::clamp((Colour(with.At(x, y)) - glm::vec3(ink) * covered) / (1.0f - covered),
                           glm::vec3(0.0f), glm::vec3(1.0f));
            ground.emplace_back(Ratio(inkLuminance, RelativeLuminance(under)), under);
        }
    }
    reading.groundPixels = static_cast<int>(ground.size());
    if (ground.empty()) {
        reading.ratio = 1.0f;
        return reading;
    }
    const auto at = ground.begin() + static_cast<std::ptrdiff_t>(
                                         kGroundQuantile * static_cast<float>(ground.size() - 1));
    std::nth_element(ground.begin(), at, ground.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    reading.ratio = at->first;
    reading.ground = at->second;
    return reading;
}

RgbaImage TextContrast::Draw(engine::render::RenderWorld& world) {
    world.renderer().Render(world);
    RgbaImage image;
    if (!world.renderer().ReadFrame(image)) {
        image = RgbaImage{};
    }
    return image;
}

std::optional<TextContrast::Reading> TextContrast::MeasureText(engine::render::RenderWorld& world,
                                                               engine::ui::Text& text,
                                                               const RgbaImage& with) {
    const glm::vec4 colour = text.color();
    text.SetColor(glm::vec4(Opposite(glm::vec3(colour)), colour.a));
    const RgbaImage opposite = Draw(world);
    // The alpha alone hides the fill, the outline and the shadow together.
    text.SetColor(glm::vec4(glm::vec3(colour), 0.0f));
    const RgbaImage without = Draw(world);
    text.SetColor(colour);
    return Measure(with, without, opposite, glm::vec3(colour));
}

std::optional<TextContrast::Reading> TextContrast::MeasureText(engine::render::RenderWorld& world,
                                                               engine::ui::Text& text) {
    return MeasureText(world, text, Draw(world));
}

std::vector<TextContrast::Finding> TextContrast::MeasureShownTexts(
    engine::render::RenderWorld& world) {
    std::vector<Finding> findings;
    const RgbaImage with = Draw(world);
    for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>()) {
        // A text on its way in or out is not read until it stands.
        if (!text->isActiveAndEnabled() || text->text().empty() || text->color().a < 1.0f) {
            continue;
        }
        const std::optional<Reading> reading = MeasureText(world, *text, with);
        if (reading && reading->shown) {
            findings.push_back(Finding{PathOf(text->gameObject()) + " '" + text->text() + "'",
                                       *reading, text->text()});
        }
    }
    return findings;
}

glm::vec3 TextContrast::Lab(glm::vec3 srgb) {
    // Linear sRGB to CIE XYZ under D65, scaled to the white point, then to L*a*b*.
    const glm::vec3 linear(Linear(srgb.r), Linear(srgb.g), Linear(srgb.b));
    const glm::vec3 xyz((0.4124f * linear.r + 0.3576f * linear.g + 0.1805f * linear.b) / 0.95047f,
                        0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b,
                        (0.0193f * linear.r + 0.1192f * linear.g + 0.9505f * linear.b) / 1.08883f);
    constexpr float kEpsilon = 216.0f / 24389.0f;
    constexpr float kKappa = 24389.0f / 27.0f;
    const auto f = [&](float t) {
        return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
    };
    const glm::vec3 fx(f(xyz.x), f(xyz.y), f(xyz.z));
    return {116.0f * fx.y - 16.0f, 500.0f * (fx.x - fx.y), 200.0f * (fx.y - fx.z)};
}

std::optional<float> TextContrast::ColourDifference(const RgbaImage& with, const RgbaImage& without,
                                                    float share) {
    if (with.empty() || with.width != without.width || with.height != without.height) {
        return std::nullopt;
    }
    std::vector<float> differences;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const glm::u8vec4 shown = with.At(x, y);
            const glm::u8vec4 behind = without.At(x, y);
            if (Differs(shown, behind, kChangedThreshold)) {
                const glm::vec3 apart = Lab(Colour(shown)) - Lab(Colour(behind));
                differences.push_back(std::sqrt(glm::dot(apart, apart)));
            }
        }
    }
    if (differences.empty()) {
        return std::nullopt;
    }
    const auto at = differences.begin() +
                    static_cast<std::ptrdiff_t>(std::clamp(1.0f - share, 0.0f, 1.0f) *
                                                static_cast<float>(differences.size() - 1));
    std::nth_element(differences.begin(), at, differences.end());
    return *at;
}

std::string TextContrast::Describe(const Finding& finding) {
    const Reading& reading = finding.reading;
    std::array<char, 16> ratio{};
    std::snprintf(ratio.data(), ratio.size(), "%.2f:1", static_cast<double>(reading.ratio));
    std::string line = finding.what + " at " + ratio.data();
    if (!reading.shown) {
        return line + " (covered or faded)";
    }
    return line + " (ink " + Hex(reading.ink) + " on " + Hex(reading.ground) + ", " +
           std::to_string(reading.inkPixels) + " ink pixels of " +
           std::to_string(reading.drawnPixels) + ")";
}

}  // namespace testsupport
