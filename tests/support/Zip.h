#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct ZipEntry {
    std::string name;
    std::string content;
    bool isLink = false;
};

/// An uncompressed zip archive. It takes any name, so that tests can make the archives that a real tool refuses to.
std::string makeZip(const std::vector<ZipEntry>& entries);

}  // namespace test
