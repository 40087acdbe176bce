#include "engine/audio/SoundBank.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "banks are read as they lie in the file");

/// A bank's bytes in memory. A bank mapped from its file lends its sounds their samples, and each keeps the mapping;
/// one given as bytes copies them.
class BytesSource {
public:
    explicit BytesSource(std::string_view bytes, std::shared_ptr<const void> mapping = nullptr)
        : bytes_(bytes), mapping_(std::move(mapping)) {}

    std::size_t left() const { return bytes_.size(); }
    /// Copies the next `count` bytes, which `left` has said are there.
    bool take(std::size_t count, void* into) {
        std::memcpy(into, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return true;
    }
    /// The next `count` samples, which `left` has said are there.
    std::shared_ptr<const Sound> takeSound(std::size_t count) {
        const auto* first = reinterpret_cast<const std::byte*>(bytes_.data());
        bytes_.remove_prefix(count * sizeof(std::int16_t));
        if (mapping_) {
            return std::make_shared<const Sound>(mapping_, first, count);
        }
        std::vector<std::int16_t> samples(count);
        std::memcpy(samples.data(), first, count * sizeof(std::int16_t));
        return std::make_shared<const Sound>(std::move(samples));
    }

private:
    std::string_view bytes_;
    std::shared_ptr<const void> mapping_;
};

/// Why a bank is damaged, or none when it is whole.
enum class Damage { None, NotABank, CutShort };

std::optional<std::uint32_t> takeCount(BytesSource& source) {
    std::uint32_t count = 0;
    if (source.left() < sizeof count || !source.take(sizeof count, &count)) {
        return std::nullopt;
    }
    return count;
}

/// The sounds in their order, the later of a name counting.
Damage readSounds(BytesSource& source, std::map<std::string, std::shared_ptr<const Sound>, std::less<>>& sounds) {
    char magic[4] = {};
    if (source.left() < sizeof magic || !source.take(sizeof magic, magic) ||
        std::string_view(magic, sizeof magic) != "KBNK") {
        return Damage::NotABank;
    }
    const std::optional<std::uint32_t> count = takeCount(source);
    if (!count) {
        return Damage::NotABank;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::uint32_t> nameLength = takeCount(source);
        std::string name;
        if (!nameLength || *nameLength > source.left()) {
            return Damage::CutShort;
        }
        name.resize(*nameLength);
        if (!source.take(name.size(), name.data())) {
            return Damage::CutShort;
        }
        const std::optional<std::uint32_t> samples = takeCount(source);
        if (!samples || *samples > source.left() / sizeof(std::int16_t)) {
            return Damage::CutShort;
        }
        sounds[std::move(name)] = source.takeSound(*samples);
    }
    return Damage::None;
}

/// The bank, or an empty one when it is damaged.
SoundBank whole(SoundBank bank, Damage damage, std::string_view name) {
    switch (damage) {
        case Damage::None: return bank;
        case Damage::NotABank: log::damaged("sound bank", name, "it is not a sound bank"); break;
        case Damage::CutShort: log::damaged("sound bank", name, "it is cut short"); break;
    }
    return {};
}

}  // namespace

// The file is mapped rather than read: a bank of music holds megabytes of which a start plays one piece.
SoundBank SoundBank::load(const std::string& path) {
    const std::optional<std::filesystem::path> found = files::find(path);
    const int descriptor = found ? ::open(found->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        log::missing("sound bank", path);
        return {};
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
    ::close(descriptor);
    if (mapped == MAP_FAILED) {
        // Empty, or a file that cannot be mapped: read as it is.
        return parse(files::read(found->string()).value_or(""), path);
    }
    const std::shared_ptr<const void> mapping(mapped,
                                              [size](const void* at) { ::munmap(const_cast<void*>(at), size); });
    BytesSource source(std::string_view(static_cast<const char*>(mapped), size), mapping);
    SoundBank bank;
    const Damage damage = readSounds(source, bank.sounds_);
    return whole(std::move(bank), damage, path);
}

SoundBank SoundBank::parse(std::string_view bytes, std::string_view name) {
    BytesSource source(bytes);
    SoundBank bank;
    const Damage damage = readSounds(source, bank.sounds_);
    return whole(std::move(bank), damage, name);
}

std::shared_ptr<const Sound> SoundBank::find(std::string_view name) const {
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

}  // namespace engine
