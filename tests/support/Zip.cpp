/*
 * Builds a zip archive in memory, with the entries stored as they are. One pass grows the files
 * and their directory side by side, and the closing record ties them together.
 */
#include "tests/support/Zip.h"

#include <sys/stat.h>
#include <zlib.h>

namespace test {
namespace {

std::string littleEndian(std::size_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first; bits beyond `bytes` are cut off, so sizes must fit their fields.
        text += static_cast<char>(value >> 8 * i);
    }
    return text;
}

std::string u16(std::size_t value) { return littleEndian(value, 2); }
std::string u32(std::size_t value) { return littleEndian(value, 4); }

}  // namespace

std::string makeZip(const std::vector<ZipEntry>& entries) {
    constexpr std::size_t kMadeOnUnix = 0x030a;
    std::string files;
    std::string directory;
    for (const auto& [name, content, isLink] : entries) {
        const uLong checksum = crc32_z(0, reinterpret_cast<const Bytef*>(content.data()), content.size());
        // Version needed, flags, method, time and date, checksum, both sizes, the lengths of the name and the extras.
        const std::string shared = u16(10) + u16(0) + u16(0) + u32(0) + u32(checksum) + u32(content.size()) +
                                   u32(content.size()) + u16(name.size()) + u16(0);
        // For a link, the content is the path it points to.
        const std::size_t mode = (isLink ? S_IFLNK : S_IFREG) | 0644;
        // Must precede the append below: `files.size()` is still where this entry starts. After
        // "a" holding "hi", the next starts at 30 + 1 + 2 = 33.
        directory +=
            "PK\1\2" + u16(kMadeOnUnix) + shared + u16(0) + u32(0) + u32(mode << 16) + u32(files.size()) + name;
        files += "PK\3\4" + shared + name + content;
    }
    return files + directory + "PK\5\6" + u32(0) + u16(entries.size()) + u16(entries.size()) + u32(directory.size()) +
           u32(files.size()) + u16(0);
}

}  // namespace test
