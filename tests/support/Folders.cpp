/*
 * Finds the build's folders from the running program's own path, whatever the working directory,
 * and makes temporary ones.
 */
#include "tests/support/Folders.h"

#include <cstdlib>

namespace test {

namespace fs = std::filesystem;

fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path bakedFolder() { return programFolder().parent_path() / "baked"; }
// Every preset builds in build/<preset>/bin.
fs::path sourceFolder() { return programFolder().parent_path().parent_path().parent_path(); }

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "kyv-test-XXXXXX";
    // Replaces the six X in place with a unique ending and creates the folder.
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), pattern);
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // A destructor must not throw, so failures are dropped.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace test
