#include "core/update/UpdateArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <fstream>
#include <set>

#include "engine/host/InstalledFile.h"
#include "engine/io/Files.h"
#include "engine/net/Signature.h"
#include "foundation/Common.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = std::size_t{256} << 10;
constexpr std::size_t kLongestName = 1024;

std::string_view folderOf(UpdateKind kind) { return kind == UpdateKind::Patch ? "patchRes/" : "so/"; }
std::string_view versionFileOf(UpdateKind kind) {
    return kind == UpdateKind::Patch ? "patchRes/patch_version.txt" : "so/so_version.txt";
}

/// Takes an archive's entries into a folder of their own, which goes with it.
class Staging {
public:
    Staging(const fs::path& writable, UpdateKind kind)
        : writable_(writable), folder_(writable / "staging"), kind_(kind) {
        discard();
    }
    ~Staging() { discard(); }

    bool unpackCurrentEntry(unzFile zip) {
        unz_file_info64 info{};
        std::string name(kLongestName, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= kLongestName) {
            return false;
        }
        name.resize(info.size_filename);
        if (S_ISLNK(info.external_fa >> 16) || !isAllowed(name)) {
            log::warning("unzip refuses the entry {}", name);
            return false;
        }
        std::error_code error;
        fs::create_directories((folder_ / name).parent_path(), error);
        entries_.insert(name);
        return name.ends_with('/') ? !error : copyCurrentEntry(zip, folder_ / name);
    }

    /// The version file goes last: an update that is cut short is then made again at the next start.
    bool moveIntoPlace() {
        const std::string versionFile(versionFileOf(kind_));
        const bool hasVersion = entries_.erase(versionFile) > 0;
        return std::ranges::all_of(entries_, [this](const std::string& name) { return move(name); }) &&
               (!hasVersion || move(versionFile));
    }

private:
    bool isAllowed(std::string_view name) const {
        return name.starts_with(folderOf(kind_)) && name.find("..") == name.npos &&
               name.find_first_of(std::string_view("\\\0", 2)) == name.npos;
    }

    bool copyCurrentEntry(unzFile zip, const fs::path& target) {
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            return false;
        }
        std::ofstream file(target, std::ios::binary);
        int length = 0;
        while (file && (length = unzReadCurrentFile(zip, chunk_.data(), kChunkBytes)) > 0) {
            file.write(chunk_.data(), length);
        }
        file.close();
        const bool checksumHolds = unzCloseCurrentFile(zip) == UNZ_OK;
        if (!file) {
            log::warning("unzip can not create file");
        }
        return file && length == 0 && checksumHolds;
    }

    /// A library's file is recorded as it lands, and the launcher trusts no file without its record.
    bool move(const std::string& name) const {
        const fs::path target = writable_ / name;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error || name.ends_with('/')) {
            return !error;
        }
        const bool recorded = kind_ == UpdateKind::Library;
        if (recorded) {
            host::forgetInstalledFile(target);
        }
        fs::rename(folder_ / name, target, error);
        return !error && (!recorded || host::recordInstalledFile(target));
    }

    void discard() const {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path writable_;
    fs::path folder_;
    UpdateKind kind_;
    std::set<std::string> entries_;
    std::vector<char> chunk_ = std::vector<char>(kChunkBytes);
};

}  // namespace

bool isArchiveSigned(const fs::path& archive, std::string_view signature, std::string_view publicKeyPem) {
    std::optional<std::string> bytes = files::read(fs::absolute(archive).string());
    return bytes && net::verifyEd25519(publicKeyPem, bytes->insert(0, archive.filename().string() + '\n'), signature);
}

bool installArchive(const fs::path& archive, UpdateKind kind, const fs::path& writable,
                    const std::function<bool(float)>& onProgress) {
    const std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(archive.c_str()), unzClose);
    unz_global_info64 directory{};
    if (!zip || unzGetGlobalInfo64(zip.get(), &directory) != UNZ_OK || directory.number_entry == 0) {
        log::warning("unzip error get zip file false");
        return false;
    }
    Staging staging(writable, kind);
    for (std::uint64_t done = 1; done <= directory.number_entry; ++done) {
        if ((done > 1 && unzGoToNextFile(zip.get()) != UNZ_OK) || !staging.unpackCurrentEntry(zip.get()) ||
            !onProgress(static_cast<float>(done) / static_cast<float>(directory.number_entry))) {
            return false;
        }
    }
    return staging.moveIntoPlace();
}

}  // namespace kyv
