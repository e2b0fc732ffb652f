#pragma once

#include <string_view>

#include "platform/engine/render/RgbaImage.h"

namespace engine::render {

class RenderWorld;

// A backend that draws a RenderWorld's frame. The world calls Render once per engine frame,
// then Present; ReadFrame, between the two, copies the picture just drawn.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual std::string_view name() const noexcept = 0;
    virtual void Render(RenderWorld& world) = 0;
    virtual void Present() = 0;
    // The whole drawable, false when there is no picture (the null backend).
    virtual bool ReadFrame(RgbaImage& out) = 0;

  protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    Renderer& operator=(const Renderer&) = default;
};

}  // namespace engine::render
