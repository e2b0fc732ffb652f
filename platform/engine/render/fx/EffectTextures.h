#pragma once

#include "platform/engine/render/TextureData.h"

namespace engine::render {

// The small coverage pictures the effects draw with, generated in code (R8: white where
// the value is 255, so the vertex colour tints them). Each is made once, at first use, and
// shared for the life of the program: every effect that asks gets the same TextureData,
// so the renderer uploads it once and the world groups their geometry into one command.
// The border pixels are empty, so nothing bleeds at the quad's edges.
//
// Main thread (as every TextureData).
class EffectTextures {
  public:
    // Pixels along each side of every generated texture.
    static constexpr int kSize = 64;

    // A round dot, full at the centre, fading smoothly to nothing at the rim: the default
    // particle.
    static const TextureData& SoftDot();
    // A soft band at about three quarters of the radius, empty inside: a shock ring.
    static const TextureData& Ring();
    // A four-pointed star with a glowing core: a twinkle, a pickup's glint.
    static const TextureData& Sparkle();

    // The generators behind the shared textures (each call makes a new one with its own id).
    static TextureData MakeSoftDot(int size);
    static TextureData MakeRing(int size);
    static TextureData MakeSparkle(int size);
};

}  // namespace engine::render
