/*
 * Turns the keyboard's state into movement, zoom, music volume and debugging aids, once per frame.
 * mainGame calls updateInput before the map and the player are updated, so a key takes effect in
 * the same frame. Keys that act continuously are read with held, and those that act once or toggle
 * something with pressed. updateInput ends by handing over to handleDeveloperKeys.
 */
#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "core/InputManager.h"
#include "foundation/SoundSystem.h"
#include "foundation/nodes/Global.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "world/minimap/Minimap.h"

namespace kyv {
namespace {

// A power of two is exact in a float, so repeated steps from zoom 1 gather no rounding error. The
// overview zoom lies on the same grid, 0.59375 being 38 steps of 1/64.
constexpr float kZoomStep = 1.f / 64;
// The limits are tested before a step, so the zoom can pass them by less than one step. Going down
// from 1, 7/64 is still above 0.1, and the last step ends at 6/64 = 0.09375.
constexpr float kLeastKeyZoom = 0.1f;
constexpr float kMostKeyZoom = 10.205358f;
constexpr float kOverviewZoom = 0.59375f;
constexpr float kVolumeStep = 0.1f;

struct FilterKey {
    Key key;
    Color color;
    Blend blend;
};
// The transparent entry is the off switch, since setFilterColor hides the filter when alpha is 0.
constexpr FilterKey kFilterKeys[] = {
    {Key::H, kTransparent, Blend::Normal},
    {Key::J, Color::hex(0xfffe6f, 26), Blend::Additive},
    {Key::K, Color::hex(0xec542d, 26), Blend::Additive},
    {Key::L, Color::hex(0x5170bf, 26), Blend::Additive},
    {Key::Semicolon, Color::hex(0x261b26, 179), Blend::Normal},
};

// Each key is paired with a pointer to the flag it flips, so a new overlay needs only a new entry
// here.
constexpr std::pair<Key, bool DebugOverlays::*> kOverlayKeys[] = {
    {Key::N, &DebugOverlays::objectOutlines},   {Key::M, &DebugOverlays::blockGrid},
    {Key::Comma, &DebugOverlays::pathHeat},     {Key::Period, &DebugOverlays::facilityRanges},
    {Key::Slash, &DebugOverlays::playerFacing},
};

// Each pair is an item id and an amount, and becomes a request of its own.
constexpr BillboardExchange::Stack kDeveloperGrant[] = {
    {67001, 99}, {68001, 99}, {1005, 1},   {12006, 99}, {12007, 99}, {12009, 99}, {12013, 99},
    {6001, 1},   {5001, 1},   {46002, 99}, {12010, 99}, {21002, 99}, {21001, 99}, {14001, 55},
};

bool held(Key key) { return InputManager::instance->getKeyDown(key); }
bool pressed(Key key) { return InputManager::instance->getKeyPress(key); }

void changeMusicVolume() {
    SoundSystem& sound = *SoundSystem::instance;
    if (pressed(Key::A) && sound.getBgmVolume() > 0) {
        // The clamp matters when the volume is off the 0.1 grid: 0.05 goes to 0 and not to -0.05.
        // The guard above skips the call when the music is already silent.
        sound.setBgmVolume(std::max(sound.getBgmVolume() - kVolumeStep, 0.f), true);
    }
    if (pressed(Key::S) && sound.getBgmVolume() < 1) {
        sound.setBgmVolume(std::min(sound.getBgmVolume() + kVolumeStep, 1.f), true);
    }
}

}  // namespace

void MainGame::updateInput() {
    if (MovieShowMgr::getInstance()->getCurShowId() == 0) {
        // The key states subtract as 0 or 1, so opposite keys cancel out. With no key held the
        // player still gets a zero direction. During a cutscene the call is left out altogether.
        player_->moveToward({held(Key::Right) - held(Key::Left), held(Key::Down) - held(Key::Up)});
    }

    const float zoomBefore = zoom;
    if ((held(Key::KeypadMinus) || held(Key::Home)) && zoom > kLeastKeyZoom) {
        zoom -= kZoomStep;
    }
    if ((held(Key::KeypadPlus) || held(Key::PageUp)) && zoom < kMostKeyZoom) {
        zoom += kZoomStep;
    }
    if (held(Key::KeypadEnter)) {
        zoom = kOverviewZoom;
    }
    // One comparison covers all the zoom keys, so the camera is updated at most once here. Holding
    // minus and plus together normally cancels out and updates nothing.
    if (zoom != zoomBefore) {
        updateCamera();
    }

    changeMusicVolume();
    if (pressed(Key::V) || pressed(Key::B)) {
        UIViewMgr::getInstance()->showView(UINAME::WorkingTable);
    }
    handleDeveloperKeys();
}

void MainGame::handleDeveloperKeys() {
    if (pressed(Key::Z)) {
        removeDarkEnvironment();
    }
    if (pressed(Key::X)) {
        toggleMinimapOverlay();
    }
    // This comes after the toggle, so a newly made overlay is at the player's position in its
    // first frame.
    if (minimapOverlay_) {
        minimapOverlay_->setPosition(playerNodePosition());
    }
    if (pressed(Key::C)) {
        WSManager::instance->request(WSCommand::GET_SING_CARD_LIST, 1097);
    }
    for (const FilterKey& filter : kFilterKeys) {
        if (pressed(filter.key)) {
            setFilterColor(filter.color, filter.blend);
        }
    }
    for (const auto& [key, overlay] : kOverlayKeys) {
        // XOR with false leaves the flag alone and with true flips it, so no branch is needed.
        debugOverlays.*overlay ^= pressed(key);
    }
    if (pressed(Key::P)) {
        Global::renderScreenShot();
    }
    if (pressed(Key::Y)) {
        for (const auto& [itemId, amount] : kDeveloperGrant) {
            WSManager::instance->request(WSCommand::DEV_ADD_ITEM, userId, itemId, amount);
        }
    }
}

void MainGame::toggleMinimapOverlay() {
    if (minimapOverlay_) {
        minimapOverlay_->removeFromParent();
    } else if (const Ref<Minimap> overlay = Minimap::create(getCurrentMapId())) {
        overlay->setZ(-1000);
        overlay->setAnchor(kCenter);
        overlay->setCameraMask(kWorldCameraMask);
        addChild(overlay);
        minimapOverlay_ = overlay;
    }
}

}  // namespace kyv
