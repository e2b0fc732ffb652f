#include "app/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/time/ManualClock.h"
#include "scenes/CharacterModel.h"

namespace Kestrow::Pelloran::App {
namespace {

using engine::render::RgbaImage;

// Twice the largest icon: every size is shrunk from it, so even 512 px has smooth edges.
constexpr int kRenderSize = 1024;

// The tile's inset from the icon's edge and its corner radius, as shares of the icon's side:
// the proportions desktops draw their own rounded icons with.
constexpr float kTileInset = 1.0f / 32.0f;
constexpr float kTileCorner = 0.22f;

// The endless game's dusk sky (its theme's top and middle colours), behind the character.
constexpr glm::vec4 kSkyTop{0x5C / 255.0f, 0x6B / 255.0f, 0xC7 / 255.0f, 1.0f};
constexpr glm::vec4 kSkyBottom{0xDB / 255.0f, 0x8C / 255.0f, 0xA8 / 255.0f, 1.0f};
// The same theme's bar: a light top and saturated sides.
constexpr glm::vec4 kBarTop{0xFA / 255.0f, 0xED / 255.0f, 0xD6 / 255.0f, 1.0f};
constexpr glm::vec4 kBarSide{0xED / 255.0f, 0x73 / 255.0f, 0x5C / 255.0f, 1.0f};
// Keeps the bar's stripe out of the part of the bar the icon shows.
constexpr glm::vec4 kStripeAway{-1.0f, 0.0f, 0.0f, 0.0f};

// Two planks of a tower running across the tile, wider than the view so their ends are never
// seen: the one under the character's feet and, a little turned, the one it landed on before;
// metres, as the game's bars.
constexpr int kBars = 2;
constexpr glm::vec3 kBarSize{6.0f, 0.26f, 1.1f};
constexpr float kLowerBarTurn = 6.0f;
constexpr float kBarCorner = 0.12f;
constexpr int kBarCornerSegments = 3;
// The character is the 1 m ball of the game standing on the bar, turned a little so its face
// is seen in three quarters and its ears apart.
constexpr glm::vec3 kCharacterAt{0.0f, 0.0f, 0.0f};
constexpr float kCharacterRadius = 0.5f;
constexpr glm::vec3 kCharacterTurn{0.0f, -12.0f, 0.0f};
// A narrow lens from slightly above, framing the character and a strip of the tower: the
// character is about half the tile's width, readable down to the smallest size.
constexpr float kFieldOfView = 30.0f;
constexpr glm::vec3 kCameraAt{0.0f, 0.66f, -4.2f};
constexpr glm::vec3 kCameraTilt{10.0f, 0.0f, 0.0f};
// The game's sun: from above, on the left and a little behind the camera.
constexpr glm::vec3 kSunAngles{52.0f, 35.0f, 0.0f};
constexpr glm::vec4 kSunColor{1.0f, 0.96f, 0.90f, 1.0f};
constexpr float kSunIntensity = 0.55f;

void BuildScene() {
    engine::render::RenderSettings& settings = engine::render::RenderWorld::Current()->settings();
    settings.skyTopColor = kSkyTop;
    settings.skyBottomColor = kSkyBottom;
    settings.fog = false;

    engine::GameObject& sun = engine::CreateGameObject("Sun");
    sun.transform().SetEulerAngles(kSunAngles);
    auto& light = sun.AddComponent<engine::render::Light>();
    light.color = kSunColor;
    light.intensity = kSunIntensity;

    const auto plank =
        engine::render::MeshBuilder::RoundedBox(kBarSize, kBarCorner, kBarCornerSegments);
    auto paint =
        std::make_shared<engine::render::Material>(std::string(engine::render::Material::kBar));
    paint->SetColor("_Color1", kBarTop);
    paint->SetColor("_Color2", kBarSide);
    paint->SetVector("_UVOffset", kStripeAway);
    for (int level = 0; level < kBars; ++level) {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        const float top =
            kCharacterAt.y - kCharacterRadius - static_cast<float>(level) * kBarSize.y;
        bar.transform().SetPosition({kCharacterAt.x, top - kBarSize.y / 2.0f, kCharacterAt.z});
        bar.transform().SetEulerAngles({0.0f, static_cast<float>(level) * kLowerBarTurn, 0.0f});
        auto& look = bar.AddComponent<engine::render::MeshRenderer>();
        look.SetMesh(plank);
        look.SetSharedMaterial(paint);
    }

    engine::GameObject& character = engine::CreateGameObject("Character");
    character.transform().SetPosition(kCharacterAt);
    character.transform().SetEulerAngles(kCharacterTurn);
    Scenes::BuildCharacterModel(character);

    engine::GameObject& eye = engine::CreateGameObject("Camera");
    eye.transform().SetPosition(kCameraAt);
    eye.transform().SetEulerAngles(kCameraTilt);
    eye.AddComponent<engine::render::Camera>().fieldOfView = kFieldOfView;
}

// The distance from a point to the rounded tile of the icon's side `side`, negative inside.
float OutsideTile(float x, float y, float side) {
    const float half = side * (0.5f - kTileInset);
    const float corner = side * kTileCorner;
    const float centre = side / 2.0f;
    const float qx = std::abs(x - centre) - (half - corner);
    const float qy = std::abs(y - centre) - (half - corner);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

}  // namespace

std::filesystem::path IconPainter::File(const std::filesystem::path& themes, int size) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    return themes / "hicolor" / square / "apps" / (std::string(PELLORAN_APP_ID) + ".png");
}

RgbaImage IconPainter::Shrink(const RgbaImage& source, int size) {
    RgbaImage out;
    out.width = size;
    out.height = size;
    out.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const double step = static_cast<double>(source.width) / size;
    // How much of source cell `cell` lies in [from, to), along one axis.
    const auto overlap = [](int cell, double from, double to) {
        return std::max(0.0, std::min<double>(cell + 1, to) - std::max<double>(cell, from));
    };
    for (int y = 0; y < size; ++y) {
        const double top = y * step;
        const double bottom = top + step;
        for (int x = 0; x < size; ++x) {
            const double left = x * step;
            const double right = left + step;
            std::array<double, 4> sum{};
            for (int sy = static_cast<int>(top); sy < std::min<double>(bottom, source.height);
                 ++sy) {
                const double weightY = overlap(sy, top, bottom);
                for (int sx = static_cast<int>(left); sx < std::min<double>(right, source.width);
                     ++sx) {
                    const double weight = weightY * overlap(sx, left, right);
                    const glm::u8vec4 pixel = source.At(sx, sy);
                    for (int channel = 0; channel < 4; ++channel) {
                        sum[static_cast<std::size_t>(channel)] += weight * pixel[channel];
                    }
                }
            }
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                const double mean = sum[channel] / (step * step);
                out.pixels[at + channel] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(mean), 0L, 255L));
            }
        }
    }
    return out;
}

void IconPainter::CutTile(RgbaImage& image) {
    const float side = static_cast<float>(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Measured at the pixel's centre: a pixel half outside is half covered.
            const float distance =
                OutsideTile(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, side);
            const float cover = std::clamp(0.5f - distance, 0.0f, 1.0f);
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                 static_cast<std::size_t>(x)) *
                    4 +
                3;
            image.pixels[at] = static_cast<std::uint8_t>(
                std::lround(static_cast<float>(image.pixels[at]) * cover));
        }
    }
}

bool IconPainter::PaintAll(const std::filesystem::path& themes, std::string& error) {
    engine::render::WindowOptions options;
    options.width = kRenderSize;
    options.height = kRenderSize;
    options.offscreen = true;
    options.resizable = false;
    options.highDpi = false;
    options.vsync = false;
    auto window = engine::render::Window::Create(options);
    if (!window) {
        error = "cannot draw the icons offscreen: " + window.Error();
        return false;
    }
    // The icon is square: the whole window is the picture, with no letterbox.
    engine::render::Viewport square;
    square.windowSize = glm::vec2(kRenderSize);
    square.gameSize = glm::vec2(kRenderSize);
    engine::render::Screen::SetViewport(square);
    auto renderer = engine::render::GlRenderer::Create(window.Value()->api());
    if (!renderer) {
        error = "cannot draw the icons: " + renderer.Error();
        return false;
    }
    RgbaImage picture;
    {
        engine::Engine engine(std::make_unique<engine::ManualClock>());
        engine::render::GlRenderer& drawing = *renderer.Value();
        engine::render::RenderWorld::Install(engine, std::move(renderer.Value()));
        BuildScene();
        engine.Tick();
        if (!drawing.ReadFrame(picture) || picture.width != kRenderSize ||
            picture.height != kRenderSize) {
            error = "cannot read back the icon's picture";
            return false;
        }
    }
    // Every part of the scene is opaque, whatever alpha the back buffer kept.
    for (std::size_t alpha = 3; alpha < picture.pixels.size(); alpha += 4) {
        picture.pixels[alpha] = 255;
    }
    engine::render::Screen::Reset();
    for (const int size : kSizes) {
        RgbaImage icon = Shrink(picture, size);
        CutTile(icon);
        const std::filesystem::path file = File(themes, size);
        std::error_code made;
        std::filesystem::create_directories(file.parent_path(), made);
        if (made || !engine::render::Screenshot::SavePng(icon, file)) {
            error = "cannot write the icon '" + file.string() + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Kestrow::Pelloran::App
