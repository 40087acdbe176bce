#include "engine/audio/SoundBank.h"

#include <bit>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "banks are read as they lie in the file");

/// Cuts `count` bytes off the front.
std::optional<std::string_view> take(std::string_view& bytes, std::size_t count) {
    if (count > bytes.size()) {
        return std::nullopt;
    }
    const std::string_view front = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return front;
}

std::optional<std::uint32_t> takeCount(std::string_view& bytes) {
    std::uint32_t count = 0;
    const auto field = take(bytes, sizeof count);
    if (!field) {
        return std::nullopt;
    }
    std::memcpy(&count, field->data(), sizeof count);
    return count;
}

/// A count, then that many elements.
std::optional<std::string_view> takeCounted(std::string_view& bytes, std::size_t elementSize) {
    const auto count = takeCount(bytes);
    return count ? take(bytes, *count * elementSize) : std::nullopt;
}

}  // namespace

SoundBank SoundBank::load(const std::string& path) {
    const std::optional<std::string> bytes = files::read(path);
    if (!bytes) {
        log::missing("sound bank", path);
        return {};
    }
    return parse(*bytes, path);
}

SoundBank SoundBank::parse(std::string_view bytes, std::string_view name) {
    const auto count = take(bytes, 4) == "KBNK" ? takeCount(bytes) : std::nullopt;
    if (!count) {
        log::damaged("sound bank", name, "it is not a sound bank");
        return {};
    }
    SoundBank bank;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto soundName = takeCounted(bytes, 1);
        const auto samples = takeCounted(bytes, sizeof(Sound::value_type));
        if (!soundName || !samples) {
            log::damaged("sound bank", name, "it is cut short");
            return {};
        }
        auto sound = std::make_shared<Sound>(samples->size() / sizeof(Sound::value_type));
        samples->copy(reinterpret_cast<char*>(sound->data()), samples->size());
        bank.sounds_[std::string(*soundName)] = std::move(sound);
    }
    return bank;
}

std::shared_ptr<const Sound> SoundBank::find(std::string_view name) const {
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

}  // namespace engine
