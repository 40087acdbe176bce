#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Json;

/// The key-value store, in the writable folder. Every change is on disk when its call returns. Main thread.
namespace settings {

/// Loads the store. The host calls it before launch.
void open(const std::filesystem::path& file);
/// For this run only, `key` reads as `value` until it is set or removed. Nothing is stored.
void setForThisRun(std::string_view key, const Json& value);

bool has(std::string_view key);
std::string getString(std::string_view key, std::string_view fallback = {});
int getInt(std::string_view key, int fallback = 0);
float getFloat(std::string_view key, float fallback = 0);

void setString(std::string_view key, std::string_view value);
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void remove(std::string_view key);

}  // namespace settings

/// Secrets such as the login token: in the desktop's keyring, or in a file that only its owner can read. Main thread.
namespace credentials {

/// `file` is used when `useKeyring` is false or no keyring answers. The host calls it before launch.
void open(const std::filesystem::path& file, bool useKeyring);
/// For this run only, `key` reads as `secret` until it is stored or removed.
void setForThisRun(std::string_view key, std::string_view secret);

std::optional<std::string> load(std::string_view key);
bool store(std::string_view key, std::string_view secret);
void remove(std::string_view key);

}  // namespace credentials
}  // namespace engine
