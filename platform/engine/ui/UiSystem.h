#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/UiDrawList.h"

namespace engine::ui {

class Canvas;
class Graphic;

// The canvases that are active and enabled, what they draw and what the pointer is over.
//
// Canvases join in OnEnable and leave in OnDisable, so the list holds only live canvases of
// the current engine (an engine's teardown disables them all). Draw order: canvases by
// sortOrder (then nesting, then enabling order), and within a canvas its objects depth first
// in child order, each object's graphics in component order. Inactive objects, disabled
// graphics and objects without a RectTransform draw nothing.
//
// Main thread only.
class UiSystem {
  public:
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
    static std::size_t canvasCount() noexcept;

    // The frame's UI, for the renderer: clears `list` and fills it back to front.
    static void Fill(const render::Viewport& viewport, UiDrawList& list);

    // The topmost active raycast target under a window pixel (turned and scaled as drawn),
    // or nullptr. The current viewport unless one is given.
    static Graphic* RaycastTopmost(glm::vec2 windowPosition);
    static Graphic* RaycastTopmost(const render::Viewport& viewport, glm::vec2 windowPosition);
    static bool IsPointerOverUI(glm::vec2 windowPosition) {
        return RaycastTopmost(windowPosition) != nullptr;
    }
    // Makes engine::Input ask IsPointerOverUI, so a tap on a UI control does not jump. The
    // program calls it once at start; Input::Reset removes it.
    static void InstallHitTest();

    // Forgets every canvas (between tests).
    static void Reset();
};

}  // namespace engine::ui
