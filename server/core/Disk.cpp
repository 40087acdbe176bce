/*
 * Reads whole files into strings and replaces files by way of a temporary draft.
 */
#include "server/core/Disk.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace server {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    // A folder can open as a stream too, hence the second test. An empty file gives an empty
    // string, not nullopt.
    if (!file || !fs::is_regular_file(path, ignored)) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void writePrivateFile(const fs::path& path, std::string_view bytes) {
    // mkstemp fills in the X's and creates the file for its owner alone. The draft lies beside the
    // target, so the rename stays on one file system and replaces it in one step.
    std::string draft = path.string() + ".XXXXXX";
    const int file = mkstemp(draft.data());
    if (file < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
    }
    const bool whole = write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Closing comes first in the test, so the descriptor is released even after a short write.
    if (close(file) != 0 || !whole) {
        fs::remove(draft);
        throw std::runtime_error("cannot write " + path.string());
    }
    fs::rename(draft, path);
}

}  // namespace server
