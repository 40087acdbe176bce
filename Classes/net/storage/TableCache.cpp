#include "net/storage/TableCache.h"

#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/io/Sha256.h"
#include "foundation/Common.h"
#include "foundation/Fields.h"

namespace kyv::tableCache {
namespace {

std::filesystem::path folder() { return files::writableFolder() / "data"; }
std::filesystem::path fileOf(const std::string& name) { return folder() / (name + ".json"); }
std::string versionKey(const std::string& name) { return "data_version_" + name; }

}  // namespace

std::optional<std::string> read(const std::string& name, std::uint64_t version, std::optional<std::size_t> bytes,
                                const std::string& digest) {
    if (static_cast<std::uint64_t>(leadingInt64(settings::getString(versionKey(name)))) < version) {
        return std::nullopt;
    }
    std::optional<std::string> text = files::read(std::filesystem::absolute(fileOf(name)).string());
    if (!text || !text->ends_with('\0')) {
        return std::nullopt;
    }
    text->resize(text->find('\0'));
    // A copy that was cut, or changed by hand, seldom keeps the size of the table that was listed.
    if (bytes && text->size() != *bytes) {
        log::warning("the cached table {} has {} bytes, not the {} listed; it is downloaded again", name, text->size(),
                     *bytes);
        return std::nullopt;
    }
    // Damage that keeps the size, such as blanks in place of the rows, keeps the kind of JSON too.
    if (digest.empty()) {
        log::warning("the listing gives no digest of the table {}; it is downloaded again", name);
        return std::nullopt;
    }
    if (sha256::hex(*text) != digest) {
        log::warning("the cached table {} is not the one listed; it is downloaded again", name);
        return std::nullopt;
    }
    return text;
}

void write(const std::string& name, std::uint64_t version, const std::string& text) {
    std::error_code ignored;  // Shows as a failed write.
    if (std::filesystem::create_directories(folder(), ignored)) {
        std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, ignored);
    }
    if (files::writeAtomically(fileOf(name), text + '\0')) {
        settings::setString(versionKey(name), std::to_string(version));
    } else {
        log::warning("cannot cache the table {}", name);
    }
}

}  // namespace kyv::tableCache
