#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace kyv {

enum class UpdateKind { Patch, Library };

/// Whether `signature` is that of the archive's file name, a line feed and its bytes, made with the private half of
/// `publicKeyPem`. With the name in it, an old archive cannot pass for a new one. Any thread.
bool isArchiveSigned(const std::filesystem::path& archive, std::string_view signature, std::string_view publicKeyPem);

/// Unpacks a zip archive below `writable`, or none of it when an entry is damaged, is a link or lies outside the
/// kind's folder. `onProgress` is given the fraction done, and ends the work by returning false. Any thread.
bool installArchive(const std::filesystem::path& archive, UpdateKind kind, const std::filesystem::path& writable,
                    const std::function<bool(float)>& onProgress);

}  // namespace kyv
