/*
 * Draws one frame of a RenderWorld with OpenGL: the window's bars, then camera by camera the
 * opaque meshes, the sky and the blended effects, and last the UI over the whole window. Render
 * runs that order and hands the game's pixel rectangle to the cameras; the opaque pass goes
 * through a sorted queue and one instance buffer, the effects and the UI through vertex lists
 * uploaded in one piece. Program builds shaders on demand, and a pass whose program cannot be
 * built is left out. GL state is shared by the passes, so each one sets the depth, blend and cull
 * state it relies on. Present follows Render, and ReadFrame copies back the picture at the size
 * Render last used.
 */
#include "platform/engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include <SDL.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GlShaderSources.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screenshot.h"

namespace engine::render {

namespace {

// Each entry is the attribute location, its component count and its byte offset. The locations
// must match the `layout(location = ...)` lines of the world vertex stage, which has no normal and
// so skips 1.
constexpr std::array<GlStreamBuffer::Attribute, 3> kWorldLayout{{
    {0, 3, offsetof(WorldVertex, position)},
    {2, 2, offsetof(WorldVertex, uv)},
    {3, 4, offsetof(WorldVertex, color)},
}};
// UI positions have two components; the vertex stage supplies the depth itself.
constexpr std::array<GlStreamBuffer::Attribute, 3> kUiLayout{{
    {0, 2, offsetof(ui::UiVertex, position)},
    {2, 2, offsetof(ui::UiVertex, uv)},
    {3, 4, offsetof(ui::UiVertex, color)},
}};

// Where the mesh vertex stage reads an instance's two matrices, a column an attribute slot.
constexpr GLuint kModelSlot = 4;
// A mat4 attribute takes four consecutive locations, 4 to 7, so 8 is the first one free; the mat3
// then takes 8 to 10. Both starts must agree with the mesh vertex stage.
constexpr GLuint kNormalMatrixSlot = 8;

// With a buffer bound, GL reads these pointer parameters as byte offsets into it, not as
// addresses.
const void* ByteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// An index number becomes a byte offset: firstIndex 6 gives 24. Widening before the multiplication
// keeps a large index from wrapping at 32 bits.
const void* IndexOffset(std::uint32_t firstIndex) {
    return reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) *
                                         sizeof(std::uint32_t));
}

// The rectangles count only when clipping is on, so two unclipped commands match even if their
// unused clip corners differ.
bool SameUiState(const ui::UiDrawCommand& a, const ui::UiDrawCommand& b) {
    return a.texture == b.texture && a.clip == b.clip &&
           (!a.clip || (a.clipMin == b.clipMin && a.clipMax == b.clipMax));
}

int Round(float value) {
    return static_cast<int>(std::lround(value));
}

void SetVec4(GLint location, glm::vec4 value) {
    glUniform4fv(location, 1, glm::value_ptr(value));
}

void SetVec3(GLint location, glm::vec3 value) {
    glUniform3fv(location, 1, glm::value_ptr(value));
}

// Additive adds source times its alpha and keeps the target's alpha. Alpha blending accumulates
// coverage: source alpha 0.5 over target alpha 1 stays 0.5 + 1 * 0.5 = 1, so an opaque picture
// stays opaque.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

// Makes no GL call; the work that can fail is in Build, which can return a reason where a
// constructor cannot.
GlRenderer::GlRenderer(GlApi api, std::function<void()> present)
    : api_(api), present_(std::move(present)) {}

RenderResult<std::unique_ptr<GlRenderer>> GlRenderer::Create(GlApi api,
                                                             std::function<void()> present) {
    // Build creates GL objects straight away, and GL calls have no defined result without a
    // current context.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return RenderResult<std::unique_ptr<GlRenderer>>::Failure(
            "there is no current OpenGL context to draw with");
    }
    // The constructor is private, so std::make_unique cannot reach it. Owning the object from here
    // on means a failed Build still runs the destructor on whatever was created.
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(api, std::move(present)));
    if (std::string error = renderer->Build(); !error.empty()) {
        return RenderResult<std::unique_ptr<GlRenderer>>::Failure(std::move(error));
    }
    return RenderResult<std::unique_ptr<GlRenderer>>(std::move(renderer));
}

// Returns the reason for a failure, or an empty string on success, as BuildProgram does.
std::string GlRenderer::Build() {
    worldBuffer_ = std::make_unique<GlStreamBuffer>(sizeof(WorldVertex), kWorldLayout);
    uiBuffer_ = std::make_unique<GlStreamBuffer>(sizeof(ui::UiVertex), kUiLayout);
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as the sky's does.
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    fallback_.SetColor("_Color", glm::vec4(1.0f));
    return BuildProgram(kUi);
}

// Compiles and links the program of `slot` and stores it in programs_. It changes the program in
// use, so callers must call glUseProgram after asking Program for one, not before.
std::string GlRenderer::BuildProgram(std::uint32_t slot) {
    struct Source {
        std::string_view name;
        std::string_view vertex;  // empty: the mesh programs' shared vertex stage
        std::string_view fragment;
    };
    // In ProgramSlot order.
    const std::array<Source, kProgramCount> sources{{
        {"Standard", {}, GlShaderSources::StandardFragment()},
        {"Bar", {}, GlShaderSources::BarFragment()},
        {"Unlit", {}, GlShaderSources::UnlitFragment()},
        {"Sky", GlShaderSources::SkyVertex(), GlShaderSources::SkyFragment()},
        {"World", GlShaderSources::WorldVertex(), GlShaderSources::WorldFragment()},
        {"Ui", GlShaderSources::UiVertex(), GlShaderSources::UiFragment()},
    }};
    const Source& source = sources[slot];
    // Only a starting value; both branches below replace it.
    RenderResult<GlProgram> program = RenderResult<GlProgram>::Failure("");
    if (source.vertex.empty()) {
        // Zero means not compiled yet. A failed compile leaves it zero, so each mesh slot that
        // asks tries again and fails with its own message.
        if (meshVertex_ == 0) {
            std::string error;
            meshVertex_ = GlProgram::CompileStage(GL_VERTEX_SHADER, api_,
                                                  GlShaderSources::MeshVertex(), error);
            if (meshVertex_ == 0) {
                return "the mesh vertex shader does not compile: " + error;
            }
        }
        program = GlProgram::CreateWithVertexStage(api_, source.name, meshVertex_, source.fragment);
    } else {
        program = GlProgram::Create(api_, source.name, source.vertex, source.fragment);
    }
    if (!program) {
        return program.Error();
    }
    // glUniform calls act on the program in use, hence the bind first. A sampler's unit is stored
    // in the program, so setting texture unit 0 once here lasts for its whole life.
    glUseProgram(program.Value().id());
    glUniform1i(program.Value().location(GlProgram::kTexture), 0);
    programs_[slot] = std::move(program.Value());
    return {};
}

// A slot is built, known to be unbuildable, or untried; only an untried one reaches BuildProgram.
// The pointer refers into programs_, so the renderer keeps ownership.
const GlProgram* GlRenderer::Program(std::uint32_t slot) {
    if (programs_[slot]) {
        return &*programs_[slot];
    }
    if (unbuildable_[slot]) {
        return nullptr;
    }
    if (std::string error = BuildProgram(slot); !error.empty()) {
        // Without this mark a broken shader would be compiled and logged again in every frame that
        // wants it.
        unbuildable_[slot] = true;
        Log::Error("Not drawn: {}", error);
        return nullptr;
    }
    return &*programs_[slot];
}

std::size_t GlRenderer::builtProgramCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(programs_.begin(), programs_.end(),
                      [](const std::optional<GlProgram>& program) { return program.has_value(); }));
}

// Deletes only the raw GL names held here; the programs, caches and stream buffers are members,
// destroyed after this body. With no current context there is nothing to issue the deletions to.
GlRenderer::~GlRenderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    if (emptyVertexArray_ != 0) {
        glDeleteVertexArrays(1, &emptyVertexArray_);
    }
    if (instanceBuffer_ != 0) {
        glDeleteBuffers(1, &instanceBuffer_);
    }
    // GL postpones the deletion of a stage still attached to a program until it is detached, so
    // this may come before the programs go.
    if (meshVertex_ != 0) {
        glDeleteShader(meshVertex_);
    }
}

// The result is both the queue's sort rank and the ProgramSlot that DrawOpaque passes to Program,
// so the values must stay valid slots. An unknown name falls back to Standard and is remembered,
// so the warning appears once per name.
std::uint32_t GlRenderer::ShaderRank(const Material& material) {
    const std::string& shader = material.shader();
    if (shader == Material::kBar) {
        return kBar;
    }
    if (shader == Material::kUnlit) {
        return kUnlit;
    }
    if (shader != Material::kStandard && std::find(unknownShaders_.begin(), unknownShaders_.end(),
                                                   shader) == unknownShaders_.end()) {
        unknownShaders_.push_back(shader);
        Log::Warning("No shader '{}'; drawn as Standard", shader);
    }
    return kStandard;
}

void GlRenderer::Render(RenderWorld& world) {
    const Viewport& viewport = Screen::viewport();
    // Window units become pixels, 800 x 600 at scale 1.5 giving 1200 x 900, and each side is kept
    // at 1 or more so that a collapsed window still has a valid size.
    const glm::ivec2 drawable(std::max(Round(viewport.windowSize.x * viewport.pixelScale), 1),
                              std::max(Round(viewport.windowSize.y * viewport.pixelScale), 1));
    lastDrawable_ = drawable;
    // The counters add up over the cameras, so they must start from zero each frame.
    lastDraws_ = 0;
    lastCulled_ = 0;
    lastOpaqueCalls_ = 0;
    lastUiCalls_ = 0;
    textures_.BeginFrame();

    const float scale = viewport.pixelScale;
    PixelRect game;
    game.x = Round(viewport.gameMin.x * scale);
    game.width = std::max(Round(viewport.gameSize.x * scale), 1);
    game.height = std::max(Round(viewport.gameSize.y * scale), 1);
    // The viewport measures from the top, GL from the bottom. With a drawable 1000 high, a top
    // margin of 50 and a game height of 800, y is 1000 - 50 - 800 = 150.
    game.y = drawable.y - Round(viewport.gameMin.y * scale) - game.height;

    // glClear obeys the scissor but not the viewport, so a scissor left on would keep the clear
    // from reaching the bars.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    // Each camera clears its own depth; the window's colour needs clearing only where no
    // camera paints every pixel: the letterbox bars, which show the sky's bottom colour.
    if (!CoversWindow(world, game, drawable)) {
        const glm::vec4 bars = world.settings().SkyBottom();
        glClearColor(bars.r, bars.g, bars.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Cameras draw in list order, a later one over the earlier ones.
    for (Camera* camera : world.cameras()) {
        DrawCamera(world, *camera, game);
    }

    // DrawCamera leaves the scissor and viewport on the game rectangle, while the UI spans the
    // window.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    world.FillUiDrawList(viewport, uiList_);
    DrawUi(viewport, drawable);
    // The index buffer binding belongs to the bound vertex array, so unbinding keeps later GL code
    // from altering the last one used.
    glBindVertexArray(0);
}

// Only the first camera matters, as it draws onto whatever the window held. DepthOnly leaves that
// colour in place, and a game of 1000 x 600 in a 1000 x 800 drawable leaves bars, so both need the
// window clear.
bool GlRenderer::CoversWindow(RenderWorld& world, const PixelRect& game, glm::ivec2 drawable) {
    const std::span<Camera* const> cameras = world.cameras();
    return !cameras.empty() && cameras.front()->clearFlags != CameraClear::DepthOnly &&
           game.x == 0 && game.y == 0 && game.width == drawable.x && game.height == drawable.y;
}

void GlRenderer::DrawCamera(RenderWorld& world, const Camera& camera, const PixelRect& game) {
    const RenderSettings& settings = world.settings();
    glViewport(game.x, game.y, game.width, game.height);
    // The viewport does not limit glClear; the scissor keeps this camera's clear out of the bars.
    glScissor(game.x, game.y, game.width, game.height);
    glEnable(GL_SCISSOR_TEST);
    // Depth clears obey the depth mask: with writes off, the clears below would leave the old
    // depth in place.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            // Colour is left alone here because DrawSky fills the uncovered pixels later.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            // Keeping the colour lets this camera draw on top of the earlier ones, whose depth no
            // longer hides anything.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }
    const glm::mat4 viewProjection = camera.viewProjectionMatrix(Screen::viewport());
    DrawOpaque(world, viewProjection);
    // After the opaque world, so the sky's fragments are shaded only where nothing covers
    // them (a tower fills much of the view); before the effects, which blend over it.
    if (camera.clearFlags == CameraClear::Sky) {
        DrawSky(settings);
    }
    world.FillWorldDrawList(camera, worldList_);
    DrawWorldList(settings, viewProjection);
}

void GlRenderer::DrawSky(const RenderSettings& settings) {
    const GlProgram* program = Program(kSky);
    if (program == nullptr) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly on the far plane, at the depth an empty pixel is cleared to, so a
    // strict "less" test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program->id());
    SetVec4(program->location(GlProgram::kTopColor), settings.SkyTop());
    SetVec4(program->location(GlProgram::kBottomColor), settings.SkyBottom());
    glBindVertexArray(emptyVertexArray_);
    // Vertex numbers 0, 1 and 2 become the clip positions (-1, -1), (3, -1) and (-1, 3), a
    // triangle whose visible part is the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// The program must already be in use, since glUniform calls write to the current one.
void GlRenderer::SetSceneUniforms(const GlProgram& program, const RenderWorld& world,
                                  const glm::mat4& viewProjection) {
    const RenderSettings& settings = world.settings();
    glUniformMatrix4fv(program.location(GlProgram::kViewProjection), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const Light* light = world.light();
    // The shader takes the dot product of the normal with a vector pointing at the light, hence
    // the negated direction. Without a light the colour is black, so the stand-by up vector has no
    // effect and only the ambient remains.
    const glm::vec3 towardsLight =
        light != nullptr ? -light->direction() : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 lightColor =
        light != nullptr ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f);
    SetVec3(program.location(GlProgram::kLightDirection), towardsLight);
    SetVec3(program.location(GlProgram::kLightColor), lightColor);
    SetVec3(program.location(GlProgram::kAmbient),
            glm::vec3(settings.ambientColor) * settings.ambientIntensity);
    SetVec3(program.location(GlProgram::kFogColor), glm::vec3(settings.fogColor));
    // With fog from 10 to 50, a fragment at depth 40 keeps (50 - 40) / 40 = 0.25 of its colour. A
    // fog amount of 0 keeps all of it, whatever the range.
    glUniform2f(program.location(GlProgram::kFogRange), settings.fogStartDistance,
                settings.fogEndDistance);
    glUniform1f(program.location(GlProgram::kFogAmount), settings.fog ? 1.0f : 0.0f);
}

// One function serves all three mesh programs; a uniform that a program does not declare is
// skipped by GL.
void GlRenderer::SetMaterialUniforms(const GlProgram& program, const Material& material) {
    SetVec4(program.location(GlProgram::kColor), material.GetColor("_Color"));
    SetVec4(program.location(GlProgram::kColor1), material.GetColor("_Color1"));
    SetVec4(program.location(GlProgram::kColor2), material.GetColor("_Color2"));
    SetVec4(program.location(GlProgram::kUVOffset), material.GetVector("_UVOffset"));
    SetVec4(program.location(GlProgram::kColorAdditive), material.GetColor("_ColorAdditive"));
}

// Queues the renderers that pass the frustum, uploads their matrices once, then draws each run of
// equal shader, material and mesh as one instanced call.
void GlRenderer::DrawOpaque(RenderWorld& world, const glm::mat4& viewProjection) {
    queue_.Build(world.meshRenderers(), Frustum::FromViewProjection(viewProjection), fallback_,
                 [this](const Material& material) { return ShaderRank(material); });
    lastCulled_ += queue_.culledCount();
    lastDraws_ += queue_.items().size();
    if (queue_.items().empty()) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Must follow the queue's Build: instance i belongs to item i, which lets BindInstances find a
    // batch by its first item.
    UploadInstances();
    // kProgramCount is no real slot, so the first item is sure to select a program.
    std::uint32_t currentRank = kProgramCount;
    const Material* currentMaterial = nullptr;
    const GlProgram* program = nullptr;
    const std::span<const DrawItem> items = queue_.items();
    // `end` is set before any `continue`, so a skipped batch still moves the loop on. Runs of 3
    // and 1 items give first = 0, end = 3, then first = 3, end = 4: two calls.
    for (std::size_t first = 0, end = 0; first < items.size(); first = end) {
        const DrawItem& item = items[first];
        const std::uint32_t rank = DrawQueue::RankOf(item);
        // The queue is sorted by shader, material and mesh, so what can share a draw is
        // already side by side.
        end = first + 1;
        // Materials are compared by address, so two separate materials with equal values do not
        // share a draw.
        while (end < items.size() && items[end].material == item.material &&
               items[end].mesh == item.mesh && DrawQueue::RankOf(items[end]) == rank) {
            ++end;
        }
        if (rank != currentRank) {
            currentRank = rank;
            program = Program(rank);
            if (program != nullptr) {
                glUseProgram(program->id());
                SetSceneUniforms(*program, world, viewProjection);
            }
            // Uniform values belong to a program, so the material has to be sent again after a
            // switch, even if it is the same one.
            currentMaterial = nullptr;
        }
        if (program == nullptr) {
            continue;
        }
        if (item.material != currentMaterial) {
            currentMaterial = item.material;
            SetMaterialUniforms(*program, *item.material);
        }
        const GlMeshCache::GpuMesh& gpu = meshes_.Get(item.renderer->mesh());
        // Must come before BindInstances, which records its attribute pointers in the bound vertex
        // array.
        glBindVertexArray(gpu.vertexArray);
        BindInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - first));
        ++lastOpaqueCalls_;
    }
}

// Fills the instance buffer in queue order. DrawOpaque returns early on an empty queue, so there
// is at least one instance here.
void GlRenderer::UploadInstances() {
    instances_.clear();
    for (const DrawItem& item : queue_.items()) {
        const glm::mat4& model = *item.world;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // a model stretched by 2 along x scales the normal's x by 0.5. The fragment stages that
        // light the surface normalize the result.
        instances_.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
    }
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        // Doubling keeps a growing tower from reallocating the buffer every frame.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

// Points the matrix attributes of the bound vertex array at the batch that starts at instance
// `first`. This is repeated for every batch, as a mesh's vertex array may still hold the offsets
// of an earlier one.
void GlRenderer::BindInstances(std::size_t first) {
    // A batch's instances start part way into the buffer; GL ES 3.0 has no base instance, so
    // the attributes point there instead.
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time of
    // the call.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint slot = kModelSlot + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(
            slot, 4, GL_FLOAT, GL_FALSE, stride,
            ByteOffset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        // A divisor of 1 advances the attribute once per instance; with 0 each vertex would read a
        // different matrix.
        glVertexAttribDivisor(slot, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const GLuint slot = kNormalMatrixSlot + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(
            slot, 3, GL_FLOAT, GL_FALSE, stride,
            ByteOffset(base + offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
        glVertexAttribDivisor(slot, 1);
    }
}

void GlRenderer::DrawWorldList(const RenderSettings& settings, const glm::mat4& viewProjection) {
    if (worldList_.commands.empty()) {
        return;
    }
    const GlProgram* built = Program(kWorld);
    if (built == nullptr) {
        return;
    }
    const GlProgram& program = *built;
    glUseProgram(program.id());
    glUniformMatrix4fv(program.location(GlProgram::kViewProjection), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform2f(program.location(GlProgram::kFogRange), settings.fogStartDistance,
                settings.fogEndDistance);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by the opaque world but write no depth, so they do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    worldBuffer_->Upload(worldList_.vertices.data(), worldList_.vertices.size(),
                         worldList_.indices);
    for (const WorldDrawCommand& command : worldList_.commands) {
        // Skips empty commands and those that would read past the index list. Adding in size_t
        // keeps the sum from wrapping and slipping past the test.
        if (command.indexCount == 0 ||
            std::size_t{command.firstIndex} + command.indexCount > worldList_.indices.size()) {
            continue;
        }
        SetBlend(command.blend);
        // Bind tells whether the texture holds coverage only; the shader then uses its red channel
        // as alpha over white.
        const bool coverage = textures_.Bind(command.texture);
        glUniform1f(program.location(GlProgram::kCoverage), coverage ? 1.0f : 0.0f);
        // Additive light fades into nothing in the fog, not into the fog's colour.
        const glm::vec3 fogColor =
            command.blend == BlendMode::Additive ? glm::vec3(0.0f) : glm::vec3(settings.fogColor);
        SetVec3(program.location(GlProgram::kFogColor), fogColor);
        // Fog needs both the command's and the scene's consent.
        glUniform1f(program.location(GlProgram::kFogAmount),
                    command.fog && settings.fog ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       IndexOffset(command.firstIndex));
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUi(const Viewport& viewport, glm::ivec2 drawable) {
    if (uiList_.commands.empty()) {
        return;
    }
    const GlProgram* built = Program(kUi);
    if (built == nullptr) {
        return;
    }
    const GlProgram& program = *built;
    glUseProgram(program.id());
    // UI vertices are in window units, not pixels, and the shader divides by this size: x = 200 in
    // a window 800 wide becomes 200 / 800 * 2 - 1 = -0.5. The viewport then applies the pixel
    // scale.
    glUniform2f(program.location(GlProgram::kScreenSize), viewport.windowSize.x,
                viewport.windowSize.y);
    // Without a depth test the list order decides what lies on top, so commands must not be
    // reordered.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    SetBlend(BlendMode::Alpha);
    uiBuffer_->Upload(uiList_.vertices.data(), uiList_.vertices.size(), uiList_.indices);
    const float scale = viewport.pixelScale;
    const std::vector<ui::UiDrawCommand>& commands = uiList_.commands;
    const std::size_t indexTotal = uiList_.indices.size();
    for (std::size_t at = 0, next = 0; at < commands.size(); at = next) {
        const ui::UiDrawCommand& command = commands[at];
        next = at + 1;
        if (command.indexCount == 0 ||
            std::size_t{command.firstIndex} + command.indexCount > indexTotal) {
            continue;
        }
        // Commands that follow each other in the index list with the same texture and clip
        // draw as one: a screen's quads and its text runs in a handful of calls.
        std::size_t indexCount = command.indexCount;
        // Only gapless runs can merge, as one draw reads one stretch of indices. Commands at 0 and
        // 6 with 6 indices each become one call of 12; a next one at 18 starts a new call.
        while (next < commands.size() && SameUiState(commands[next], command) &&
               commands[next].firstIndex == command.firstIndex + indexCount &&
               std::size_t{commands[next].firstIndex} + commands[next].indexCount <= indexTotal) {
            indexCount += commands[next].indexCount;
            ++next;
        }
        if (command.clip) {
            const int x = Round(command.clipMin.x * scale);
            const int top = Round(command.clipMin.y * scale);
            // The size comes from the rounded edges, so neighbouring clips meet without a gap: at
            // scale 1.5, x from 1 to 3 covers pixels 2 to 5, and a clip starting at 3 begins at 5.
            // An inverted rectangle gives 0, since GL rejects a negative size.
            const int width = std::max(Round(command.clipMax.x * scale) - x, 0);
            const int height = std::max(Round(command.clipMax.y * scale) - top, 0);
            glEnable(GL_SCISSOR_TEST);
            // The clip's top is measured downwards, so its lower edge is turned into GL's distance
            // from the bottom.
            glScissor(x, drawable.y - top - height, width, height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const bool coverage = textures_.Bind(command.texture);
        glUniform1f(program.location(GlProgram::kCoverage), coverage ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                       IndexOffset(command.firstIndex));
        ++lastUiCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Present() {
    if (present_) {
        present_();
        return;
    }
    // Nothing ever shows an offscreen frame, so nothing makes the driver catch up with it:
    // Mesa would queue frame after frame of commands (gigabytes over a few thousand frames),
    // and a frame's time would be the queueing's, not the drawing's.
    glFinish();
}

// Returns false before the first Render or when GL reports an error. If Present swaps buffers,
// call this before it, as the back buffer's content is undefined after a swap.
bool GlRenderer::ReadFrame(RgbaImage& out) {
    if (lastDrawable_.x <= 0 || lastDrawable_.y <= 0) {
        return false;
    }
    out.width = lastDrawable_.x;
    out.height = lastDrawable_.y;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      4);
    // Empties errors left by earlier calls, so the check at the end speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // glReadPixels delivers the bottom row first; the flip puts the top row first.
    Screenshot::FlipRows(out);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::render
