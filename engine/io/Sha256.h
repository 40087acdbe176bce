#pragma once

#include <string>
#include <string_view>

/// The SHA-256 digest, by which a copy is told from its original whatever its size. Any thread.
namespace engine::sha256 {

/// In lower-case hexadecimal, 64 characters.
std::string hex(std::string_view bytes);

}  // namespace engine::sha256
