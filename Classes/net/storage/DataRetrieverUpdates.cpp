// Asks whether a newer patch or game library has been published.
#include "engine/host/Application.h"
#include "engine/host/InstalledFile.h"
#include "engine/io/Files.h"
#include "foundation/Fields.h"
#include "net/storage/DataRetriever.h"
#include "systems/game/GameHooks.h"

namespace kyv {
namespace {

/// Announced with a patch that needs a newer library, for the archive that will follow it.
constexpr std::int64_t kLibraryArchiveBytes = 8'270'463;

/// That of the last update, or else the package's.
int installedVersion(std::string_view updateFolder, std::string_view file) {
    const auto updated = files::read(std::filesystem::absolute(files::writableFolder() / updateFolder / file).string());
    return leadingInt(updated ? *updated : files::read(file).value_or(""));
}

int installedPatch() { return installedVersion("patchRes", "patch_version.txt"); }

/// The launcher starts the packaged library in place of an updated one that is not whole, so then that update is
/// not installed, and is offered again.
int installedLibrary() {
    const std::filesystem::path updated = files::writableFolder() / "so" / kGameLibrary;
    std::error_code ignored;
    const bool damaged = std::filesystem::exists(updated, ignored) && !host::isInstalledFileWhole(updated);
    const std::filesystem::path packaged = std::filesystem::absolute(files::packageFolder() / "so_version.txt");
    return damaged ? leadingInt(files::read(packaged.string()).value_or("")) : installedVersion("so", "so_version.txt");
}

}  // namespace

void DataRetriever::checkPatchVersion() {
    httpGetSendUpyun("/patch_version.txt", [this](const net::HttpResponse& reply) { pathProcCallback(reply); }, {});
    // The library's version file is asked for beside the patch's, so that the check that follows a patch's answer
    // waits for no second answer. Its answer decides nothing until the patch's has been read, and is dropped when a
    // patch is offered: the check after that patch asks again.
    libraryAhead_ = LibraryAhead{.asked = true};
    httpGetSendUpyun("/so_version.txt", [this](const net::HttpResponse& reply) { takeLibraryAhead(reply); }, {});
}

void DataRetriever::takeLibraryAhead(const net::HttpResponse& response) {
    if (!libraryAhead_.asked) {
        return;
    }
    if (!libraryAhead_.awaited) {
        libraryAhead_.reply = response;
        return;
    }
    libraryAhead_ = {};
    soProcCallback(response);
}

void DataRetriever::pathProcCallback(const net::HttpResponse& response) {
    if (response.status != 200) {
        log::info("patch check error responseCode: {}", response.status);
        return checkSoVersion();
    }
    const Fields published(response.body);  // Version, size, library needed.
    const int version = published.intAt(0);
    if (version < 1 || version <= installedPatch()) {
        return checkSoVersion();
    }
    autoDownloadSo = true;
    libraryAhead_ = {};
    const std::int64_t libraryBytes = installedLibrary() < published.intAt(2) ? kLibraryArchiveBytes : 0;
    GameHooks::instance->showDownPathView(fmt::format("patch{}.zip", version), published.intAt(1) + libraryBytes);
}

void DataRetriever::checkSoVersion() {
    if (libraryAhead_.reply) {
        const net::HttpResponse reply = *std::exchange(libraryAhead_, {}).reply;
        return soProcCallback(reply);
    }
    if (libraryAhead_.asked) {
        libraryAhead_.awaited = true;
        return;
    }
    httpGetSendUpyun("/so_version.txt", [this](const net::HttpResponse& reply) { soProcCallback(reply); }, {});
}

void DataRetriever::soProcCallback(const net::HttpResponse& response) {
    GameHooks& game = *GameHooks::instance;
    if (response.status != 200) {
        log::info("so check error responseCode: {}", response.status);
        return game.finishPatchCheck();
    }
    const Fields published(response.body);  // Version, size.
    const int version = published.intAt(0);
    if (version < 1 || version <= installedLibrary()) {
        return game.finishPatchCheck();
    }
    const std::string archive = fmt::format("so{}.zip", version);
    autoDownloadSo ? game.downloadSo(archive) : game.showDownSoView(archive, published.intAt(1));
}

}  // namespace kyv
