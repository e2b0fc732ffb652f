#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {
class AnimationCurve;
}

namespace fuzz {

// Shared steps of the designer-data targets.
class FuzzAssets {
  public:
    FuzzAssets() = delete;

    static std::string_view Text(const std::uint8_t* data, std::size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }
    // Evaluates a loaded curve before, across and after its keys, as play does.
    static void Sample(const engine::AnimationCurve& curve);
};

}  // namespace fuzz
