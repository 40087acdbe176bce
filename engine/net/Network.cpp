/*
 * Sums the shares of the Tally objects into one total, guarded by totalMutex, so that activity()
 * reads a consistent copy. To change, a Tally takes its old share out and adds its new one under a
 * single lock.
 */
#include "engine/net/Network.h"

#include <algorithm>
#include <mutex>

#include "engine/net/Tally.h"

namespace engine::net {
namespace {

constinit std::mutex totalMutex;
constinit Activity total;

}  // namespace

Tally::Tally() {
    const std::scoped_lock lock(totalMutex);
    addToTotal(1);
}

// Needs totalMutex held. The share depends on the phase: when an earlier phase gives way to Open,
// inFlight falls by 1 and openSockets rises by 1.
void Tally::addToTotal(int sign) const {
    if (phase_ == Phase::Open) {
        total.openSockets += sign;
        total.framesSent += sign * sent_;
        total.framesReceived += sign * received_;
    } else if (phase_ != Phase::Done) {
        total.inFlight += sign;
    }
}

void Tally::advance(Phase phase) {
    const std::scoped_lock lock(totalMutex);
    addToTotal(-1);
    // Phases only go forward: a late call with an earlier one changes nothing.
    phase_ = std::max(phase_, phase);
    addToTotal(1);
}

void Tally::countSent() {
    const std::scoped_lock lock(totalMutex);
    addToTotal(-1);
    ++sent_;
    addToTotal(1);
}

void Tally::countReceived() {
    const std::scoped_lock lock(totalMutex);
    addToTotal(-1);
    ++received_;
    addToTotal(1);
}

Activity activity() {
    const std::scoped_lock lock(totalMutex);
    return total;
}

void shutdown() {
    stopTransferThread();
    stopSocketThread();
}

}  // namespace engine::net
