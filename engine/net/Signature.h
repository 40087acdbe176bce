#pragma once

#include <string_view>

namespace engine::net {

/// Whether `signature` (64 bytes) is the Ed25519 signature of `message` by the holder of `publicKeyPem`. Any thread.
bool verifyEd25519(std::string_view publicKeyPem, std::string_view message, std::string_view signature);

}  // namespace engine::net
