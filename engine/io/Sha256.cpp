/*
 * Computes SHA-256 digests with OpenSSL, in one call for bytes in memory and through a context fed
 * piece by piece for a file, so that a file's size does not matter to the memory used.
 */
#include "engine/io/Sha256.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>

namespace engine::sha256 {

std::string hex(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> sum{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sum.data());
    return fmt::format("{:02x}", fmt::join(sum, ""));
}

std::optional<std::string> hexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    std::vector<char> piece(std::size_t{1} << 16);
    // The last piece fails the read for being short, yet gcount still tells its bytes: 100000
    // bytes come as 65536 and 34464.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        if (EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(in.gcount())) != 1) {
            return std::nullopt;
        }
    }
    std::array<unsigned char, SHA256_DIGEST_LENGTH> sum{};
    // The loop also stops on a read error; only the end of the file proves that all was hashed.
    if (!in.eof() || EVP_DigestFinal_ex(context.get(), sum.data(), nullptr) != 1) {
        return std::nullopt;
    }
    return fmt::format("{:02x}", fmt::join(sum, ""));
}

}  // namespace engine::sha256
