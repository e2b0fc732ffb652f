#pragma once

#include <array>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "platform/engine/render/GlApi.h"
#include "platform/engine/render/RenderResult.h"

namespace engine::render {

// A linked vertex + fragment program and the locations of the uniforms the renderer sets.
// Sources are written without their `#version` line; Create puts the right one in front for
// the context's API. Needs a current GL context for its whole life.
class GlProgram {
  public:
    // Every uniform any of our programs uses; a program without one reads location -1, which
    // GL ignores on set.
    enum Uniform {
        kViewProjection,
        kColor,
        kColor1,
        kColor2,
        kUVOffset,
        kColorAdditive,
        kTopColor,
        kBottomColor,
        kLightDirection,
        kLightColor,
        kAmbient,
        kFogColor,
        kFogRange,
        kFogAmount,
        kTexture,
        kCoverage,
        kScreenSize,
        kUniformCount
    };

    static RenderResult<GlProgram> Create(GlApi api, std::string_view name,
                                          std::string_view vertexSource,
                                          std::string_view fragmentSource);
    // As Create, with a vertex stage compiled once by CompileStage and shared by several
    // programs (the caller keeps it and deletes it when it is done with them all).
    static RenderResult<GlProgram> CreateWithVertexStage(GlApi api, std::string_view name,
                                                         GLuint vertexStage,
                                                         std::string_view fragmentSource);
    // One compiled stage (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER), or 0 with the driver's
    // message in `error`.
    static GLuint CompileStage(GLenum stage, GlApi api, std::string_view source,
                               std::string& error);

    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint id() const noexcept { return program_; }
    GLint location(Uniform uniform) const noexcept { return locations_[uniform]; }

  private:
    GlProgram() = default;
    static RenderResult<GlProgram> Link(std::string_view name, GLuint vertex, GLuint fragment);

    GLuint program_ = 0;
    std::array<GLint, kUniformCount> locations_{};
};

}  // namespace engine::render
