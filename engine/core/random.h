#pragma once
// The game's one source of chance. A run given a seed draws the same numbers every
// time (tests, bug reports); without one the host seeds it afresh. Behaviours reach it
// as a runtime service.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed) : seed_(seed), engine_(seed) {}

    /// A seed from the system's entropy source, for runs that were not given one.
    static std::uint32_t freshSeed();

    std::uint32_t seed() const { return seed_; }
    /// A uniform integer from `lo` to `hi`, both included; `lo` when hi < lo.
    /// The mapping is our own, so a seed gives the same numbers on every standard library.
    std::int32_t range(std::int32_t lo, std::int32_t hi);

private:
    std::uint32_t seed_;
    std::mt19937 engine_;
};

}  // namespace engine
