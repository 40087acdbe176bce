// Where the avatar is, what it has harvested, and the town's counters.

#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSCommand.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

constexpr Color kFullColor{255, 128, 128};

// The first match wins, in the order crop, tree, flower. On a cell with none of them nothing
// happens.
void finishHarvest(const GameMap& map, int col, int row) {
    if (Crop* crop = map.getCrop(col, row)) {
        crop->harvestCallback();
    } else if (Tree* tree = map.getTree(col, row)) {
        tree->harvestCallback();
    } else if (Flower* flower = map.getFlower(col, row)) {
        flower->harvestCallback();
    }
}

/// Whether a position that the server gives for the avatar lies on the map, whose cells it is then read by.
bool liesOn(const GameMap* map, float x, float y) {
    // The far edges are outside: on a map 10 cells wide with 32 units to a cell, x = 319 passes
    // and x = 320 does not, since it would fall in column 10. A null map gives false.
    return map && x >= 0 && y >= 0 && x < static_cast<float>(map->width * map->tileWidth) &&
           y < static_cast<float>(map->height * map->tileHeight);
}

}  // namespace

void WSManager::processMove(const std::string& payload) {
    // Moves that arrive before the game runs are dropped without a log line.
    if (!GameHooks::instance->isRunning()) {
        return;
    }
    const Fields fields(payload);
    if (fields.size() < 3) {
        return logRejected(WSCommand::MOVE, payload);
    }
    const int mapId = fields.intAt(0);
    const auto x = static_cast<float>(fields.intAt(1));
    const auto y = static_cast<float>(fields.intAt(2));
    // Only a position on a known map can be refused here. With an unknown map the bounds cannot be
    // checked, and the values go on to validateServerPos as they are.
    if (const GameMap* map = GameHooks::instance->getMapById(mapId); map && !liesOn(map, x, y)) {
        return logRejected(WSCommand::MOVE, payload);
    }
    Player::instance->validateServerPos(mapId, x, y);
}

void WSManager::processGetPosition(const std::string& payload) {
    GameHooks& game = *GameHooks::instance;
    const Fields fields(payload);
    const int mapId = fields.intAt(0);
    // Stricter than processMove: liesOn is false for a null map, so an unknown map is rejected
    // too, and setCurrentMap below is reached only with a map that exists.
    if (fields.size() < 3 || !liesOn(game.getMapById(mapId), fields.floatAt(1), fields.floatAt(2))) {
        return logRejected(WSCommand::GET_POSITION, payload);
    }
    // The map changes before the position is set, because the coordinates belong to the new map.
    if (mapId != game.getCurrentMapId()) {
        game.setCurrentMap(mapId);
    }
    Player::instance->setPos({fields.floatAt(1), fields.floatAt(2)});
}

void WSManager::processHarvest(const std::string& payload) {
    // Handled before the payload is split. The plant stays unharvested, and no item or mission is
    // touched.
    if (payload == "ERROR") {
        return showToast("包袱已满!", kFullColor);
    }
    GameHooks& game = *GameHooks::instance;
    // Column, row and the yield as JSON, which stays whole as the last field.
    const Fields fields = Fields::first(3, payload);
    // Without a current map only the plant's callback is skipped; the yield below is still
    // credited.
    if (game.currentMap) {
        finishHarvest(*game.currentMap, fields.intAt(0), fields.intAt(1));
    }
    const Json yield = Json::parse(fields[2]);
    std::vector<int> itemIds;
    for (const Json& record : yield.items()) {
        // A record that gives no item is passed over and does not count for the missions.
        if (const std::unique_ptr<Item> item = ItemProvider::instance->spawnStack(record)) {
            // Set before put sees the item, which is destroyed at the end of this turn of the
            // loop.
            item->setQuality(record["quality"].asInt());
            Backpack::instance->put(*item);
            // Each kind of item is noted once, however many records carry it. Records for items 7,
            // 7 and 9 leave {7, 9}, so the missions hear of two harvests of 1, not three.
            if (!contains(itemIds, item->itemId)) {
                itemIds.push_back(item->itemId);
            }
        }
    }
    // Runs after the loop, so the whole yield is in the backpack before any mission is told.
    for (const int itemId : itemIds) {
        MissionSystem::instance->harvest(itemId, 1);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    game.backpackCheckPending = true;
}

void WSManager::processGetCity(const std::string& payload) {
    const Json city = Json::parse(payload);
    GameHooks& game = *GameHooks::instance;
    // In play this comes after a purchase paid in willow branches. The level is rebuilt only as the game starts: in
    // play that would count the whole experience as gained again, and the client keeps its level itself.
    if (!game.isRunning()) {
        // addTownExp adds to what is there, so level and experience go back to the start before
        // the total is fed in.
        game.townLevel = 1;
        game.townExp = 0;
        game.addTownExp(city["experience"]["value"].asInt(), false);
    }
    // These counters are replaced by the server's values in either case, in play as well as at the
    // start.
    game.beauty = city["aestheticDegree"].asInt();
    game.setMoney(city["money"].asInt());
    game.friendCoins = city["friendCoin"].asInt();
    game.diamond = city["rechargeableCoin"].asInt();
    // Comes last, so that it is given the rebuilt level and not the one from before this reply.
    getLevelLimitMoneyData(game.townLevel);
}

void WSManager::processGetLevelLimitMoney(const std::string& payload) {
    const std::optional<int> cap = parseInt(payload);
    // A reply that is not a number leaves the earlier cap in force.
    if (!cap) {
        return logRejected(WSCommand::GET_CITY_MONEY_LIMIT, payload);
    }
    GameHooks::instance->moneyCap = *cap;
}

}  // namespace kyv
