#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The copies of tables in the writable folder, with their versions in the settings. Main thread.
namespace kyv::tableCache {

/// The table's text, when the copy is whole, at least of that version, where the listing gives one of that size in
/// bytes, and of that SHA-256 digest. Without a digest to hold it to, no copy is trusted.
std::optional<std::string> read(const std::string& name, std::uint64_t version, std::optional<std::size_t> bytes,
                                const std::string& digest);
/// The version is recorded only once the file is in place.
void write(const std::string& name, std::uint64_t version, const std::string& text);

}  // namespace kyv::tableCache
