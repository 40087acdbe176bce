#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Common.h"
#include "systems/game/BillboardExchange.h"
#include "systems/game/BootState.h"
#include "systems/game/Portal.h"

namespace engine {
class ColorLayer;
class Node;
class Sprite;
}  // namespace engine

namespace kyv {

class Animal;
class Box;
class Building;
class GameMap;
class MapObject;
class Npc;
class ObjectPass;
class PetObj;
class WildAnimal;

/// What the map draws over itself for developers.
struct DebugOverlays {
    bool objectOutlines = false;
    bool blockGrid = false;
    bool pathHeat = false;
    bool facilityRanges = false;
    bool playerFacing = false;
};

/// Where the two worker figures of a busy building stand, and the second one's horizontal scale.
struct BuildingManInfo {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int sx2 = 0;
};

/// The solid rectangle of an object, relative to its position.
struct MoveCollisionInfo {
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int high = 0;
};

/// What the models, the map and its figures ask of the game controller: the session, the maps, the town's counters
/// and who is in the world. The game controller is the one implementation; it sets `instance` when it is made and
/// clears it when it goes, so lower code that finds it null does what it did before the game started.
/// Main thread. Map objects may read it during the object pass, and may call what says "any thread".
class GameHooks {
public:
    static inline GameHooks* instance = nullptr;

    GameHooks() = default;
    GameHooks(const GameHooks&) = delete;
    GameHooks& operator=(const GameHooks&) = delete;

    // The session

    BootState bootState = BootState::EarlyInit;
    bool isRunning() const { return bootState == BootState::Running; }

    std::int64_t userId = 0;
    std::int64_t worldStartTime = 0;
    int playerAge = 20;
    bool stepDone = false;  ///< The server has answered everything up to the last barrier.
    int mapPiecesExpected = 0;
    int mapPiecesLoaded = 0;
    bool atHome = true;

    /// The account has been logged in elsewhere: the connection ends, and the player is asked before this game takes
    /// the account back.
    virtual void yieldAccount() = 0;
    /// The server cannot read the account's saves and has refused the login; it keeps them as they are.
    virtual void showSavesUnreadable() = 0;
    virtual void finishAuth() = 0;
    /// The socket was open and has closed.
    virtual void showResetView() = 0;
    virtual void showDownPathView(const std::string& archiveName, std::int64_t bytes) = 0;
    virtual void showDownSoView(const std::string& archiveName, std::int64_t bytes) = 0;
    virtual void downloadSo(const std::string& archiveName) = 0;
    virtual void finishPatchCheck() = 0;

    // The running frame

    static constexpr int kSeasonUnknown = 4;
    int season = kSeasonUnknown;
    /// Set these after changing the backpack or the town's counters: the frame sends one check at most.
    bool backpackCheckPending = false;
    bool townCheckPending = false;
    bool skipTownCheck = false;
    DebugOverlays debugOverlays;

    /// Has the object updated on a worker in each frame from the next pass on, until it is removed or has no owner.
    /// Any thread.
    virtual void addUpdate(MapObject* object) = 0;
    virtual void removeUpdate(MapObject* object) = 0;
    /// For whatever an object's update may not do on its worker. The main thread runs `action` when the pass has
    /// ended, in the order the objects registered; outside a pass it runs at once. The object is still alive then,
    /// but an earlier action may have taken it off its map, so make the deciding check inside `action`.
    virtual void afterPass(std::function<void()> action) = 0;
    virtual ObjectPass& objectPass() = 0;
    /// The cut-scene goes to its next step after that many seconds.
    virtual void MovieShowGoNext(float delay) = 0;

    // The camera

    virtual void updateCamera() = 0;
    /// The tween takes half of `duration`.
    virtual void initCameraScaleAction(float from, float to, float duration) = 0;
    /// Pans from the player by (dx, dy) in `time` hundredths of a second.
    virtual void initMoveCamera(float dx, float dy, float time, bool nextStep) = 0;
    /// Cut-scenes fade it.
    virtual ColorLayer* getLayerColor() const = 0;
    /// The controller's own node, above the maps and under the world camera: the mines' darkness lies on it.
    virtual engine::Node& gameNode() = 0;

    // Maps and portals

    std::map<int, Ref<GameMap>> mapTable;
    Weak<GameMap> currentMap;
    std::map<int, Portal> portalTable;
    std::map<int, Weak<Building>> entryPortalBuildings;  ///< By the id of the portal that is its door.
    std::map<int, Weak<Building>> interiorMapBuildings;  ///< By the id of its interior.
    int homeBuildingId = 0;
    int homeBuildingMapId = 0;
    Weak<MapObject> teleportTarget;
    bool fadeInProgress = false;

    /// Does nothing for an id that is loaded. A flexible map needs a template. `request` asks for the block grid.
    virtual void createMap(int mapId, int templateId, bool request) = 0;
    virtual GameMap* getMapById(int mapId) const = 0;
    virtual int getCurrentMapId() const = 0;
    virtual void setCurrentMap(int mapId) = 0;
    virtual int getNewFlexibleMapId() const = 0;

    virtual void addPortal(int id, int mapId, int x, int y, int linkedId, bool flag) = 0;
    /// Null when there is none.
    virtual Portal* getPortal(int id) = 0;
    virtual int getNewPortalId() const = 0;
    virtual void portalTo(int portalId) = 0;

    // The town's counters. With `sync`, the next frame compares them with the server's.

    int townLevel = 1;
    int townExp = 0;  ///< Within the level.
    int beauty = 0;
    int money = 0;
    int moneyCap = 1'500'000;
    int diamond = 0;  ///< Jade.
    int friendCoins = 0;
    std::int64_t seedCount = 0;

    virtual void addTownExp(int amount, bool sync) = 0;
    virtual void addBeauty(int amount, bool sync) = 0;
    /// True when it is *refused*, with a toast, for the level's cap. Spending is never refused.
    virtual bool addMoney(int amount, bool checkCap, bool sync) = 0;
    void setMoney(int amount) { money = amount; }
    int getMoney() const { return money; }
    bool checkMoney(int amount) const { return money >= amount; }
    virtual void addDiamond(int amount, bool sync) = 0;

    int banquetBuildingId = 0;
    int banquetMapId = 0;
    int banquetCost = 0;

    virtual void addBillboardExchange(BillboardExchange offer) = 0;
    virtual void subInviteEatMoney() = 0;

    // Who and what is in the world

    std::map<int, Ref<Npc>> npcTable;
    std::map<int, Ref<Npc>> otherPlayerTable;
    std::map<int, Ref<Animal>> animalTable;
    std::map<int, Ref<WildAnimal>> wildAnimalTable;
    std::map<int, Ref<PetObj>> petHouseTable;
    std::map<int, Ref<Box>> boxTable;

    virtual Npc* addNewNpc(int npcId) = 0;
    virtual Npc* getNpcById(int npcId) const = 0;
    virtual std::vector<Npc*> getNpcList() const = 0;
    virtual Npc* addNewOtherPlayer(int playerId) = 0;
    virtual Npc* getOtherPlayer(int playerId) const = 0;
    virtual void removeOtherPlayer(int playerId) = 0;
    /// Where the avatar stands on its map, in map pixels; the lit torch follows it.
    virtual Vec2 avatarPosition() const = 0;
    virtual Box* getBox(int boxId) const = 0;
    virtual int getNewAnimalId() const = 0;
    virtual int getNewWildAnimalId() const = 0;
    virtual int getNewBoxId() const = 0;
    /// Copies for another map, registered for update. An animal's takes the source's place in `animalTable`, and is
    /// null when it is neither poultry nor livestock.
    virtual Ref<Animal> copyAnimal(const Animal* source) = 0;
    virtual Ref<PetObj> copyPet(const PetObj* source) = 0;

    // What the mines' rock results show above the world

    /// The avatar flashes: a trap has sprung on it.
    virtual void playerHitColor() = 0;
    /// The mines' notice, under the title "注意" and with one button "好的".
    virtual void showMineNotice(const std::string& text) = 0;

    /// Both by item id.
    const std::map<int, BuildingManInfo>& getBuildingManInfoMap() const { return buildingManInfo_; }
    const std::map<int, MoveCollisionInfo>& getMoveCollisionInfoMap() const { return moveCollisionInfo_; }

    /// Hidden at the start of every frame; the player shows it again while it walks by itself.
    Ref<Sprite> pathMarker;

protected:
    ~GameHooks() = default;

    std::map<int, BuildingManInfo> buildingManInfo_;
    std::map<int, MoveCollisionInfo> moveCollisionInfo_;
};

}  // namespace kyv
