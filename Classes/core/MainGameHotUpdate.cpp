// The offer of an update, its progress, and what follows it.
#include "core/MainGame.h"
#include "core/screens/loading/HotUpdateView.h"
#include "core/screens/loading/LoadingScreen.h"
#include "core/update/HotUpdater.h"
#include "engine/host/Application.h"
#include "engine/io/Files.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/storage/DataRetriever.h"

namespace kyv {
namespace {

constexpr std::string_view kBackdropPicture = "res/bg/hotUpdate_bg.png";
constexpr float kBackdropDepth = -200.1f;

}  // namespace

// Registers the backdrop under its path, the key by which offerUpdate finds it. A missing file, a
// failed load or a frame that is already registered leaves things as they are, so repeated calls
// do no harm.
void MainGame::loadTexTure() {
    if (files::exists(kBackdropPicture) && !frames::find(kBackdropPicture)) {
        if (const Ref<Texture> texture = textures::load(kBackdropPicture)) {
            const Ref<SpriteFrame> frame = make<SpriteFrame>(texture);
            // The centred anchor matches the position of one half in offerUpdate, so the picture
            // sits in the middle of the scene.
            frame->anchor = {0.5f, 0.5f};
            frames::add(kBackdropPicture, frame);
        }
    }
}

void MainGame::unloadTexTure() {
    // The frame was made from the texture, and both are stored under the same key, so both entries
    // have to go.
    frames::drop(kBackdropPicture);
    textures::drop(kBackdropPicture);
}

void MainGame::startPatchCheck() {
    // The folders are made absolute and registered before the version check is sent.
    for (const char* folder : {"patchRes/res/", "patchRes/", "so/", "zip/"}) {
        files::addSearchPath(std::filesystem::absolute(files::writableFolder() / folder), true);
    }
    DataRetriever::getInstance()->checkPatchVersion();
}

void MainGame::offerUpdate(std::string_view what, std::int64_t bytes, std::function<void()> download) {
    // A library offer can follow a patch offer, so a backdrop that already exists is kept. Without
    // a registered picture the offer simply appears with none behind it.
    if (const Ref<SpriteFrame> frame = frames::find(kBackdropPicture); frame && !hotUpdateBackdrop_) {
        hotUpdateBackdrop_ = make<Sprite>(frame);
        hotUpdateBackdrop_->setNormalizedPosition({0.5f, 0.5f});
        hotUpdateBackdrop_->setScale(LoadingScreen::backdropScale());
        hotUpdateBackdrop_->setZ(kBackdropDepth);
        Stage::get().scene()->addChild(hotUpdateBackdrop_);
    }
    auto* offer = UIViewMgr::getInstance()->showView<HotUpdateView>(UINAME::HotUpdate);
    // Without the view there is no button to start the download, so the check counts as finished
    // and the boot goes on without the update.
    if (!offer) {
        return finishPatchCheck();
    }
    offer->setZ(uiDepth::kAboveLoading);
    // Megabytes are decimal here: 12,345,678 bytes are shown as 12.3M.
    offer->setContent(fmt::format("发现新{}，更新包大小为{:.1f}M，是否继续下载更新？（建议在WIFI下更新）", what,
                                  static_cast<double>(bytes) * 0.000001));
    offer->setOneBtnCallBack(std::move(download));
}

void MainGame::showDownPathView(const std::string& archiveName, std::int64_t bytes) {
    // The name is captured by value because the button is pressed long after this call has
    // returned.
    offerUpdate("补丁", bytes, [this, archiveName] { downloadPatch(archiveName); });
}

void MainGame::showDownSoView(const std::string& archiveName, std::int64_t bytes) {
    offerUpdate("核心文件", bytes, [this, archiveName] { downloadSo(archiveName); });
}

void MainGame::downloadPatch(const std::string& archiveName) {
    // An installed patch does not finish the check by itself; the library version is asked for
    // next.
    startUpdate(archiveName, UpdateKind::Patch, [] { DataRetriever::getInstance()->checkSoVersion(); });
}

void MainGame::downloadSo(const std::string& archiveName) {
    startUpdate(archiveName, UpdateKind::Library, host::restart);
}

// Shared by both kinds of update, which differ only in what follows a successful install. The
// callbacks just record progress and state, and waitPatchState draws them. A failed update ends
// the check, so the boot continues with what is already installed.
void MainGame::startUpdate(const std::string& archiveName, UpdateKind kind, std::function<void()> onInstalled) {
    HotUpdater::Listener listener{
        .onDownloadProgress = [this](float fraction) { downloadProgress = fraction; },
        .onDownloaded = [this] { patchState = PatchState::Unpacking; },
        .onUnpackProgress = [this](float fraction) { unpackProgress = fraction; },
        .onEnd = [this, onInstalled =
                            std::move(onInstalled)](bool installed) { installed ? onInstalled() : finishPatchCheck(); },
    };
    hotUpdater_ = std::make_shared<HotUpdater>(archiveName, kind, std::move(listener));
    hotUpdater_->start();
}

void MainGame::finishPatchCheck() { patchState = PatchState::Finished; }

// Both unfinished states return without touching bootState, so the boot stays in this step.
// Fractions become percentages, 0.42 showing as 42, and a download still at exactly 0 gets the
// waiting caption.
void MainGame::waitPatchState() {
    switch (patchState) {
        case PatchState::Downloading:
            return showProgress(downloadProgress * 100, downloadProgress == 0 ? "等待中……" : "下载中……");
        case PatchState::Unpacking: return showProgress(unpackProgress * 100, "解压中……");
        case PatchState::Finished: break;
    }
    if (hotUpdateBackdrop_) {
        hotUpdateBackdrop_->setVisible(false);
    }
    // finishPatchCheck can run inside the updater's own end callback, so it only sets the state
    // and the updater is released here.
    hotUpdater_.reset();
    bootState = BootState::RetrieveData;
}

}  // namespace kyv
