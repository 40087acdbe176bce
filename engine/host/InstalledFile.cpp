/*
 * Writes a file's size and digest into a record beside it, and later compares the file with that
 * record. Recording and checking both build their text with describe, so equal content gives equal
 * text. The check tries the record and the size first and reads the whole file only when those
 * agree.
 */
#include "engine/host/InstalledFile.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Files.h"

namespace engine::host {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Appends to the full name, so the file's own extension stays.
fs::path recordOf(const fs::path& file) { return fs::path(file).concat(".installed"); }

/// "<size> <SHA-256 in hexadecimal>", of what the file holds now.
std::optional<std::string> describe(const fs::path& file) {
    std::ifstream input(file, std::ios::binary);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!input || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    std::vector<char> chunk(kChunkBytes);
    std::uintmax_t size = 0;
    // A short last read fails but still delivers bytes, which gcount reports: 2.5 MiB comes as two
    // full chunks and a failed read of half a chunk.
    while (input.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || input.gcount() > 0) {
        const auto length = static_cast<std::size_t>(input.gcount());
        if (EVP_DigestUpdate(context.get(), chunk.data(), length) != 1) {
            return std::nullopt;
        }
        size += length;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    // The loop also ends on a read error; without the eof test, the digest of a partly read file
    // would pass for the whole.
    if (!input.eof() || EVP_DigestFinal_ex(context.get(), digest.data(), &digestLength) != 1) {
        return std::nullopt;
    }
    std::string text = fmt::format("{} ", size);
    for (unsigned int i = 0; i < digestLength; ++i) {
        fmt::format_to(std::back_inserter(text), "{:02x}", digest[i]);
    }
    return text;
}

}  // namespace

bool recordInstalledFile(const fs::path& file) {
    const std::optional<std::string> description = describe(file);
    return description && files::writeAtomically(recordOf(file), *description + '\n');
}

void forgetInstalledFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(recordOf(file), ignored);
}

bool isInstalledFileWhole(const fs::path& file) {
    const std::optional<std::string> recorded = files::read(fs::absolute(recordOf(file)).string());
    std::error_code error;
    // With an error code, a missing file gives false below instead of an exception. The space
    // after the size there keeps 12 from matching a record that begins with 123.
    const std::uintmax_t size = fs::file_size(file, error);
    // The size alone tells a cut file, without reading it through.
    if (!recorded || error || !recorded->starts_with(fmt::format("{} ", size))) {
        return false;
    }
    const std::optional<std::string> description = describe(file);
    return description && *recorded == *description + '\n';
}

}  // namespace engine::host
