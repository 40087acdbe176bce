#pragma once

#include <cstdint>

namespace engine::net {

/// One transfer's or socket's share of `activity()`. Any thread.
class Tally {
public:
    enum class Phase { Starting, Open, Closing, Done };

    Tally();
    ~Tally() { advance(Phase::Done); }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    /// Never goes back, since both threads move it on.
    void advance(Phase phase);
    void countSent();
    void countReceived();

private:
    void addToTotal(int sign) const;

    Phase phase_ = Phase::Starting;
    std::uint64_t sent_ = 0;
    std::uint64_t received_ = 0;
};

// The two halves of `shutdown()`.
void stopTransferThread();
void stopSocketThread();

}  // namespace engine::net
