#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RgbaImage.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/render/WorldDrawList.h"

namespace engine {
class Engine;
}

namespace engine::render {

class Camera;
class Light;
class MeshRenderer;

// The current engine's drawable scene: the cameras, mesh renderers and lights that are active
// and enabled (they join in OnEnable and leave in OnDisable), the scene's RenderSettings, and
// the backend that draws it all as the engine's render hook.
//
// Install one on an engine as PhysicsWorld is installed: the engine then owns it (through its
// render hook) and it goes with the engine, after the scene's components have left it. With
// none installed Current() is null and the render components simply do not register.
//
// A frame, for each camera in ascending depth: its clear (sky gradient, colour or nothing),
// the opaque meshes inside its frustum sorted by material, then the world draw list the hook
// fills for that camera (effects); after every camera, the UI draw list over the whole
// window. The game rectangle's letterbox bars show the sky's bottom colour.
//
// Main thread only. Anything the backend draws with must outlive the engine (the window).
class RenderWorld {
  public:
    using WorldDrawCallback = std::function<void(const Camera&, WorldDrawList&)>;
    using UiDrawCallback = std::function<void(const Viewport&, ui::UiDrawList&)>;

    explicit RenderWorld(std::unique_ptr<Renderer> renderer);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // Creates a world drawing through `renderer` (null: a NullRenderer), installs it as
    // `engine`'s render hook (replacing any) and enters the active render components already
    // in the scene.
    static RenderWorld& Install(Engine& engine, std::unique_ptr<Renderer> renderer);
    // The current engine's world, or nullptr when none is installed on it.
    static RenderWorld* Current();

    RenderSettings& settings() noexcept { return settings_; }
    const RenderSettings& settings() const noexcept { return settings_; }
    Renderer& renderer() noexcept { return *renderer_; }

    void SetWorldDrawCallback(WorldDrawCallback callback) { worldDraw_ = std::move(callback); }
    void SetUiDrawCallback(UiDrawCallback callback) { uiDraw_ = std::move(callback); }
    // The backends' side of the hooks: fills the world list for `camera` (after clearing it)
    // and the UI list for `viewport`. Lists keep their capacity.
    void FillWorldDrawList(const Camera& camera, WorldDrawList& list) const;
    void FillUiDrawList(const Viewport& viewport, ui::UiDrawList& list) const;

    // The frame: Render, an asked-for screenshot, then Present.
    void RenderFrame();
    // The next frame drawn is also written to `file` as PNG; the outcome is logged and
    // readable from lastScreenshotSaved() after that frame.
    void RequestScreenshot(std::filesystem::path file);
    std::optional<bool> lastScreenshotSaved() const noexcept { return screenshotSaved_; }

    // Registration, called by the components.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddMeshRenderer(MeshRenderer& renderer);
    void RemoveMeshRenderer(MeshRenderer& renderer);
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    // Cameras in drawing order (ascending depth, stable), refreshed each frame.
    std::span<Camera* const> cameras();
    std::span<MeshRenderer* const> meshRenderers() const noexcept { return renderers_; }
    // The camera drawn first (lowest depth), or nullptr.
    Camera* mainCamera();
    // The light of the scene: the first that became active, or nullptr (ambient only).
    const Light* light() const noexcept { return lights_.empty() ? nullptr : lights_.front(); }

  private:
    template <typename T>
    static void Join(std::vector<T*>& list, T& item);
    template <typename T>
    static void Leave(std::vector<T*>& list, T& item);

    std::unique_ptr<Renderer> renderer_;
    RenderSettings settings_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    WorldDrawCallback worldDraw_;
    UiDrawCallback uiDraw_;
    std::optional<std::filesystem::path> screenshotFile_;
    std::optional<bool> screenshotSaved_;
    RgbaImage screenshot_;
    const Engine* engine_ = nullptr;
};

}  // namespace engine::render
