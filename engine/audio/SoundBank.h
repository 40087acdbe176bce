#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;

/// Storage whose elements, made without a value, are left as the memory held them: a bank's samples are read from
/// its file straight into their room, which filling it first would only write twice.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor): a rebinding

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        std::construct_at(at, std::forward<Arguments>(arguments)...);
    }
};

/// One channel of 16-bit samples at kSampleRate. One made of a count alone holds no samples yet, only room for them.
using Sound = std::vector<std::int16_t, UnfilledAllocator<std::int16_t>>;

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
