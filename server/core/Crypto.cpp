/*
 * Wraps OpenSSL for random values, hashes, comparison and Base64, keeping no state between calls.
 * Hashes from hmacSha1 are raw bytes in a string, while digest and randomHex give lower-case
 * hexadecimal. A failing random source or HMAC throws.
 */
#include "server/core/Crypto.h"

#include <array>
#include <span>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace server::crypto {
namespace {

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string randomHex(std::size_t characters) {
    std::string text;
    while (text.size() < characters) {
        // Each pass adds 16 digits, zeros in front included: for 20 characters two passes make 32,
        // which are then cut to 20.
        text += fmt::format("{:016x}", randomNumber());
    }
    return text.substr(0, characters);
}

std::uint64_t randomNumber() {
    std::uint64_t number = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&number), sizeof number) != 1) {
        throw std::runtime_error("there is no secure source of random numbers");
    }
    return number;
}

std::string digest(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> sum{};
    SHA256(bytesOf(secret), secret.size(), sum.data());
    return fmt::format("{:02x}", fmt::join(sum, ""));
}

std::string hmacSha1(std::string_view key, std::string_view text) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> sum{};
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), bytesOf(text), text.size(), sum.data(), nullptr)) {
        throw std::runtime_error("HMAC-SHA1 is not available");
    }
    return {sum.begin(), sum.end()};
}

bool equal(std::string_view a, std::string_view b) {
    // The sizes must match first, as CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string base64(std::string_view bytes) {
    // Four characters for every three bytes begun, and one for the NUL that EVP_EncodeBlock
    // writes: 4 bytes need 2 * 4 + 1 = 9, and the resize leaves 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytesOf(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::string fromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), bytesOf(text), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives size 3, less 2 leaves 1. Its -1
    // for a failure ends as 0 in the max below.
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=');
    bytes.resize(std::max(size - padding, 0));
    return bytes;
}

}  // namespace server::crypto
