#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::optional<std::string> readFile(const std::filesystem::path& path);
/// The file appears whole or not at all, readable by its owner alone. Throws on failure.
void writePrivateFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace server
