/*
 * Checks that installing an update zip either replaces everything it names or leaves the files as
 * they were, that an archive's signature is bound to its file name, and that an updated game
 * library is loaded only while it matches its install. The patch cases write a zip, hand it to
 * installArchive and compare a listing of the files before and after. The library cases install
 * through the same call, then alter the result on disk and see which library host::loadApplication
 * picks. In both fixtures each install overwrites the same archive file.
 */
#include "core/update/UpdateArchive.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/host/Application.h"
#include "engine/host/Host.h"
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
                // Keys are relative to the root, such as "data/patchRes/b". A file that cannot be
                // read is entered as "?", so it still shows up as a difference.
                tree[entry.path().lexically_relative(root)] = files::read(entry.path().string()).value_or("?");
            }
        }
        return tree;
    }

    // One level above the "data" folder that is installed into, so that a file climbing out of it,
    // as "patchRes/../../escaped" would, still lands where everything() sees it.
    const std::filesystem::path root = dataFolder() / "root";
    // Kept outside the root, or writing the next zip would itself change the tree being compared.
    const std::filesystem::path archive = dataFolder() / "patch1.zip";
};

TEST_F(UpdateArchive, InstallsWholeOrNotAtAll) {
    ASSERT_TRUE(install(makeZip({{"patchRes/"}, {"patchRes/res/a", "old"}, {"patchRes/b", "kept"}})));
    const Tree before = everything();

    const std::string large(700'000, 'n');
    // Comes first in most of the refused archives and replaces a file that is already installed.
    // An installer that wrote entries as it read them would have overwritten "old" before it met
    // the bad one.
    const test::ZipEntry good{"patchRes/res/a", large};
    std::string damaged = makeZip({good, {"patchRes/c", "content"}});
    // Changes one byte of the data but not the checksum recorded for it. The search only works
    // because makeZip leaves the content readable in the archive.
    damaged[damaged.find("content")] = 'C';
    // Apart from the last three, each archive is well formed and breaks one rule about names or
    // kinds of entry. Cutting 30 bytes takes away the zip's closing record, which is 22 bytes long
    // and sits at the very end.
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
    // A patch is laid over what is there: "b" is not in this archive and survives from the first
    // install, while "res/a" gets its new content.
    EXPECT_TRUE(everything() == (Tree{{"data/patchRes/b", "kept"}, {"data/patchRes/res/a", large}}));
}

TEST_F(UpdateArchive, TheSignatureCoversItsName) {
    const test::SigningKey key;
    files::writeAtomically(archive, "bytes");
    // The signed text is the archive's file name, a line break and then its bytes. The same bytes
    // signed under another name must not pass, so one patch cannot stand in for another.
    EXPECT_TRUE(isArchiveSigned(archive, key.sign("patch1.zip\nbytes"), key.publicPem()));
    EXPECT_FALSE(isArchiveSigned(archive, key.sign("patch0.zip\nbytes"), key.publicPem()));
}

/// The launcher's side of a library update: it starts the one in the writable folder only as it was installed.
class LibraryUpdate : public test::Harness {
protected:
    bool install(const std::string& library) {
        const std::filesystem::path archive = dataFolder() / "so1.zip";
        files::writeAtomically(archive,
                               makeZip({{std::string("so/") + kGameLibrary, library}, {"so/so_version.txt", "1"}}));
        return installArchive(archive, UpdateKind::Library, files::writableFolder(), [](float) { return true; });
    }

    /// Asks without loading it.
    static bool isLoaded(const std::filesystem::path& library) {
        // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle
        // counts as one more reference, which dlclose gives back.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) {
            dlclose(handle);
        }
        return handle != nullptr;
    }

    static std::string read(const std::filesystem::path& file) { return files::read(file.string()).value(); }

    const std::filesystem::path updated = files::writableFolder() / "so" / kGameLibrary;
    /// A small game that says so when it runs.
    const std::filesystem::path otherGame = test::programFolder() / "libkyv_updated_game.so";
};

TEST_F(LibraryUpdate, AnInstalledLibraryStarts) {
    ASSERT_TRUE(install(read(otherGame)));
    // The fallback path names no library, so success can only come from the updated one.
    ASSERT_TRUE(host::loadApplication(dataFolder() / "no packaged library"));
    EXPECT_TRUE(isLoaded(updated));
}

TEST_F(LibraryUpdate, OneThatIsNotAsInstalledLeavesThePackagedOneToStart) {
    // The real game's library, whose mapping once brought the launcher down when it was cut.
    const std::string game = read(test::programFolder() / kGameLibrary);
    // Without this, the "cut" case below could hold the whole library and damage nothing.
    ASSERT_GT(game.size(), 3'000'000u);
    std::string changed = game;
    // Flips a single bit in the middle, so the size stays right and only the content can tell.
    changed[game.size() / 2] ^= 1;
    const std::pair<const char*, std::string> damages[] = {
        {"cut", game.substr(0, 3'000'000)},
        {"changed", changed},
        {"empty", ""},
        {"random", std::string(4096, '\x5a')},
    };
    ASSERT_TRUE(install(game));
    for (const auto& [why, bytes] : damages) {
        // Replaces the library alone. What the install recorded about it stays, and now disagrees
        // with the file.
        files::writeAtomically(updated, bytes);
        Application* packaged = host::loadApplication(otherGame);
        ASSERT_TRUE(packaged) << why;
        EXPECT_TRUE(packaged->launch()) << why;
        EXPECT_FALSE(isLoaded(updated)) << why;
    }
    // Each of the four damages must be reported once and end with the small game running. The
    // counts are taken here because the last case below loads once more.
    EXPECT_EQ(logCount("is not as it was installed"), std::ssize(damages));
    EXPECT_EQ(logCount("the updated library runs"), std::ssize(damages));

    // Put in place by hand, the whole library has no record of its install either.
    files::writeAtomically(updated, game);
    // The bytes are right again, but without the record beside them the library is still passed
    // over.
    std::filesystem::remove(updated.string() + ".installed");
    host::loadApplication(otherGame);
    EXPECT_FALSE(isLoaded(updated));
}

}  // namespace
}  // namespace kyv
