/*
 * Mixes 16-bit sounds into one float stream. `play` adds a voice, `mix` moves each voice's
 * position as it adds its samples, and `update` removes those that have ended. One mutex guards
 * the gains, voices and suspended flag, since `mix` runs on the device's thread.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Mixer::Group Mixer::addGroup() {
    const std::lock_guard lock(mutex_);
    gains_.push_back(1);
    return static_cast<Group>(gains_.size() - 1);
}

void Mixer::setGain(Group group, float gain) {
    // Silence times an endless gain is no number, which no device plays as anything but noise.
    if (!std::isfinite(gain)) {
        return log::warning("a gain of {} is not kept", gain);
    }
    const std::lock_guard lock(mutex_);
    gains_.at(static_cast<std::size_t>(group)) = gain;
}

float Mixer::gain(Group group) const {
    const std::lock_guard lock(mutex_);
    return gains_.at(static_cast<std::size_t>(group));
}

std::optional<Mixer::Channel> Mixer::play(std::shared_ptr<const Sound> sound, Group group, std::optional<Loop> loop) {
    // Frees ended voices before the limit is checked. It takes the mutex itself, so it must come
    // before the lock below.
    update();
    const std::lock_guard lock(mutex_);
    if (!sound || voices_.size() == kMaxChannels) {
        return std::nullopt;
    }
    // An empty sound is left out because `size() - 1` would wrap around. For 1000 samples the
    // default `last` becomes 999, and a `first` beyond `last` becomes 0.
    if (loop && !sound->empty()) {
        loop->last = std::min(loop->last, sound->size() - 1);
        loop->first = loop->first <= loop->last ? loop->first : 0;
    }
    const auto channel = static_cast<Channel>(++channelsStarted_);
    voices_.push_back({channel, std::move(sound), group, loop});
    return channel;
}

void Mixer::stop(Channel channel) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& voice) { return voice.channel == channel; });
}

bool Mixer::isPlaying(Channel channel) const {
    const std::lock_guard lock(mutex_);
    // An ended voice stays in the list until the next `update`, so finding its channel is not
    // enough.
    return std::ranges::any_of(voices_, [&](const Voice& voice) { return voice.channel == channel && !voice.ended(); });
}

void Mixer::update() {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& voice) { return voice.ended(); });
}

void Mixer::setSuspended(bool suspended) {
    const std::lock_guard lock(mutex_);
    suspended_ = suspended;
}

void Mixer::mix(std::span<float> out) {
    // Comes before the suspended check, so a suspended mixer hands out silence and not what the
    // buffer held.
    std::ranges::fill(out, 0.0f);
    const std::lock_guard lock(mutex_);
    if (suspended_) {
        return;
    }
    for (Voice& voice : voices_) {
        // Brings 16-bit samples into the range -1 to 1: at gain 1, a sample of 16384 adds 0.5.
        const float scale = gains_[static_cast<std::size_t>(voice.group)] / 32768;
        for (auto sample = out.begin(); sample != out.end() && !voice.ended(); ++sample) {
            *sample += (*voice.sound)[voice.position] * scale;
            // The sample at `last` is played before the jump: with `first` 2 and `last` 5, the
            // positions run 2, 3, 4, 5, 2.
            voice.position = voice.loop && voice.position == voice.loop->last ? voice.loop->first : voice.position + 1;
        }
    }
    // Clamped only once all voices are in, so that loud ones can still cancel out: 0.8 + 0.7 - 0.6
    // gives 0.9, not 0.4.
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

}  // namespace engine
