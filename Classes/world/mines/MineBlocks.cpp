/*
 * Applies the server's rock results in two stages, so that what lies under a rock appears only
 * once the rock has broken. `callBackUpdateMine` checks a result, stores its text in
 * `pendingBlockUpdates` by map and cell, and marks the rock for death when it is spent or opened.
 * When that rock breaks, `Mine::breakUp` calls `updateMine`, which takes the stored text out,
 * brings cell and block up to date and spawns stairs, a trap's creature or an opened resource. The
 * rest asks for chests to be opened and handles the shut passage.
 */
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

constexpr int kStairsUnderRockItemId = 36363;

/// Layer 10's stairs lie under a chest, and the way down stays shut until that mission is done.
constexpr int kShutPassageMapId = 142;
constexpr int kShutPassageMissionId = 474;
/// The one chest whose request a chest reply answers, whichever was asked about.
constexpr MapCell kAnsweredChestCell{7, 3};

/// A rock result as the server sends it.
struct RockResultText {
    int col = 0;
    int row = 0;
    bool blocked = false;
    int hp = 0;
    int secondType = 0;
    int openIt = 0;  ///< Its low byte, as the cell keeps it.
    int mapId = 0;
    bool crushed = false;  ///< The blow crushed a stone.
};

// Takes exactly nine integers and refuses the whole text otherwise. The eighth must be a number
// too, though it is not kept. The mask on the sixth turns 256 into 0 and 257 into 1.
std::optional<RockResultText> parseRockResult(std::string_view text) {
    constexpr std::size_t kFieldCount = 9;
    const Fields fields(text);
    if (fields.size() != kFieldCount) {
        return std::nullopt;
    }
    std::array<int, kFieldCount> values{};
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        const std::optional<int> value = parseInt(fields[index]);
        if (!value) {
            return std::nullopt;
        }
        values[index] = *value;
    }
    return RockResultText{.col = values[0],
                          .row = values[1],
                          .blocked = values[2] != 0,
                          .hp = values[3],
                          .secondType = values[4],
                          .openIt = values[5] & 0xff,
                          .mapId = values[6],
                          .crushed = values[8] != 0};
}

/// What a trap costs the card that springs it.
int trapStaminaOf(int trapType) {
    switch (trapType) {
        case 1: return 10;
        case 2: return 5;
        case 3: return 12;
        case 4: return 6;
        default: return 2;
    }
}

// Null both without hooks and when the hooks have no such map; callers treat the two alike.
GameMap* loadedMineMap(int mapId) { return GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr; }

}  // namespace

void MineSystemController::callBackUpdateMine(const std::string& payload) {
    if (payload.empty()) {
        return;
    }
    const std::optional<RockResultText> result = parseRockResult(payload);
    GameMap* map = result ? loadedMineMap(result->mapId) : nullptr;
    MineCell* cell = map ? map->getMineMapBlock(result->col, result->row) : nullptr;
    if (!cell) {
        return log::warning("mines: refused a rock result \"{}\": {}", payload,
                            !result ? "not nine numbers"
                            : !map  ? "its map is not loaded"
                                    : "no such cell");
    }
    // One result waits per cell, so a newer one replaces the older. A blow that leaves the rock
    // standing leaves its text here until the next result for the cell or the break.
    pendingBlockUpdates[result->mapId][{result->col, result->row}] = payload;
    const MAPBLOCK& block = *map->getMapBlock(result->col, result->row);
    Mine* rock = map->getMine(cell->rockId);
    // Compared before the cell changes: a cell with `openIt` 0 and a result with 1 count as
    // opened, provided its second type is 1 and the block is floor.
    const bool opened = cell->openIt != result->openIt && cell->secondType == 1 && block.blockType == BlockType::Floor;
    if (rock && (result->hp <= 0 || opened)) {
        if (rock->chest) {
            MissionSystem::getInstance()->startMission(kShutPassageMissionId, false);
        }
        // Only marks the rock; the cell's other changes wait until `breakUp` calls `updateMine`.
        rock->deathPending = true;
    }
    // Negative hp is raised to 0 first, since -1 would become 65535 in the unsigned field.
    // `openIt` and `secondType` are not written yet: `updateMine` must still see the old `openIt`
    // to notice the opening.
    cell->hp = static_cast<std::uint16_t>(std::max(result->hp, 0));
    if (rock) {
        rock->beingMined = false;
    }
    if (result->crushed) {
        MissionSystem::getInstance()->crushStones(result->mapId);
    }
    log::info("*******************FirstMineMap: mapId: {}, x: {}, y: {}, oepnIt: {}, secondType: {}, hp: {} ",
              result->mapId, result->col, result->row, result->openIt, result->secondType, result->hp);
}

void MineSystemController::updateMine(int mapId, int col, int row) {
    // A call made while another is being applied returns at once and leaves its result waiting.
    if (updatingBlock) {
        return;
    }
    const auto layer = pendingBlockUpdates.find(mapId);
    if (layer == pendingBlockUpdates.end() || !layer->second.contains({col, row})) {
        return;
    }
    updatingBlock = true;
    // Taken out before the erase, which destroys the stored string. The result is used up even if
    // the map has since been unloaded.
    const std::string payload = std::move(layer->second.at({col, row}));
    layer->second.erase({col, row});
    if (layer->second.empty()) {
        pendingBlockUpdates.erase(layer);
    }
    GameMap* map = loadedMineMap(mapId);
    MineCell* cell = map ? map->getMineMapBlock(col, row) : nullptr;
    // Only results that were checked on arrival wait here.
    const RockResultText result = *parseRockResult(payload);
    if (cell) {
        MAPBLOCK& block = *map->getMapBlock(col, row);
        // Both are read before the writes below, because the last case compares the old state with
        // the new.
        const bool wasOpen = cell->openIt != 0;
        const BlockType ground = block.blockType;
        cell->hp = static_cast<std::uint16_t>(std::max(result.hp, 0));
        cell->secondType = static_cast<std::uint16_t>(result.secondType);
        cell->openIt = result.openIt != 0;
        {
            const auto held = map->lock();
            block.blocked = result.blocked;
        }
        const int itemId = Mine::kFirstItemId + cell->itemIndex;
        // The first matching case wins: a spent door cell that also holds a trap yields the stairs
        // and no creature. The resource case is reached only when neither applies, and needs a
        // change of `openIt`, not merely an open cell.
        if (map->mineDoorCell == MapCell{col, row} && result.hp <= 0) {
            if (contains(mineChestList, itemId)) {
                strickChest();
            }
            map->spawnMinePortal(col, row, kStairsUnderRockItemId, cell->locked != 0);
        } else if (result.hp <= 0 && cell->trapType != 0) {
            map->createTrickSprite(col, row);
            if (GameHooks::instance) {
                GameHooks::instance->playerHitColor();
            }
            // A card too tired to pay pays nothing; the creature jumps out all the same.
            if (CharacterCard* card = CharacterSystem::instance->getCurrentCard()) {
                card->useStamina(trapStaminaOf(cell->trapType));
            }
        } else if (wasOpen != (cell->openIt != 0) && ground == BlockType::Floor && cell->secondType == 1) {
            map->spawnMineResource(col, row, cell->hp, cell->hardness, cell->rockId, itemId, true);
        }
        log::info(
            "*******************CallBackMineMap: mapId: {}, x: {}, y: {}, oepnIt: {}, secondType: {}, hp: {}, "
            "passable: {}",
            mapId, col, row, result.openIt, result.secondType, result.hp, +result.blocked);
    }
    updatingBlock = false;
}

void MineSystemController::openMineChesh(int mapId, int col, int row) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::OPEN_ORE_CHESTS, mapId, col, row);
    }
}

// Does nothing unless the player is on the shut passage's map, so chests over stairs elsewhere
// give neither notice nor request.
void MineSystemController::strickChest() {
    if (!GameHooks::instance || GameHooks::instance->getCurrentMapId() != kShutPassageMapId) {
        return;
    }
    UIViewMgr::getInstance()->showViewFromThread(
        UINAME::Fade, {},
        [] {
            MissionSystem::getInstance()->startMission(kShutPassageMissionId, false);
            GameHooks::instance->showMineNotice("向下的通道是关闭着的，你可以得去询问别人怎么才能打开……");
        },
        false);
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::GET_MINE_CAVES_MAP, kShutPassageMapId);
    }
}

// The text is tested only for "ERROR", which leaves `chestRequested` as it was. Any other reply
// clears it on the chest in the fixed cell, if that map is loaded and the chest still stands.
void MineSystemController::callBackopenChesh(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    GameMap* map = loadedMineMap(kShutPassageMapId);
    const MineCell* cell = map ? map->getMineMapBlock(kAnsweredChestCell.col, kAnsweredChestCell.row) : nullptr;
    if (Mine* chest = cell ? map->getMine(cell->rockId) : nullptr) {
        chest->chestRequested = false;
    }
}

}  // namespace kyv
