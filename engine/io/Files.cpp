/*
 * Finds, reads and replaces files for the engine. Relative names are resolved against an ordered
 * list of folders, and exists, open and read all go through find, so they agree on which file a
 * name means. The folders are shared state behind one mutex, and setFolders must come first, since
 * added paths are joined to the package folder. Writing takes a full path and does not consult the
 * search paths.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <mutex>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"

namespace engine::files {
namespace {

namespace fs = std::filesystem;

// The mutex guards all three paths below it; the accessors return copies, so no reference outlives
// the lock.
struct Folders {
    std::mutex mutex;
    fs::path package;
    fs::path writable;
    std::vector<fs::path> searchPaths;
};

std::atomic<std::size_t> filesRead{0};

// A missing or unreachable path counts as no file instead of throwing.
bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the remaining 6.
// An interrupted call counts as zero bytes and is tried again.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
    return true;
}

}  // namespace

void setFolders(const fs::path& package, const fs::path& writable) {
    auto& folders = lasting<Folders>();
    const std::scoped_lock lock(folders.mutex);
    folders.package = fs::absolute(package);
    folders.writable = fs::absolute(writable);
    folders.searchPaths = {folders.package};
}

fs::path packageFolder() {
    const std::scoped_lock lock(lasting<Folders>().mutex);
    return lasting<Folders>().package;
}

fs::path writableFolder() {
    const std::scoped_lock lock(lasting<Folders>().mutex);
    return lasting<Folders>().writable;
}

void addSearchPath(const fs::path& path, bool inFront) {
    auto& folders = lasting<Folders>();
    const std::scoped_lock lock(folders.mutex);
    // Joining with an absolute path yields that path alone, so folders outside the package can be
    // added too.
    const fs::path full = folders.package / path;
    std::vector<fs::path>& paths = folders.searchPaths;
    if (inFront) {
        std::erase(paths, full);
        paths.insert(paths.begin(), full);
    } else if (std::find(paths.begin(), paths.end(), full) == paths.end()) {
        paths.push_back(full);
    }
}

std::vector<fs::path> searchPaths() {
    const std::scoped_lock lock(lasting<Folders>().mutex);
    return lasting<Folders>().searchPaths;
}

std::optional<fs::path> find(std::string_view name) {
    const fs::path path(name);
    if (path.is_absolute()) {
        return isFile(path) ? std::optional(path) : std::nullopt;
    }
    // Walks a copy of the list, so the lock is not held during disk access.
    for (const fs::path& folder : searchPaths()) {
        if (isFile(folder / path)) {
            return folder / path;
        }
    }
    return std::nullopt;
}

bool exists(std::string_view name) { return find(name).has_value(); }

std::optional<std::ifstream> open(std::string_view name) {
    const std::optional<fs::path> path = find(name);
    if (!path) {
        return std::nullopt;
    }
    ++filesRead;
    std::ifstream file(*path, std::ios::binary);
    return file ? std::optional(std::move(file)) : std::nullopt;
}

std::optional<std::string> read(std::string_view name) {
    std::optional<std::ifstream> opened = open(name);
    if (!opened || !opened->seekg(0, std::ios::end)) {
        return std::nullopt;
    }
    std::ifstream& file = *opened;
    std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
    if (!file.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

// Writes a draft beside the target and renames it over the target, which is atomic because both
// lie in one file system. The process id and the serial keep the drafts of concurrent writers
// apart.
bool writeAtomically(const fs::path& file, std::string_view bytes, bool ownerOnly) {
    static std::atomic<unsigned> serial{0};
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    const std::string draft = fmt::format("{}.{}-{}.tmp", file.string(), ::getpid(), serial++);
    fs::remove(draft, ignored);
    // The mode is given at creation, so an owner-only file is at no moment readable by others.
    const int descriptor = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    // The bytes are flushed to disk before the rename; otherwise a power cut could leave the new
    // name on an empty file.
    bool written = descriptor >= 0 && writeAll(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    if (descriptor >= 0) {
        // close stands first so that it runs even after a failed write, and its own error counts
        // as well.
        written = ::close(descriptor) == 0 && written;
    }
    if (written && ::rename(draft.c_str(), file.c_str()) == 0) {
        return true;
    }
    log::warning("cannot write {}: {}", file.string(), std::generic_category().message(errno));
    fs::remove(draft, ignored);
    return false;
}

std::size_t readCount() { return filesRead; }

bool isReadOnlyFolder(const fs::path& folder) {
    // mkstemp fills in the X's within this buffer, so afterwards it names the file to unlink.
    std::string probe = (folder / ".probe-XXXXXX").string();
    const int file = mkstemp(probe.data());
    if (file < 0) {
        // Other failures, such as a missing folder or a full disk, do not count as read-only.
        return errno == EROFS || errno == EACCES || errno == EPERM;
    }
    close(file);
    unlink(probe.c_str());
    return false;
}

}  // namespace engine::files
