/*
 * Steps a 64-bit state and mixes it into each number. The root seed is kept apart from the shared
 * stream, so that keyed streams ignore its draws.
 */
#include "engine/core/Random.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> rootSeed{0};
}

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(std::uint64_t seed) {
    rootSeed = seed;
    shared() = Random(seed);
}

// Mixes the key first, so that neighbouring keys do not start from neighbouring states.
Random Random::stream(std::uint64_t key) { return Random(rootSeed ^ Random(key).next64()).fork(); }

// SplitMix64.
std::uint64_t Random::next64() {
    std::uint64_t value = state_ += 0x9e3779b97f4a7c15;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9;
    value = (value ^ (value >> 27)) * 0x94d049bb133111eb;
    return value ^ (value >> 31);
}

}  // namespace engine
