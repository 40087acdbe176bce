#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// The process's one clock: the system's, until a test drives it. Any thread.
class Clock {
public:
    /// Since 1970.
    static std::int64_t micros();
    static std::int64_t millis() { return micros() / 1000; }

    /// Stops the clock at the given time. From then on only `advance` moves it.
    static void drive(std::int64_t startMicros);
    static void advance(std::chrono::microseconds by);
};

}  // namespace engine
