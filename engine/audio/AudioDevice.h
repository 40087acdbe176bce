#pragma once

#include <cstdint>

namespace engine {

class Mixer;

/// Plays a mixer on the system's default output for as long as it lives. Without an output it does nothing.
class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Off until the host turns it on, so that tests and tools stay silent and can read the mixer themselves.
    static void setOutputEnabled(bool enabled);

    bool isOpen() const { return device_ != 0; }

private:
    std::uint32_t device_ = 0;
};

}  // namespace engine
