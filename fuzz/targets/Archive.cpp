/*
 * Writes each input to a zip file, installs it as a patch and walks the folders for entries that
 * may not be there. A forbidden entry is thrown as an exception that nothing here catches, so the
 * fuzzer sees a crash.
 */
#include <fstream>

#include "core/update/UpdateArchive.h"
#include "fuzz/Target.h"
#include "tests/support/Harness.h"
#include "tests/support/Zip.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

/// Update archives, as if their signature had passed. Nothing may be left but plain files below the patch folder.
class Archive : public TargetOn<test::Harness> {
public:
    std::vector<std::string> seeds() override {
        return {
            test::makeZip({{"patchRes/"}, {"patchRes/res/a.png", "picture"}, {"patchRes/b", std::string(300, 'b')}}),
            test::makeZip({{"patchRes/../a", "x"}, {"/patchRes/b", "x"}}),
            test::makeZip({{"patchRes/link", "/etc", true}, {"so/libkyv_game.so", "x"}})};
    }

    void feed(std::string_view input) override {
        const fs::path archive = dataFolder() / "patch1.zip";
        const fs::path root = dataFolder() / "root";
        std::ofstream(archive, std::ios::binary) << input;
        fs::create_directories(root / "data");
        const bool installed =
            kyv::installArchive(archive, kyv::UpdateKind::Patch, root / "data", [](float) { return true; });
        // The walk starts one level above the data folder, so a file that climbed out of it by one
        // step is found too.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // After a refused install no file may remain, only folders. The closing slash keeps a
            // sibling such as data/patchRes2/x from passing as the patch folder.
            const bool allowed = installed && entry.path().string().starts_with((root / "data/patchRes/").string());
            if (entry.is_symlink() || (!entry.is_directory() && !allowed)) {
                throw std::logic_error("the archive left " + entry.path().string());
            }
        }
        fs::remove_all(root);
    }
};

}  // namespace

std::unique_ptr<Target> makeTarget() { return std::make_unique<Archive>(); }

}  // namespace fuzz
