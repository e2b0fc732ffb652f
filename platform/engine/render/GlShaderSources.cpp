#include "platform/engine/render/GlShaderSources.h"

#include <string>

namespace engine::render {

namespace {

// Light and fog shared by the lit programs. The ambient is a little darker on faces that look
// down than on faces that look up, so the two faces the light does not reach (the bottom and
// the far side of a bar) still read as different shades.
constexpr std::string_view kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
const float kGroundShade = 0.78;

vec3 Lit(vec3 albedo, vec3 normal) {
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    float hemisphere = mix(kGroundShade, 1.0, normal.y * 0.5 + 0.5);
    return albedo * (uAmbient * hemisphere + uLightColor * diffuse);
}

vec3 Fogged(vec3 color, float depth) {
    float span = max(uFogRange.y - uFogRange.x, 0.0001);
    float clear = clamp((uFogRange.y - depth) / span, 0.0, 1.0);
    return mix(uFogColor, color, mix(1.0, clear, uFogAmount));
}
)";

// Each mesh draws as instances: the model and normal matrices come per instance, so the bars
// that share a mesh and a material go to the GPU in one draw.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vLocalNormal;
out vec2 vUv;
out float vDepth;
void main() {
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
    vDepth = gl_Position.w;
    vNormal = aNormalMatrix * aNormal;
    vLocalNormal = aNormal;
    vUv = aUv;
}
)";

constexpr std::string_view kStandardFragment = R"(
in vec3 vNormal;
in vec3 vLocalNormal;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform vec4 uColorAdditive;
out vec4 fragColor;
void main() {
    vec3 color = Lit(uColor.rgb, normalize(vNormal)) + uColorAdditive.rgb;
    fragColor = vec4(Fogged(color, vDepth), 1.0);
}
)";

// The top face (in the bar's own frame, so a tilted bar keeps its top) takes _Color1, the
// rest _Color2; the stripe crosses the bar at u = _UVOffset.x, about 3 cm wide on a 10 m bar,
// its edge softened over a pixel and a half.
constexpr std::string_view kBarFragment = R"(
in vec3 vNormal;
in vec3 vLocalNormal;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform vec4 uUVOffset;
uniform vec4 uColorAdditive;
out vec4 fragColor;
const float kTopFace = 0.7;
const float kStripeHalfWidth = 0.0035;
const float kStripeLift = 0.35;
void main() {
    vec3 base = vLocalNormal.y > kTopFace ? uColor1.rgb : uColor2.rgb;
    float away = abs(fract(vUv.x - uUVOffset.x + 0.5) - 0.5);
    float soft = fwidth(vUv.x) * 1.5;
    float stripe = 1.0 - smoothstep(kStripeHalfWidth, kStripeHalfWidth + soft, away);
    base = mix(base, base + (vec3(1.0) - base) * kStripeLift, stripe);
    vec3 color = Lit(base, normalize(vNormal)) + uColorAdditive.rgb;
    fragColor = vec4(Fogged(color, vDepth), 1.0);
}
)";

constexpr std::string_view kUnlitFragment = R"(
in vec3 vNormal;
in vec3 vLocalNormal;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(Fogged(uColor.rgb, vDepth), 1.0);
}
)";

// One triangle that covers the viewport, from the vertex number alone, on the far plane: drawn
// after the opaque world with the depth test, it fills only what nothing else covers.
constexpr std::string_view kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
    vHeight = corner.y;
}
)";

constexpr std::string_view kSkyFragment = R"(
in float vHeight;
uniform vec4 uTopColor;
uniform vec4 uBottomColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottomColor.rgb, uTopColor.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

constexpr std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vDepth = gl_Position.w;
    vUv = aUv;
    vColor = aColor;
}
)";

// The texture of a world or UI draw: uCoverage 1 reads an R8 texture as coverage, alpha over
// white.
constexpr std::string_view kTexturing = R"(
uniform sampler2D uTexture;
uniform float uCoverage;
vec4 Texel(vec2 uv) {
    vec4 texel = texture(uTexture, uv);
    return mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uCoverage);
}
)";

constexpr std::string_view kWorldFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
    vec4 color = Texel(vUv) * vColor;
    fragColor = vec4(Fogged(color.rgb, vDepth), color.a);
}
)";

constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = Texel(vUv) * vColor;
}
)";

// Lit programs: the shared lighting in front of the body, built once.
std::string_view WithLighting(std::string_view body, std::string& storage) {
    if (storage.empty()) {
        storage = std::string(kLighting) + std::string(body);
    }
    return storage;
}

}  // namespace

std::string_view GlShaderSources::MeshVertex() {
    return kMeshVertex;
}

std::string_view GlShaderSources::StandardFragment() {
    static std::string text;
    return WithLighting(kStandardFragment, text);
}

std::string_view GlShaderSources::BarFragment() {
    static std::string text;
    return WithLighting(kBarFragment, text);
}

std::string_view GlShaderSources::UnlitFragment() {
    static std::string text;
    return WithLighting(kUnlitFragment, text);
}

std::string_view GlShaderSources::SkyVertex() {
    return kSkyVertex;
}
std::string_view GlShaderSources::SkyFragment() {
    return kSkyFragment;
}
std::string_view GlShaderSources::WorldVertex() {
    return kWorldVertex;
}

std::string_view GlShaderSources::WorldFragment() {
    static const std::string text =
        std::string(kLighting) + std::string(kTexturing) + std::string(kWorldFragment);
    return text;
}

std::string_view GlShaderSources::UiVertex() {
    return kUiVertex;
}
std::string_view GlShaderSources::UiFragment() {
    static const std::string text = std::string(kTexturing) + std::string(kUiFragment);
    return text;
}

}  // namespace engine::render
