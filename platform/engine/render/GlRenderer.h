#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/render/DrawQueue.h"
#include "platform/engine/render/GlApi.h"
#include "platform/engine/render/GlMeshCache.h"
#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/GlStreamBuffer.h"
#include "platform/engine/render/GlTextureCache.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderResult.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/UiDrawList.h"
#include "platform/engine/render/WorldDrawList.h"

namespace engine::render {

class Camera;
struct RenderSettings;

// The OpenGL backend (through epoxy), for GL 3.3 core and ES 3.0 alike. It draws into the
// context current on the calling thread, sized by Screen::viewport() (window pixels times
// pixelScale); `present` shows the frame (the window's buffer swap). Without one the picture
// stays in the back buffer (offscreen frames, image tests) and Present waits until the GPU has
// drawn it, so offscreen frames never pile up in the driver.
//
// A steady frame allocates nothing: the draw queue, the two draw lists and the GPU stream
// buffers keep their size from frame to frame.
class GlRenderer final : public Renderer {
  public:
    // Fails (with the reason) when the UI's program, which every screen draws with, does not
    // compile or link. The other programs are built when a frame first needs them, so a screen
    // compiles only what it draws; one that fails then is logged once and its draws are left
    // out.
    static RenderResult<std::unique_ptr<GlRenderer>> Create(GlApi api,
                                                            std::function<void()> present = {});
    ~GlRenderer() override;

    std::string_view name() const noexcept override { return "gl"; }
    void Render(RenderWorld& world) override;
    void Present() override;
    bool ReadFrame(RgbaImage& out) override;

    // The last frame's opaque draws (renderers drawn) and the renderers its cameras culled, for
    // tests and the bench.
    std::size_t lastDrawCount() const noexcept { return lastDraws_; }
    std::size_t lastCulledCount() const noexcept { return lastCulled_; }
    // The GL draw calls the last frame made for its opaque meshes (renderers that share a mesh
    // and a material go in one) and for its UI (commands with the same texture and clip that
    // follow each other go in one).
    std::size_t lastOpaqueCallCount() const noexcept { return lastOpaqueCalls_; }
    std::size_t lastUiCallCount() const noexcept { return lastUiCalls_; }
    // Programs built so far (for tests: a screen builds only those it draws with).
    std::size_t builtProgramCount() const noexcept;

  private:
    enum ProgramSlot { kStandard, kBar, kUnlit, kSky, kWorld, kUi, kProgramCount };
    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    GlRenderer(GlApi api, std::function<void()> present);
    std::string Build();
    // The program of `slot`, built on first use; null once it has failed to build.
    const GlProgram* Program(std::uint32_t slot);
    std::string BuildProgram(std::uint32_t slot);

    std::uint32_t ShaderRank(const Material& material);
    // Per instance of an opaque mesh draw, as the mesh vertex stage reads it.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
    };

    bool CoversWindow(RenderWorld& world, const PixelRect& game, glm::ivec2 drawable);
    void DrawCamera(RenderWorld& world, const Camera& camera, const PixelRect& game);
    void DrawSky(const RenderSettings& settings);
    void DrawOpaque(RenderWorld& world, const glm::mat4& viewProjection);
    void SetSceneUniforms(const GlProgram& program, const RenderWorld& world,
                          const glm::mat4& viewProjection);
    void SetMaterialUniforms(const GlProgram& program, const Material& material);
    void UploadInstances();
    void BindInstances(std::size_t first);
    void DrawWorldList(const RenderSettings& settings, const glm::mat4& viewProjection);
    void DrawUi(const Viewport& viewport, glm::ivec2 drawable);

    GlApi api_;
    std::function<void()> present_;
    std::array<std::optional<GlProgram>, kProgramCount> programs_;
    std::array<bool, kProgramCount> unbuildable_{};
    GLuint meshVertex_ = 0;  // the mesh programs' one vertex stage, compiled once for all
    GlMeshCache meshes_;
    GlTextureCache textures_;
    std::unique_ptr<GlStreamBuffer> worldBuffer_;
    std::unique_ptr<GlStreamBuffer> uiBuffer_;
    GLuint emptyVertexArray_ = 0;  // the sky draws from vertex numbers alone
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;  // bytes
    std::vector<Instance> instances_;  // in the draw queue's order
    DrawQueue queue_;
    WorldDrawList worldList_;
    ui::UiDrawList uiList_;
    Material fallback_;
    std::vector<std::string> unknownShaders_;  // named once in the log each
    glm::ivec2 lastDrawable_{0};
    std::size_t lastDraws_ = 0;
    std::size_t lastCulled_ = 0;
    std::size_t lastOpaqueCalls_ = 0;
    std::size_t lastUiCalls_ = 0;
};

}  // namespace engine::render
