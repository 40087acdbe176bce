#pragma once

#include <map>
#include <string>

#include "foundation/Common.h"
#include "foundation/ItemType.h"
#include "systems/game/TownSubBtn.h"

namespace kyv {

class BaseView;
class Building;
struct Mission;

/// What the models, the map and the avatar ask of the HUD: its red points, captions and guide icons, and the state of
/// its tool buttons. The HUD is the one implementation, found as the view that the interface opens as its main one, so
/// lower code that finds none (before the game runs, or in a test without the interface) leaves the HUD alone.
/// Main thread.
class HudHooks {
public:
    /// Null while the game does not run.
    static HudHooks* get();
    /// Opens the HUD if it is closed.
    static HudHooks* show();

    HudHooks() = default;
    HudHooks(const HudHooks&) = delete;
    HudHooks& operator=(const HudHooks&) = delete;

    /// The HUD as the view that it is, for its widgets.
    virtual BaseView& view() = 0;

    /// `flag` has no effect.
    virtual void setTownRedPointInfo(TownSubBtn button, bool on, bool flag = false) = 0;
    virtual void redPoint_yingZao(bool on) = 0;
    virtual void startMissionUI(Mission* mission) = 0;
    virtual void showStageText(int stageId) = 0;
    virtual void showStageText(const std::string& text) = 0;
    /// Offers a page of the picture book, once in an account's life.
    virtual void addGuideIcon(int id) = 0;
    /// Offers the best tool of that type for a moment, unless one is held.
    virtual void updateAutoToolsChecker(ItemType type) = 0;
    virtual void setFinishUIActive(bool on, bool landed) = 0;
    /// Opens the panel of the pet that lives in that house, or follows the avatar.
    virtual void showPetInfo(int petHouseId, int mapId) = 0;
    /// Centres on `building`, or on the avatar without one.
    virtual void updateMiniMapPos(int mapId, Building* building, Vec2 offset) = 0;
    virtual void loadingSwitchTimer(float dt, bool stop) = 0;
    /// Puts the lit torch `itemId` into the torch slot, in place of what was there.
    virtual void showLitTorch(int itemId) = 0;
    /// The mines' exit button and torch slot.
    virtual void createExitLabel() = 0;
    /// The floor label of that map, or none.
    virtual void isShowMineUI(bool show, int mapId) = 0;

    std::map<TownSubBtn, bool> townRedPoints;

    // What the avatar, the backpack and the placement indicator read and reset

    bool toolButtonHeld = false;
    bool toolButtonReleased = false;
    bool gatherButtonPressed = false;
    int hoeCharge = 1;    ///< Cells that the next use works: 1, 3, 6 or 9.
    int waterCharge = 1;  ///< Likewise.
    int seedPattern = 1;  ///< 1, 3 or 9.

protected:
    ~HudHooks() = default;
};

}  // namespace kyv
