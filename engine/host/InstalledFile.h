#pragma once

#include <filesystem>

/// The record that an update leaves beside each file it installs: the file's size and SHA-256, in "<file>.installed".
/// It lets the launcher tell a whole file from one that was cut short or changed since, before it trusts it. Any
/// thread.
namespace engine::host {

/// Records the file as it stands. False when it cannot be read or the record cannot be written.
bool recordInstalledFile(const std::filesystem::path& file);
/// Drops the record, so that the file counts as damaged until it is recorded again.
void forgetInstalledFile(const std::filesystem::path& file);
/// Whether the file still has the size and digest recorded when it was installed.
bool isInstalledFileWhole(const std::filesystem::path& file);

}  // namespace engine::host
