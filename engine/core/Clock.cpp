/*
 * Serves the system's time until `drive` sets a flag, and from then on a counter moved by hand.
 */
#include "engine/core/Clock.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> driven{false};
std::atomic<std::int64_t> drivenMicros{0};
}  // namespace

std::int64_t Clock::micros() {
    using namespace std::chrono;
    return driven ? drivenMicros.load() : duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::drive(std::int64_t startMicros) {
    drivenMicros = startMicros;
    // Set last, so that no reader who sees the flag misses the start time.
    driven = true;
}

void Clock::advance(std::chrono::microseconds by) { drivenMicros += by.count(); }

}  // namespace engine
