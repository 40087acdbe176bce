#pragma once

#include <mutex>
#include <optional>
#include <span>

#include "engine/audio/SoundBank.h"

namespace engine {

/// Adds the playing sounds into one stream. The device's thread calls mix(); everything else is the main thread's.
class Mixer {
public:
    static constexpr std::size_t kMaxChannels = 512;

    enum class Group : std::size_t {};
    /// One playing of a sound. Never reused, so an old one just reads as not playing.
    enum class Channel : std::uint64_t {};

    /// After sample `last` the sound goes on at sample `first`, for ever. Both are kept inside the sound.
    struct Loop {
        std::size_t first = 0;
        std::size_t last = SIZE_MAX;
    };

    /// A new group has gain 1.
    Group addGroup();
    /// A gain that is not a finite number is logged and changes nothing.
    void setGain(Group group, float gain);
    float gain(Group group) const;

    /// Nothing when the sound is null or every channel is busy.
    std::optional<Channel> play(std::shared_ptr<const Sound> sound, Group group, std::optional<Loop> loop = {});
    void stop(Channel channel);
    bool isPlaying(Channel channel) const;
    /// Frees the channels that have ended, which the device's thread must not spend its time on.
    void update();

    /// While suspended the output is silent and no sound moves on.
    void setSuspended(bool suspended);

    /// Fills `out` with the next samples, from -1 to 1.
    void mix(std::span<float> out);

private:
    struct Voice {
        Channel channel;
        std::shared_ptr<const Sound> sound;
        Group group;
        std::optional<Loop> loop;
        std::size_t position = 0;

        bool ended() const { return position >= sound->size(); }
    };

    mutable std::mutex mutex_;
    std::vector<float> gains_;
    std::vector<Voice> voices_;
    std::uint64_t channelsStarted_ = 0;
    bool suspended_ = false;
};

}  // namespace engine
