#pragma once

#include <cstddef>
#include <vector>

namespace sfxgen {

struct ReverbSettings {
    // Seconds for the tail to fall by 60 dB.
    double decay = 0.8;
    // 0..1: how fast high frequencies die in the tail; higher is a softer, woodier room.
    double damping = 0.4;
    // Seconds before the first reflections, which keeps the dry attack clear.
    double preDelay = 0.012;
};

struct StereoSample {
    double left = 0.0;
    double right = 0.0;
};

// A small stereo room: four damped feedback combs per side, in parallel, then two all-pass
// diffusers. The right side's delays are a little longer than the left's, which decorrelates
// the two and widens even a mono source. Returns only the reverberant part.
class Reverb {
  public:
    explicit Reverb(const ReverbSettings& settings);

    StereoSample Process(StereoSample in);

  private:
    struct Comb {
        std::vector<double> line;
        std::size_t cursor = 0;
        double feedback = 0.0;
        double damped = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t cursor = 0;
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
    };

    static Side MakeSide(const ReverbSettings& settings, double stretchSeconds);
    double ProcessSide(Side& side, double in) const;

    double damping_;
    std::vector<double> preDelayLine_;
    std::size_t preDelayCursor_ = 0;
    Side left_;
    Side right_;
};

}  // namespace sfxgen
