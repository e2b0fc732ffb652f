/*
 * Keeps the lists of active cameras, mesh renderers and lights and runs each frame through the
 * renderer. Install gives the engine's render callback ownership of the world, then fills the
 * lists from components already enabled; others come and go through the Add and Remove methods. A
 * component stores its own list position in registryIndex_, so it is found without a search, and
 * every change to a list must keep those positions in step. RenderFrame draws, saves a requested
 * screenshot, then presents.
 */
#include "platform/engine/render/RenderWorld.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullRenderer.h"
#include "platform/engine/render/Screenshot.h"

namespace engine::render {

namespace {

// The installed world and the engine whose hook owns it; cleared when the world goes.
RenderWorld*& Installed() {
    static RenderWorld* world = nullptr;
    return world;
}

const Engine*& InstalledEngine() {
    static const Engine* engine = nullptr;
    return engine;
}

constexpr std::size_t kNotRegistered = static_cast<std::size_t>(-1);

}  // namespace

RenderWorld::RenderWorld(std::unique_ptr<Renderer> renderer)
    : renderer_(renderer != nullptr ? std::move(renderer) : std::make_unique<NullRenderer>()) {}

RenderWorld::~RenderWorld() {
    // Components can outlive the world, and a stale index would make Join on a later world skip
    // them.
    for (Camera* camera : cameras_) {
        camera->registryIndex_ = kNotRegistered;
    }
    for (MeshRenderer* renderer : renderers_) {
        renderer->registryIndex_ = kNotRegistered;
    }
    for (Light* light : lights_) {
        light->registryIndex_ = kNotRegistered;
    }
    // A world that is no longer the installed one must leave its successor's entry alone.
    if (Installed() == this) {
        Installed() = nullptr;
        InstalledEngine() = nullptr;
    }
}

RenderWorld& RenderWorld::Install(Engine& engine, std::unique_ptr<Renderer> renderer) {
    // The callback's copy of this pointer keeps the world alive once the local one goes, so the
    // returned reference lasts as long as the engine holds the hook.
    auto owned = std::make_shared<RenderWorld>(std::move(renderer));
    RenderWorld& world = *owned;
    // The old world (if any) goes with the old hook; the slot then names the new one.
    engine.SetRenderCallback([owned] { owned->RenderFrame(); });
    Installed() = &world;
    InstalledEngine() = &engine;
    world.engine_ = &engine;
    // Has to follow the callback swap: the old world's destructor resets the indexes, and until
    // then Join would take these components for registered.
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) {
            world.AddCamera(*camera);
        }
    }
    for (MeshRenderer* meshRenderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (meshRenderer->isActiveAndEnabled()) {
            world.AddMeshRenderer(*meshRenderer);
        }
    }
    for (Light* light : engine.FindObjectsOfType<Light>()) {
        if (light->isActiveAndEnabled()) {
            world.AddLight(*light);
        }
    }
    return world;
}

RenderWorld* RenderWorld::Current() {
    const Engine* engine = Engine::Current();
    // An installed world is hidden while a different engine is current, so components do not
    // register with another engine's scene.
    return engine != nullptr && engine == InstalledEngine() ? Installed() : nullptr;
}

template <typename T>
void RenderWorld::Join(std::vector<T*>& list, T& item) {
    // Adding twice is harmless: the index doubles as the registered flag.
    if (item.registryIndex_ != kNotRegistered) {
        return;
    }
    item.registryIndex_ = list.size();
    list.push_back(&item);
}

template <typename T>
void RenderWorld::Leave(std::vector<T*>& list, T& item) {
    const std::size_t index = item.registryIndex_;
    // The last test keeps an index that belongs to another list from removing someone else's
    // entry.
    if (index == kNotRegistered || index >= list.size() || list[index] != &item) {
        return;
    }
    // Order matters for cameras (ties in depth) and lights (the first one lights), and there
    // are few of them: keep it.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    // With A, B, C at 0, 1, 2, removing A moves B to 0 and C to 1.
    for (std::size_t i = index; i < list.size(); ++i) {
        list[i]->registryIndex_ = i;
    }
    item.registryIndex_ = kNotRegistered;
}

void RenderWorld::AddCamera(Camera& camera) {
    Join(cameras_, camera);
}
void RenderWorld::RemoveCamera(Camera& camera) {
    Leave(cameras_, camera);
}
void RenderWorld::AddLight(Light& light) {
    Join(lights_, light);
}
void RenderWorld::RemoveLight(Light& light) {
    Leave(lights_, light);
}
void RenderWorld::AddMeshRenderer(MeshRenderer& renderer) {
    Join(renderers_, renderer);
}

// Renderers are many (a tower of bars) and their order means nothing (the queue sorts them):
// the last one takes the place of the one that leaves.
void RenderWorld::RemoveMeshRenderer(MeshRenderer& renderer) {
    const std::size_t index = renderer.registryIndex_;
    if (index == kNotRegistered || index >= renderers_.size() || renderers_[index] != &renderer) {
        return;
    }
    renderers_[index] = renderers_.back();
    renderers_[index]->registryIndex_ = index;
    renderers_.pop_back();
    // Comes last because the leaving renderer may itself be the back entry, whose index was just
    // rewritten above.
    renderer.registryIndex_ = kNotRegistered;
}

// The span views cameraOrder_, which the next call, mainCamera() included, refills.
std::span<Camera* const> RenderWorld::cameras() {
    // An insertion sort: stable like std::stable_sort, but without its scratch buffer (a heap
    // allocation every frame), and there are only a few cameras.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < cameraOrder_.size(); ++i) {
        Camera* moving = cameraOrder_[i];
        std::size_t j = i;
        // Strictly greater keeps ties in joining order: depths 2, 1, 1 become the first 1, the
        // second 1, then 2.
        for (; j > 0 && cameraOrder_[j - 1]->depth > moving->depth; --j) {
            cameraOrder_[j] = cameraOrder_[j - 1];
        }
        cameraOrder_[j] = moving;
    }
    return cameraOrder_;
}

Camera* RenderWorld::mainCamera() {
    const std::span<Camera* const> ordered = cameras();
    return ordered.empty() ? nullptr : ordered.front();
}

void RenderWorld::FillWorldDrawList(const Camera& camera, WorldDrawList& list) const {
    // Cleared even without a callback, so the last frame's contents are not drawn again.
    list.Clear();
    if (worldDraw_) {
        worldDraw_(camera, list);
    }
}

void RenderWorld::FillUiDrawList(const Viewport& viewport, ui::UiDrawList& list) const {
    list.Clear();
    if (uiDraw_) {
        uiDraw_(viewport, list);
    }
}

void RenderWorld::RenderFrame() {
    renderer_->Render(*this);
    if (screenshotFile_.has_value()) {
        const std::filesystem::path file = std::move(*screenshotFile_);
        // Moving the path out leaves the optional engaged; without the reset each later frame
        // would save again.
        screenshotFile_.reset();
        // SavePng runs only if a picture was read, so a NullRenderer always ends in false here.
        screenshotSaved_ =
            renderer_->ReadFrame(screenshot_) && Screenshot::SavePng(screenshot_, file);
        if (*screenshotSaved_) {
            Log::Info("Screenshot saved to {}", file.string());
        } else {
            Log::Error("Screenshot not saved to {} (renderer {})", file.string(),
                       renderer_->name());
        }
    }
    renderer_->Present();
}

void RenderWorld::RequestScreenshot(std::filesystem::path file) {
    // A second request before the next frame replaces the first, and only the later file is
    // written.
    screenshotFile_ = std::move(file);
    screenshotSaved_.reset();
}

}  // namespace engine::render
