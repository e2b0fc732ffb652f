#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"

namespace engine::ui {

class Canvas;
class Graphic;
class ILayoutController;
class RectTransform;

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
    // The window-pixel centre of a rectangle as drawn now (turned and scaled), on the current
    // viewport unless one is given: where a scripted tap on a named control goes.
    static glm::vec2 WindowCenterOf(const RectTransform& rect);
    static glm::vec2 WindowCenterOf(const render::Viewport& viewport, const RectTransform& rect);
    // Reference pixels written as a script writes them (origin top left, y down) to window
    // pixels on the current viewport.
    static glm::vec2 ReferenceToWindow(glm::vec2 referenceTopLeft);
    static glm::vec2 ReferenceToWindow(const render::Viewport& viewport,
                                       glm::vec2 referenceTopLeft);

    // Layout groups and fitters join while active and enabled; ResolveLayout runs them,
    // parents first (the draw and the hit test do so first).
    static void RegisterLayout(ILayoutController& controller, const Component& owner);
    static void UnregisterLayout(ILayoutController& controller);
    static void ResolveLayout();

    // Makes engine::Input ask IsPointerOverUI, so a tap on a UI control does not jump. The
    // program calls it once at start; Input::Reset removes it.
    static void InstallHitTest();

    // Forgets every canvas (between tests).
    static void Reset();
};

}  // namespace engine::ui
