#pragma once

#include <filesystem>

namespace test {

/// The folder of the running test program, with the launcher and the libraries beside it.
std::filesystem::path programFolder();
/// What the baker wrote: "package", "bucket" and "world".
std::filesystem::path bakedFolder();
/// The root of the repository.
std::filesystem::path sourceFolder();

/// A fresh empty folder, removed with its owner.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test
