#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The package's files, found through ordered search paths, and the folder that the game may write to. Any thread.
namespace engine::files {

/// Set by the host before launch. The package's root becomes the only search path.
void setFolders(const std::filesystem::path& package, const std::filesystem::path& writable);
std::filesystem::path packageFolder();
std::filesystem::path writableFolder();

/// A relative `path` lies in the package. Adding one that is already listed moves it to the front or does nothing.
void addSearchPath(const std::filesystem::path& path, bool inFront = false);
std::vector<std::filesystem::path> searchPaths();

/// The first file of that name on the search paths; an absolute name stands for itself. Silent when there is none.
std::optional<std::filesystem::path> find(std::string_view name);
bool exists(std::string_view name);
/// The bytes of the file that `find` gives. Silent when there is none.
std::optional<std::string> read(std::string_view name);
/// The file that `find` gives, opened to be read a piece at a time. Silent when there is none; counts as a file read.
std::optional<std::ifstream> open(std::string_view name);
/// Replaces the file in one step, making its folder first: a kill leaves the old bytes or the new.
bool writeAtomically(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly = false);

/// Whether this process, with its rights, is refused a new file in the folder: it, or its file system, is read-only.
bool isReadOnlyFolder(const std::filesystem::path& folder);

/// How many files have been read so far.
std::size_t readCount();

}  // namespace engine::files
