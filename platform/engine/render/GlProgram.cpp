/*
 * Builds OpenGL programs from shader source and owns the resulting program object. Create compiles
 * the vertex stage and hands it to CreateWithVertexStage, which compiles the fragment stage and
 * calls Link; a failure at any stage comes back as a RenderResult carrying the driver's log. Each
 * function deletes the shader it compiled itself, and the GlProgram deletes the program. Uniform
 * locations are looked up once, after linking. Building needs a current GL context.
 */
#include "platform/engine/render/GlProgram.h"

#include <utility>

#include <SDL.h>

namespace engine::render {

namespace {

// Names in the same order as GlProgram::Uniform.
constexpr std::array<const char*, GlProgram::kUniformCount> kUniformNames{
    "uViewProjection", "uColor",     "uColor1",      "uColor2",         "uUVOffset",
    "uColorAdditive",  "uTopColor",  "uBottomColor", "uLightDirection", "uLightColor",
    "uAmbient",        "uFogColor",  "uFogRange",    "uFogAmount",      "uTexture",
    "uCoverage",       "uScreenSize"};

// GLSL requires the version directive before any other code, so shader bodies must not bring their
// own. ES has no default float precision in fragment shaders, hence the extra line there.
constexpr std::string_view kCorePrefix = "#version 330 core\n";
constexpr std::string_view kEsPrefix = "#version 300 es\nprecision highp float;\n";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the closing null and is 0 when there is no log; the buffer keeps at least
    // one character either way. A log of "ab" and a newline reports 4, and the loop below trims it
    // back to "ab".
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

// Returns a shader the caller must delete, or 0 with the log in `error`; on success `error` is
// left untouched.
GLuint GlProgram::CompileStage(GLenum stage, GlApi api, std::string_view body, std::string& error) {
    const std::string_view prefix = api == GlApi::Es30 ? kEsPrefix : kCorePrefix;
    // The copy also supplies the closing null: glShaderSource gets no lengths below, so it reads
    // up to one, and a string_view need not have it.
    const std::string source = std::string(prefix) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

RenderResult<GlProgram> GlProgram::Create(GlApi api, std::string_view name,
                                          std::string_view vertexSource,
                                          std::string_view fragmentSource) {
    std::string error;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, api, vertexSource, error);
    if (vertex == 0) {
        return RenderResult<GlProgram>::Failure("the " + std::string(name) +
                                                " vertex shader does not compile: " + error);
    }
    RenderResult<GlProgram> program = CreateWithVertexStage(api, name, vertex, fragmentSource);
    // Reached whether or not the rest succeeded, so the vertex shader does not leak when the
    // fragment stage or the link fails.
    glDeleteShader(vertex);
    return program;
}

// Leaves `vertexStage` to the caller, so one compiled vertex shader can be linked with several
// fragment shaders.
RenderResult<GlProgram> GlProgram::CreateWithVertexStage(GlApi api, std::string_view name,
                                                         GLuint vertexStage,
                                                         std::string_view fragmentSource) {
    std::string error;
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, api, fragmentSource, error);
    if (fragment == 0) {
        return RenderResult<GlProgram>::Failure("the " + std::string(name) +
                                                " fragment shader does not compile: " + error);
    }
    RenderResult<GlProgram> program = Link(name, vertexStage, fragment);
    glDeleteShader(fragment);
    return program;
}

RenderResult<GlProgram> GlProgram::Link(std::string_view name, GLuint vertex, GLuint fragment) {
    // Owning the program from the start means the early return below frees it through the
    // destructor, after the failure text has read its log.
    GlProgram program;
    program.program_ = glCreateProgram();
    glAttachShader(program.program_, vertex);
    glAttachShader(program.program_, fragment);
    glLinkProgram(program.program_);
    // Linked, the program no longer needs its stages attached; they go when nothing holds them.
    glDetachShader(program.program_, vertex);
    glDetachShader(program.program_, fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        return RenderResult<GlProgram>::Failure(
            "the " + std::string(name) +
            " shaders do not link: " + InfoLog(program.program_, true));
    }
    for (std::size_t i = 0; i < kUniformNames.size(); ++i) {
        // A name the linked shaders do not use gives -1, which glUniform calls ignore, so one list
        // of names serves every program.
        program.locations_[i] = glGetUniformLocation(program.program_, kUniformNames[i]);
    }
    return RenderResult<GlProgram>(std::move(program));
}

// Leaves 0 in the source, so its destructor deletes nothing and the program has a single owner.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(other.locations_) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test, a self-move would delete the program and then keep its dead name.
    if (this != &other) {
        if (program_ != 0 && SDL_GL_GetCurrentContext() != nullptr) {
            glDeleteProgram(program_);
        }
        program_ = std::exchange(other.program_, 0);
        locations_ = other.locations_;
    }
    return *this;
}

GlProgram::~GlProgram() {
    // Without a context (the window went first) the driver has freed it with the context.
    if (program_ != 0 && SDL_GL_GetCurrentContext() != nullptr) {
        glDeleteProgram(program_);
    }
}

}  // namespace engine::render
