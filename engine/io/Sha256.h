#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// The SHA-256 digest, by which a copy is told from its original whatever its size. Any thread.
namespace engine::sha256 {

/// In lower-case hexadecimal, 64 characters.
std::string hex(std::string_view bytes);
/// Of a file's bytes, read a piece at a time. None when it cannot be read.
std::optional<std::string> hexOfFile(const std::filesystem::path& file);

}  // namespace engine::sha256
