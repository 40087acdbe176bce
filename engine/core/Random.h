#pragma once

#include <cstdint>

namespace engine {

/// A small, seedable stream of random numbers. Not for secrets. A stream belongs to one thread at a time.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    /// The main thread's stream.
    static Random& shared();
    /// Seeds the shared stream, and with it every stream made from now on by `fork` or `stream`.
    static void seed(std::uint64_t seed);
    /// A stream that depends only on the seed and `key`, whatever has been drawn so far. Any thread.
    static Random stream(std::uint64_t key);

    /// A new independent stream, seeded from this one.
    Random fork() { return Random(next64()); }

    std::uint64_t next64();
    /// 0 to 2^31 - 1.
    int next() { return static_cast<int>(next64() >> 33); }
    /// 0 to count - 1; 0 when count is not positive.
    int below(int count) { return count > 0 ? next() % count : 0; }
    /// Both ends included.
    int between(int low, int high) { return low + below(high - low + 1); }
    /// From 0 up to, but not including, 1.
    float unit() { return static_cast<float>(next64() >> 40) / (1 << 24); }
    float uniform(float low, float high) { return low + (high - low) * unit(); }

private:
    std::uint64_t state_;
};

}  // namespace engine
