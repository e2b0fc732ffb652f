#pragma once

#include "tools/sfxgen/Clip.h"
#include "tools/sfxgen/Signal.h"

namespace sfxgen {

// Whether a signal is a one-shot, or a loop whose end runs on into its own start (then every
// process with memory is run over it twice, and the second, settled pass is kept).
enum class Edge { OneShot, Loop };

// A gentle high-pass well below anything audible, so no clip carries a DC offset.
void RemoveDc(Signal& signal, Edge edge);

// Leaves everything below `knee` (a fraction of full scale) alone and bends what lies above
// it smoothly towards full scale. Memoryless, so it keeps a loop seamless.
void SoftLimit(Signal& signal, double knee);

// Raised-cosine fades over the first `fadeIn` and the last `fadeOut` seconds.
void FadeEdges(Signal& signal, double fadeIn, double fadeOut);

// The largest magnitude over every channel.
double Peak(const Clip& clip);

// One gain for every channel, so that the clip's peak is `peak`; a silent clip stays silent.
void Normalise(Clip& clip, double peak);

}  // namespace sfxgen
