#include "engine/io/Sha256.h"

#include <openssl/sha.h>

#include <array>

#include <fmt/format.h>

namespace engine::sha256 {

std::string hex(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> sum{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sum.data());
    return fmt::format("{:02x}", fmt::join(sum, ""));
}

}  // namespace engine::sha256
