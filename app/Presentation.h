#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Renderer.h"

namespace Kestrow::Pelloran::App {

// Puts the picture together on an engine: the render world drawing through `renderer`, the
// world effects (particles, trails, sprites) under each camera, the UI canvases over it all,
// and the UI's hit test for the pointer ("a tap on a control does not jump"). Call it before
// the scene loads.
engine::render::RenderWorld& InstallPresentation(
    engine::Engine& engine, std::unique_ptr<engine::render::Renderer> renderer);

}  // namespace Kestrow::Pelloran::App
