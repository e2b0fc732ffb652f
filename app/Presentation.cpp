/*
 * Connects the effects and UI systems to the render world through callbacks that fill its draw
 * lists, then installs the UI hit test.
 */
#include "app/Presentation.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrow::Pelloran::App {

engine::render::RenderWorld& InstallPresentation(
    engine::Engine& engine, std::unique_ptr<engine::render::Renderer> renderer) {
    // Ownership of the renderer moves into the render world; the caller gets back a reference to
    // that world.
    engine::render::RenderWorld& world =
        engine::render::RenderWorld::Install(engine, std::move(renderer));
    // Neither callback captures anything, so no local of this function has to outlive the call.
    world.SetWorldDrawCallback(
        [](const engine::render::Camera& camera, engine::render::WorldDrawList& list) {
            engine::render::EffectsWorld::FillCurrent(camera.view(), list);
        });
    world.SetUiDrawCallback(
        [](const engine::render::Viewport& viewport, engine::ui::UiDrawList& list) {
            engine::ui::UiSystem::Fill(viewport, list);
        });
    engine::ui::UiSystem::InstallHitTest();
    return world;
}

}  // namespace Kestrow::Pelloran::App
