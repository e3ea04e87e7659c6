#include "engine/core/random.h"

namespace engine {

std::uint32_t Random::freshSeed() {
    std::random_device device;
    return device();
}

std::int32_t Random::range(std::int32_t lo, std::int32_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejects the top of the 32-bit range that would favour the low values.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
