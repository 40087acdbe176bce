#include "core/update/UpdateArchive.h"

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "foundation/Common.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Zip.h"

namespace kyv {
namespace {

using test::makeZip;
using Tree = std::map<std::string, std::string>;

class UpdateArchive : public test::Harness {
protected:
    bool install(const std::string& zip) {
        files::writeAtomically(archive, zip);
        return installArchive(archive, UpdateKind::Patch, root / "data", [](float) { return true; });
    }

    /// Every file below the folder that holds the writable one.
    Tree everything() const {
        Tree tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_directory()) {
                tree[entry.path().lexically_relative(root)] = files::read(entry.path().string()).value_or("?");
            }
        }
        return tree;
    }

    const std::filesystem::path root = dataFolder() / "root";
    const std::filesystem::path archive = dataFolder() / "patch1.zip";
};

TEST_F(UpdateArchive, InstallsWholeOrNotAtAll) {
    ASSERT_TRUE(install(makeZip({{"patchRes/"}, {"patchRes/res/a", "old"}, {"patchRes/b", "kept"}})));
    const Tree before = everything();

    const std::string large(700'000, 'n');
    const test::ZipEntry good{"patchRes/res/a", large};
    std::string damaged = makeZip({good, {"patchRes/c", "content"}});
    damaged[damaged.find("content")] = 'C';
    const std::pair<const char*, std::string> refused[] = {
        {"climbs", makeZip({good, {"patchRes/../../escaped", "x"}})},
        {"absolute", makeZip({good, {(root / "patchRes/x").string(), "x"}})},
        {"outside", makeZip({good, {"settings.json", "x"}})},
        {"look-alike folder", makeZip({good, {"patchResX/a", "x"}})},
        {"a library in a patch", makeZip({good, {"so/libkyv_game.so", "x"}})},
        {"link", makeZip({good, {"patchRes/link", "/etc", true}})},
        {"file and folder", makeZip({good, {"patchRes/res/a/b", "x"}})},
        {"checksum", damaged},
        {"cut short", damaged.substr(0, damaged.size() - 30)},
        {"empty", ""},
    };
    for (const auto& [why, zip] : refused) {
        EXPECT_FALSE(install(zip)) << why;
        EXPECT_TRUE(everything() == before) << why;
    }

    EXPECT_TRUE(install(makeZip({good})));
    EXPECT_TRUE(everything() == (Tree{{"data/patchRes/b", "kept"}, {"data/patchRes/res/a", large}}));
}

TEST_F(UpdateArchive, TheSignatureCoversItsName) {
    const test::SigningKey key;
    files::writeAtomically(archive, "bytes");
    EXPECT_TRUE(isArchiveSigned(archive, key.sign("patch1.zip\nbytes"), key.publicPem()));
    EXPECT_FALSE(isArchiveSigned(archive, key.sign("patch0.zip\nbytes"), key.publicPem()));
}

}  // namespace
}  // namespace kyv
