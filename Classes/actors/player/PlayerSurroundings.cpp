// What the avatar notices around it each frame.

#include "actors/npc/Npc.h"
#include "actors/player/Ground.h"
#include "actors/player/MineNotice.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "views/hud/MainView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "world/GameMap.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/farming/Crop.h"

namespace kyv {
namespace {

constexpr float kNearDistance = 128;
constexpr float kBubbleDistance = 256;
constexpr float kPickUpDistance = 300;
constexpr int kTalkGuideIcon = 4;
constexpr int kWildAnimalGuideIcon = 18;
constexpr int kRepairGuide = 16;
constexpr int kGiftGuide = 29;
// Buildings that make face1Handle check the repair guide when one of them stands in front of the
// avatar.
constexpr std::array kRuinIds{50008, 50009, 50011, 50012};

// Added to a MineCell's itemIndex to get the item id, so index 12 becomes 29012. The push lists
// are searched for ids of that form.
constexpr int kFirstRockId = 29000;
constexpr int kOpenStairsId = 36363;
constexpr float kPushReach = 190;
constexpr float kPushSeconds = 0.5f;
/// By facing; the mines count up, down, left, right.
constexpr std::array kPushDirections{0, 3, 1, 2};
/// The layers that the lift serves, by map id.
const std::map<int, int> kLiftLayers{{137, 5}, {142, 10}, {164, 15}, {169, 20}, {174, 25}, {179, 30}};

// Indexed by the number behind TileType, so the order has to follow that enum. Building and Mine
// never get as far as this table, because describeCell answers for them first.
constexpr std::array<std::string_view, 23> kTileNames{"NONE",
                                                      "",
                                                      "FARM",
                                                      "STUMP",
                                                      "PORTAL",
                                                      "TREE",
                                                      "GRASS",
                                                      "UNRECYCLABLE_BUILDING",
                                                      "ROCK",
                                                      "CRABCAGE",
                                                      "BROKEN_BUILDING",
                                                      "ROAD_1x1",
                                                      "ROAD_3x3",
                                                      "WALL",
                                                      "TRUNK",
                                                      "PORTAL_EXIT",
                                                      "BOX",
                                                      "FLOWER",
                                                      "HUNTING_TRAP",
                                                      "",
                                                      "MINE_PORTAL",
                                                      "LOCK",
                                                      "LIGHT"};
// Indexed by the number behind PlayerState. An entry inserted in the middle shifts the name of
// each later state.
constexpr std::array<std::string_view, 14> kStateNames{"IDLE",
                                                       "MOVE",
                                                       "MOVETOTARGET",
                                                       "CLICK_MOVE",
                                                       "MOVETOTARGETANDCALLBACK",
                                                       "MOVETOTARGETANDTOOL",
                                                       "TOOL_ACTION_INIT",
                                                       "TOOL_ACTION",
                                                       "FISHING",
                                                       "FISHING_PROGRESS",
                                                       "FALL_DOWN",
                                                       "WAITINGFORREPLY",
                                                       "LIE_EYE",
                                                       ""};
// Indexed by the result of getDirectionFromAngle without a bounds check, so it needs an entry for
// each value that can return.
constexpr std::array kFacingNames{"DIRECTION_UP 0.0", "DIRECTION_RIGHT 1.3", "DIRECTION_DOWN 2.1",
                                  "DIRECTION_LEFT 3.2"};

// Debug text for one cell. A cell without a block gives "nullptr", a building that can't be found
// gives id 0, and a mine tile without a MineCell gives the bare 29000.
std::string describeCell(GameMap& map, MapCell cell) {
    const MAPBLOCK* block = map.getMapBlock(cell.col, cell.row);
    if (!block) {
        return "nullptr";
    }
    if (block->tileType == TileType::Building) {
        const Building* building = map.getBuildingById(block->objectId);
        return fmt::format("buildId:{}", building ? building->buildingId : 0);
    }
    if (block->tileType == TileType::Mine) {
        const MineCell* rock = map.getMineMapBlock(cell.col, cell.row);
        return fmt::format("MineId:{}", kFirstRockId + (rock ? rock->itemIndex : 0));
    }
    // A tile type past the end of the table becomes "null" instead of reading out of bounds.
    const auto index = static_cast<std::size_t>(block->tileType);
    return std::string(index < kTileNames.size() ? kTileNames[index] : "null");
}

/// The tool for what is on `front`, as far as that alone decides.
std::optional<ItemType> toolFor(const GameMap& map, MapCell front, bool standsOnGrass) {
    // Dereferenced unchecked: the caller must have made sure that the cell has a block, as
    // face1Handle does.
    const MAPBLOCK& block = *map.getMapBlock(front.col, front.row);
    if (block.tileType == TileType::Rock || block.tileType == TileType::Mine) {
        return ItemType::Pickaxe;
    }
    // The order of the tests decides. Standing on grass outranks a tree, water or a crop in front,
    // so the sickle is chosen there, but a rock in front still gets the pickaxe.
    if (block.tileType == TileType::Grass || standsOnGrass) {
        return ItemType::Sickle;
    }
    if (block.tileType == TileType::Trunk || block.tileType == TileType::Tree) {
        return ItemType::Axe;
    }
    if (block.isWater()) {
        return ItemType::FishingRod;
    }
    if (const Crop* crop = map.getCrop(front.col, front.row); crop && crop->isWaterable()) {
        return ItemType::WateringCan;
    }
    if (const Building* building = ground::buildingOn(map, front);
        building && decorationBuildingMap.contains(building->buildingId)) {
        return ItemType::Shovel;
    }
    // No tool fits, which lets face1Handle go on to the mine lock and the ruins.
    return std::nullopt;
}

// Filters a local copy of the list, so the map's own list keeps the rejected drops and callers can
// pick up while they loop. A drop at exactly 300 is already out of reach. The backpack is asked
// last, only about drops that passed the other tests, and about all of them before the first is
// picked up.
std::vector<DropItem*> dropsWithinReach(const GameMap& map, Vec2 position) {
    std::vector<DropItem*> drops = map.getDropItemList();
    std::erase_if(drops, [&](const DropItem* drop) {
        return position.distanceTo(drop->getPos()) >= kPickUpDistance || drop->canAutoPickUp ||
               !GameHooks::instance->isRunning() || drop->dropState != DropItem::State::Landed ||
               !Backpack::instance->tryPut(drop->item);
    });
    return drops;
}

void addGuideIcon(int id) {
    if (HudHooks* hud = HudHooks::get()) {
        hud->addGuideIcon(id);
    }
}

}  // namespace

// Works out the two cells in front of the avatar and keeps them in facePositions_ as well as
// returning them. face1Handle reads that field, so it acts on the cells of the last call made
// here.
Player::FaceCells Player::getFace1and2Pos() {
    const int facing = static_cast<int>(getDirectionFromAngle(faceAngle));
    const MapCell first = reach::ahead(reach::cellAt(pos), facing);
    const MapCell second = reach::ahead(first, facing);
    const GameMap* map = GameHooks::instance->currentMap;
    // Clamps to 0 up to count - 1: with a width of 40, index 40 becomes 39 and -1 becomes 0.
    // Without a map the count is 0, the inner minimum is at most -1, and the result is 0.
    const auto within = [](int index, int count) { return std::max(std::min(index, count - 1), 0); };
    const int width = map ? map->width : 0;
    return facePositions_ = {within(first.col, width), within(first.row, map ? map->height : 0),
                             within(second.col, width), second.row};
}

bool Player::isInMineMap() const { return contains(minemapIdList, GameHooks::instance->getCurrentMapId()); }

// Reacts to the first cell in front with at most one of three things: a tool suggestion for the
// HUD, opening a mine lock, or the repair guide. It needs a current map and a fresh
// facePositions_.
void Player::face1Handle() {
    const GameMap& map = *currentMap;
    const MapCell front{facePositions_.col1, facePositions_.row1};
    const MAPBLOCK* block = map.getMapBlock(front.col, front.row);
    // The null test has to come before toolFor, which dereferences the same block.
    if (facePositions_.col2 > map.width || facePositions_.row2 > map.height || !block) {
        return;
    }
    // A suggested tool ends the matter even when there is no HUD to show it. The lock and the
    // ruins are looked at only when toolFor has no answer.
    if (const auto tool = toolFor(map, front, ground::holds(map, reach::cellAt(pos), TileType::Grass))) {
        if (HudHooks* hud = HudHooks::get()) {
            hud->updateAutoToolsChecker(*tool);
        }
    } else if (block->tileType == TileType::LockedMinePortal) {
        openMineLock(front);
    } else if (const Building* building = ground::buildingOn(map, front);
               building && contains(kRuinIds, building->buildingId)) {
        GuideHooks::check(kRepairGuide);
    }
}

// Opens the lock only once the mission named by the map's lockValueId is finished; until then
// nothing happens. After that the layer is unlocked, the notice shown and the portal tile
// exchanged for the open stairs.
void Player::openMineLock(MapCell cell) {
    if (!MissionSystem::instance->isMissionFinish(currentMap->lockValueId)) {
        return;
    }
    const int mapId = currentMap->mapId;
    MineSystemController& mines = *MineSystemController::getInstance();
    mines.unLockLayer(mapId, mines.layerOf(mapId));
    // No entry of the table holds 0, so 0 can only stand for a map outside it. Map 142 gives 10,
    // and that is the layer the message names.
    const int liftLayer = valueOr(kLiftLayers, mapId);
    showMineNotice(liftLayer == 0 ? ""
                                  : fmt::format("        你成功解开了这一层的机关,以后可以直接用垂梯直接到达第{}层了。",
                                                liftLayer));
    currentMap->unLockMinePortal(cell.col, cell.row, kOpenStairsId);
}

// Pushes the stone that the avatar walks against. Stones from pushableMineList move once and at
// first contact; those from pushRepeatedlyMineList move again and again, but each time only after
// steady pushing for longer than kPushSeconds.
void Player::pushMineUpdate() {
    MineSystemController& mines = *MineSystemController::getInstance();
    GameMap& map = *currentMap;
    if (state != PlayerState::MOVE || !mines.mapLayerMap.contains(map.mapId)) {
        return;
    }
    const int facing = static_cast<int>(getDirectionFromAngle(faceAngle));
    const MapCell front = reach::ahead(reach::cellAt(pos), facing);
    const MapCell beyond = reach::ahead(front, facing);
    const MAPBLOCK* block = map.getMapBlock(front.col, front.row);
    if (!block || block->tileType != TileType::Mine) {
        return;
    }

    // The cell behind the stone. It must exist, hold nothing and be floor, or the stone stays
    // where it is.
    const MAPBLOCK* room = map.getMapBlock(beyond.col, beyond.row);
    MineCell* stone = map.getMineMapBlock(front.col, front.row);
    if (stone && room && room->tileType == TileType::None && room->blockType == BlockType::Floor && isInMineMap() &&
        pos.x - static_cast<float>(kTileSize * front.col) <= kPushReach) {
        const int itemId = kFirstRockId + stone->itemIndex;
        // The hit points of a stone that moves once say whether it has.
        if (contains(pushableMineList, itemId) && stone->hp != 1) {
            // The mines number the directions differently, so facing is translated: right is 1
            // here and 3 there.
            mines.pushStone(kPushDirections[facing], front.col, front.row);
            stone->hp = 1;
        }
        // pushPending holds back a further push while an earlier one is still marked as under way.
        if (contains(pushRepeatedlyMineList, itemId) && !mines.pushPending) {
            // The timer grows only if checkPushable agrees, because the || stops before the
            // addition otherwise. With frames of 0.2 s it reads 0.2, 0.4 and 0.6, so the third
            // frame pushes. Returning here keeps the time gathered so far.
            if (!mines.checkPushable(map.mapId, front.col, front.row, itemId) ||
                (pushTimer_ += frameDelta_) <= kPushSeconds) {
                return;
            }
            mines.pushPending = true;
            mines.pushStone(kPushDirections[facing], front.col, front.row);
        }
    }
    // Reached after a push and whenever the stone can't be pushed on this frame, so the next push
    // has to gather its full time again.
    pushTimer_ = 0;
}

// Looks for one thing to interact with, in the order wild animal, animal, Npc, and stops at the
// first found. True means that a knock or gift button was switched on. A wild animal only adds a
// guide icon and returns false, leaving the buttons as they were.
bool Player::checkAanimalAndNpcCollision() {
    const auto anyNear = [this](MapObjectKind kind) {
        return std::ranges::any_of(currentMap->objectsOf(kind), [this](const auto& entry) {
            return pos.distanceTo(entry.second->getPos()) < kNearDistance;
        });
    };
    if (anyNear(MapObjectKind::WildAnimal)) {
        nearWildAnimalHandler();
        return false;
    }
    if (anyNear(MapObjectKind::Animal)) {
        isKnockIconShown(true);
        return true;
    }
    // Runs only when no animal is nearer than 128. Bubbles go away beyond 256; between the two
    // distances they stay as they are, so they don't flicker at a single border.
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Animal)) {
        if (auto* animal = dynamic_cast<Animal*>(object.get());
            animal && pos.distanceTo(animal->getPos()) > kBubbleDistance) {
            animal->showAnimalData(false);
        }
    }
    if (const Npc* npc = npcInFront()) {
        isNpcGiftIconShown(true, npc->npcId);
        return true;
    }
    // Nothing is near, so both kinds of button are switched off, whichever was on before.
    isKnockIconShown(false);
    isNpcGiftIconShown(false, -1);
    return false;
}

// Lays a square of one tile around the point one tile ahead and returns the Npc whose collision
// rect covers most of it, or nullptr.
Npc* Player::npcInFront() const {
    const Vec2 centre = reach::ahead(pos, faceDir, kTileSize);
    // A Rect starts at its corner, so the centre is moved back first.
    const Rect front{centre - kCenter * kTileSize, Size{kTileSize, kTileSize}};
    Npc* best = nullptr;
    float bestArea = 0;
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Npc)) {
        auto* npc = dynamic_cast<Npc*>(object.get());
        // Strictly greater, starting from 0: a rect that only touches the square doesn't count,
        // and of two equal overlaps the one met first stays.
        if (npc && npc->collisionRect.intersects(front) && npc->getCollisionArea(front) > bestArea) {
            best = npc;
            bestArea = npc->getCollisionArea(front);
        }
    }
    // The id is tested after the choice. If the largest overlap belongs to an id from
    // kFirstPlayerId up, the result is nullptr even when another Npc overlaps as well.
    return best && best->npcId < Npc::kFirstPlayerId ? best : nullptr;
}

// Shares showTakeBtn with isNpcGiftIconShown; the collision type tells the two apart, and -1 fills
// the place of the Npc id. Without a main view nothing happens.
void Player::isKnockIconShown(bool on) {
    if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        hud->showTakeBtn(on, ObjectCollisionType::KnockAnimal, -1);
    }
}

void Player::isNpcGiftIconShown(bool on, int npcId) {
    if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        hud->showTakeBtn(on, ObjectCollisionType::NpcGift, npcId);
    }
    // Checked only on showing, since checkAanimalAndNpcCollision also calls this to hide the
    // button.
    if (on) {
        GuideHooks::check(kGiftGuide);
    }
}

void Player::talkToNpc(int npcId) {
    if (auto* view = UIViewMgr::getInstance()->showView<NewTalkToNpcView>(UINAME::NewTalkToNpc)) {
        view->startTalkToNpc(npcId);
    }
    addGuideIcon(kTalkGuideIcon);
}

void Player::nearWildAnimalHandler() { addGuideIcon(kWildAnimalGuideIcon); }

// Uses the same filter as pickupItemsAround, so the two agree on what counts as pickable.
bool Player::havePickableItemsAround() const { return !dropsWithinReach(*currentMap, pos).empty(); }

void Player::pickupItemsAround() {
    // The position is reported before the first drop is taken, the same order as in sowPattern and
    // harvestCallback.
    reportPosition();
    for (DropItem* drop : dropsWithinReach(*currentMap, pos)) {
        drop->pickUp();
    }
}

std::string Player::getDebugLayer1Info() const {
    const auto index = static_cast<std::size_t>(state);
    return fmt::format("{}  {}", index < kStateNames.size() ? kStateNames[index] : "",
                       kFacingNames[static_cast<std::size_t>(getDirectionFromAngle(faceAngle))]);
}

// The first string is for the avatar's own cell; the neighbours follow in the order neighboursOf
// gives them.
std::vector<std::string> Player::getDebugTitleStr() const {
    const MapCell own = reach::cellAt(pos);
    std::vector names{describeCell(*currentMap, own)};
    for (const MapCell cell : reach::neighboursOf(own)) {
        names.push_back(describeCell(*currentMap, cell));
    }
    return names;
}

}  // namespace kyv
