#pragma once

#include <cstdint>

#include "platform/engine/render/Renderer.h"

namespace engine::render {

// Headless: draws nothing and costs nothing (not even the cull), so a headless run pays only
// for the game. It counts frames, for tests that need to know the hook ran.
class NullRenderer final : public Renderer {
  public:
    std::string_view name() const noexcept override { return "null"; }
    void Render(RenderWorld& world) override;
    void Present() override {}
    bool ReadFrame(RgbaImage& out) override;

    std::uint64_t frameCount() const noexcept { return frames_; }

  private:
    std::uint64_t frames_ = 0;
};

}  // namespace engine::render
