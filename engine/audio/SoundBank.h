#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;

/// One channel of 16-bit samples at kSampleRate.
using Sound = std::vector<std::int16_t>;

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
