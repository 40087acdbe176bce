/*
 * Publishes update archives on a loopback server and starts the game again in further processes to
 * see which it installs. The same test body runs in each process: with an empty start name it
 * publishes and judges, otherwise it hands over to startWithUpdate, which plays the start of that
 * name. The starts share one data folder and build on what earlier ones installed, so their order
 * matters.
 */
#include <algorithm>

#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Zip.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

const std::string kPicture = "res/bg/spineBg_3.png";
constexpr Size kPatchedSize{3, 2};

// The replacement picture is 3 by 2, so the size alone tells which of the two was loaded.
bool isPicturePatched() { return textures::load(kPicture)->size() == kPatchedSize; }

std::string readFile(const std::filesystem::path& file) { return files::read(file.string()).value(); }

/// One start of the game, in a process of its own, after the first process has published something.
void startWithUpdate(Journey& player) {
    const std::string& start = player.startName();
    // The public key has to be in place before launch, as the game starts its update check while
    // booting.
    player.provideFile("update_key.pem", readFile(player.dataFolder() / "publisher.pem"));
    player.launch();
    if (start == "up to date") {
        player.waitForState(BootState::LoadSheets);
        EXPECT_TRUE(isPicturePatched());
        return;
    }

    ASSERT_TRUE(player.waitUntil([] { return Journey::isOpen(UINAME::HotUpdate); }));
    if (start == "signed") {
        player.snapshot("offer");
    }
    player.tap("oneBtn");
    // Two outcomes end the wait: the boot moves on, or a restart is requested. The download runs
    // in real time, so the wait does too.
    ASSERT_TRUE(player.waitInRealTime(
        [] { return Journey::game().bootState != BootState::HotUpdate || host::isRestartRequested(); }));
    // Holds for refused archives as well as installed ones: no download may be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(player.dataFolder() / "zip"));

    EXPECT_EQ(host::isRestartRequested(), start == "library");
    if (start == "library") {
        // Stands in for the restart. The path is that of the library beside the program, and the
        // log line shows that the updated one ran instead.
        EXPECT_TRUE(host::loadApplication(test::programFolder() / kGameLibrary)->launch());
        EXPECT_EQ(player.logCount("the updated library runs"), 1);
        return;
    }
    player.waitForState(BootState::LoadSheets);
    // After a refused archive the boot still goes on, with the old picture.
    EXPECT_EQ(isPicturePatched(), start == "signed");
}

TEST_F(Journey, HotUpdate) {
    if (!startName().empty()) {
        return startWithUpdate(*this);
    }

    const test::SigningKey key;
    files::writeAtomically(dataFolder() / "publisher.pem", key.publicPem());
    // The signature covers the name, a newline and the bytes, so one made for patch1.zip does not
    // fit the same bytes published as patch2.zip.
    const auto publishSigned = [&](const std::string& name, const std::string& zip) {
        server().publish("zip/" + name, zip);
        server().publish("zip/" + name + ".sig", key.sign(name + '\n' + zip));
    };
    Bitmap(3, 2, kWhite).savePng(dataFolder() / "new.png");
    const test::ZipEntry picture{"patchRes/" + kPicture, readFile(dataFolder() / "new.png")};
    const test::ZipEntry version{"patchRes/patch_version.txt", "1"};
    const std::string patch = test::makeZip({picture, version});
    server().publish("patch_version.txt", "1,12345678,0\n");

    // Created up front because is_empty throws for a folder that does not exist.
    std::filesystem::create_directories(dataFolder() / "zip");
    server().publish("zip/patch1.zip", patch);
    EXPECT_TRUE(startAgain("unsigned"));

    publishSigned("patch1.zip", patch);
    // Replaces the archive but leaves the earlier signature beside it, so the two no longer match.
    server().publish("zip/patch1.zip", test::makeZip({picture, version, {"patchRes/extra", "!"}}));
    EXPECT_TRUE(startAgain("tampered"));

    // The signature is valid here, which leaves the entry's path as the reason to refuse. The
    // missing patchRes folder shows that the good entries were not unpacked either.
    publishSigned("patch1.zip", test::makeZip({picture, version, {"patchRes/../../escaped", "!"}}));
    EXPECT_TRUE(startAgain("escaping"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "escaped"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "patchRes"));

    publishSigned("patch1.zip", patch);
    EXPECT_TRUE(startAgain("signed"));
    EXPECT_TRUE(startAgain("up to date"));

    // A patch that needs a newer library: one offer brings both.
    publishSigned("patch2.zip", test::makeZip({{"patchRes/patch_version.txt", "2"}}));
    publishSigned(
        "so1.zip",
        test::makeZip({{std::string("so/") + kGameLibrary, readFile(test::programFolder() / "libkyv_updated_game.so")},
                       {"so/so_version.txt", "1"}}));
    server().publish("patch_version.txt", "2,100,1");
    server().publish("so_version.txt", "1,100");
    // Empties the record of downloads, so the count below covers the next start alone.
    server().takeDownloads();
    EXPECT_TRUE(startAgain("library"));
    // The library's version is asked for beside the patch's, and asked again once the patch is in.
    EXPECT_EQ(std::ranges::count(server().takeDownloads(), "so_version.txt"), 2);
    EXPECT_TRUE(startAgain("up to date"));

    // A library cut after its install would not be started, so it is fetched again.
    std::filesystem::resize_file(dataFolder() / "so" / kGameLibrary, 1000);
    EXPECT_TRUE(startAgain("library"));
    EXPECT_TRUE(startAgain("up to date"));
}

TEST_F(Journey, NothingPublishedOffersNoUpdate) {
    enterFarm();
    // Both versions are asked for, and finding neither published must not be logged as an error.
    EXPECT_THAT(server().takeDownloads(), testing::IsSupersetOf({"patch_version.txt", "so_version.txt"}));
    EXPECT_EQ(logCount("check error responseCode"), 0);
}

}  // namespace
}  // namespace kyv
