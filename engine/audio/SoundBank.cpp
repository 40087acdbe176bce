#include "engine/audio/SoundBank.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "banks are read as they lie in the file");

/// A bank's bytes in memory.
class BytesSource {
public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size(); }
    /// Copies the next `count` bytes, which `left` has said are there.
    bool take(std::size_t count, void* into) {
        std::memcpy(into, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return true;
    }

private:
    std::string_view bytes_;
};

/// A bank's file, read a piece at a time, so that the samples go straight from it into their sounds.
class FileSource {
public:
    FileSource(std::istream& file, std::size_t size) : file_(file), left_(size) {}

    std::size_t left() const { return left_; }
    bool take(std::size_t count, void* into) {
        left_ -= count;
        return static_cast<bool>(file_.read(static_cast<char*>(into), static_cast<std::streamsize>(count)));
    }

private:
    std::istream& file_;
    std::size_t left_;
};

/// Why a bank is damaged, or none when it is whole.
enum class Damage { None, NotABank, CutShort };

template <typename Source>
std::optional<std::uint32_t> takeCount(Source& source) {
    std::uint32_t count = 0;
    if (source.left() < sizeof count || !source.take(sizeof count, &count)) {
        return std::nullopt;
    }
    return count;
}

/// The sounds in their order, the later of a name counting.
template <typename Source>
Damage readSounds(Source& source, std::map<std::string, std::shared_ptr<const Sound>, std::less<>>& sounds) {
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
        if (!samples || *samples > source.left() / sizeof(Sound::value_type)) {
            return Damage::CutShort;
        }
        auto sound = std::make_shared<Sound>(*samples);
        if (!source.take(sound->size() * sizeof(Sound::value_type), sound->data())) {
            return Damage::CutShort;
        }
        sounds[std::move(name)] = std::move(sound);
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

SoundBank SoundBank::load(const std::string& path) {
    std::optional<std::ifstream> file = files::open(path);
    if (!file || !file->seekg(0, std::ios::end)) {
        log::missing("sound bank", path);
        return {};
    }
    const auto size = static_cast<std::size_t>(file->tellg());
    FileSource source(file->seekg(0), size);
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
