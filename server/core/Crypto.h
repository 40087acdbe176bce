#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server::crypto {

/// From the system's secure source, never from the game's seeded streams.
std::string randomHex(std::size_t characters);
std::uint64_t randomNumber();

/// SHA-256 in hexadecimal: the form in which secrets are kept.
std::string digest(std::string_view secret);
std::string hmacSha1(std::string_view key, std::string_view text);
/// Takes as long wherever the texts differ.
bool equal(std::string_view a, std::string_view b);
std::string base64(std::string_view bytes);
/// Empty when the text is not Base64.
std::string fromBase64(std::string_view text);

}  // namespace server::crypto
