/*
 * Creates the shared stream on first use, seeded with 64 bits from two std::random_device draws.
 */
#include "platform/engine/math/Random.h"

#include <random>

namespace engine {

RandomStream& Random::Default() {
    static RandomStream stream{[] {
        std::random_device entropy;
        return (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    }()};
    return stream;
}

}  // namespace engine
