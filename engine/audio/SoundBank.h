#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;

/// One channel of 16-bit samples at kSampleRate: samples of its own, or those of a bank's file mapped into memory,
/// which it keeps mapped for as long as it lives, so that a bank costs only the pages of what is played.
class Sound {
public:
    Sound() = default;
    Sound(std::initializer_list<std::int16_t> samples) : own_(samples), count_(own_.size()) {}
    explicit Sound(std::vector<std::int16_t> samples) : own_(std::move(samples)), count_(own_.size()) {}
    /// `count` samples of `value`.
    Sound(std::size_t count, std::int16_t value) : own_(count, value), count_(count) {}
    /// `count` samples that lie at `first`, in the little-endian order of the file, within `mapping`.
    Sound(std::shared_ptr<const void> mapping, const std::byte* first, std::size_t count)
        : mapping_(std::move(mapping)), first_(first), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::int16_t operator[](std::size_t index) const {
        if (!mapping_) {
            return own_[index];
        }
        // A file's samples need not lie on an even byte.
        std::int16_t sample = 0;
        std::memcpy(&sample, first_ + index * sizeof sample, sizeof sample);
        return sample;
    }
    /// A copy of the samples.
    std::vector<std::int16_t> samples() const {
        std::vector<std::int16_t> copy(count_);
        for (std::size_t i = 0; i < count_; ++i) {
            copy[i] = (*this)[i];
        }
        return copy;
    }

private:
    std::vector<std::int16_t> own_;
    std::shared_ptr<const void> mapping_;
    const std::byte* first_ = nullptr;
    std::size_t count_ = 0;
};

/// A file of named sounds (docs/package.md has its form).
class SoundBank {
public:
    /// Follows the search paths. A missing or damaged file is logged and gives an empty bank.
    static SoundBank load(const std::string& path);
    /// `name` is for the log.
    static SoundBank parse(std::string_view bytes, std::string_view name);

    /// Null when the bank has no such sound.
    std::shared_ptr<const Sound> find(std::string_view name) const;
    std::size_t size() const { return sounds_.size(); }

private:
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds_;
};

}  // namespace engine
