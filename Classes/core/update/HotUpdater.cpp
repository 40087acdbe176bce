#include "core/update/HotUpdater.h"

#include "engine/io/Files.h"
#include "engine/scene/Scheduler.h"
#include "foundation/TrustedAuthorities.h"
#include "net/storage/DataRetriever.h"

namespace kyv {
namespace {

constexpr std::string_view kPublicKeyFile = "update_key.pem";

void removeFile(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

HotUpdater::HotUpdater(std::string archiveName, UpdateKind kind, Listener listener)
    : archiveName_(std::move(archiveName)),
      archive_(files::writableFolder() / "zip" / archiveName_),
      kind_(kind),
      listener_(std::move(listener)) {}

net::HttpRequest HotUpdater::requestFor(const std::string& file) const {
    // The download host expects these two fixed names in the signature, whatever file is asked for.
    std::string authorization;
    std::string date;
    const DataRetriever& storage = *DataRetriever::getInstance();
    storage.getYunPanHeader(kind_ == UpdateKind::Patch ? "common.plist" : "sss.zip", authorization, date);
    return {.url = storage.archiveFolderUrl() + file,
            .headers = {"Authorization: " + authorization, "Date: " + date},
            .caFile = trustedAuthorities()};
}

void HotUpdater::start() {
    const std::string file = archiveName_ + ".sig";
    http_.send(requestFor(file), [this, file](const net::HttpResponse& response) {
        if (response.status != 200) {
            logFailure(file, {response.status, 0, response.status ? "no signature is published" : response.error});
            return listener_.onEnd(false);
        }
        signature_ = response.body;
        // A download appears only when it is whole, so one that an earlier run left can be used.
        std::error_code ignored;
        if (kind_ == UpdateKind::Library && std::filesystem::exists(archive_, ignored)) {
            return zipPatch();
        }
        downloadArchive();
    });
}

void HotUpdater::downloadArchive() {
    net::Downloader::Callbacks callbacks;
    callbacks.onProgress = [this](std::int64_t received, std::int64_t expected) {
        listener_.onDownloadProgress(expected > 0 ? static_cast<float>(received) / static_cast<float>(expected) : 0);
    };
    callbacks.onFinished = [this] { zipPatch(); };
    callbacks.onError = [this](const net::DownloadError& error) {
        logFailure(archiveName_, error);
        listener_.onEnd(false);
    };
    downloader_.download(requestFor(archiveName_), archive_, std::move(callbacks));
}

void HotUpdater::logFailure(const std::string& file, const net::DownloadError& error) const {
    log::warning("Failed to download : {}, identifier() error code({}), internal error code({}) desc({})",
                 requestFor(file).url, error.status, error.transportCode, error.description);
}

void HotUpdater::zipPatch() {
    listener_.onDownloaded();
    const std::string publicKey = files::read(kPublicKeyFile).value_or("");
    worker_ = std::jthread([this, self = weak_from_this(), publicKey](const std::stop_token& stop) {
        const bool installed = zipThreadFunc(publicKey, stop);
        removeFile(archive_);
        scheduler::post([self, installed] {
            if (const auto alive = self.lock()) {
                alive->listener_.onEnd(installed);
            }
        });
    });
}

bool HotUpdater::zipThreadFunc(const std::string& publicKey, const std::stop_token& stop) const {
    if (!isArchiveSigned(archive_, signature_, publicKey)) {
        log::warning("{} is not signed with the key of this package", archiveName_);
        return false;
    }
    const bool installed = installArchive(archive_, kind_, files::writableFolder(), [&](float fraction) {
        listener_.onUnpackProgress(fraction);
        return !stop.stop_requested();
    });
    if (!installed) {
        log::warning("{} is rejected", archiveName_);
    }
    return installed;
}

}  // namespace kyv
