// The crops and flowers of a map.

#include "engine/core/Clock.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Flower.h"

namespace kyv {
namespace {

/// A crop's record has no cell: the grid says where it stands.
std::map<int, MapCell> cropCellsOf(const GameMap& map) {
    std::map<int, MapCell> cells;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const MAPBLOCK& block = *map.getMapBlock(col, row);
            // An object id of 0 marks a bare cell. The farmland test keeps the ids of objects on
            // other tiles out of the crop table.
            if (block.tileType == TileType::Farmland && block.objectId != 0) {
                cells[block.objectId] = {col, row};
            }
        }
    }
    return cells;
}

// Plants a listed crop under the server's id, on its cell if the grid has one and otherwise only
// in the map's table. The result may be null, which the caller must check.
Crop* plantListedCrop(GameMap& map, const std::map<int, MapCell>& cells, int id, int itemId) {
    if (const auto cell = cells.find(id); cell != cells.end()) {
        return map.plantCrop(cell->second.col, cell->second.row, itemId, nullptr, id);
    }
    // Tested before the crop is made, so an unknown item leaves nothing registered under the id.
    if (!CropDataProvider::instance->getById(itemId)) {
        return nullptr;
    }
    // It stands nowhere, but the server counts its id as taken.
    const Ref<Crop> crop = Crop::create();
    crop->setId(id);
    crop->setParentMap(&map);
    crop->setData(itemId);
    // This branch does not go through plantCrop, so the crop is entered in the map's table and the
    // update list by hand.
    map.registerObject(MapObjectKind::Crop, id, crop);
    GameHooks::instance->addUpdate(crop);
    return crop;
}

}  // namespace

void WSManager::processGetFarmList(const std::string& payload) {
    const MapReply reply(payload);
    // Returns before the map is dereferenced; the grid scan is also spared when there is nothing
    // to plant.
    if (reply.records().empty()) {
        return;
    }
    // The grid is scanned once for the whole list rather than once for each crop.
    const std::map<int, MapCell> cells = cropCellsOf(*reply.map);
    // Cut down to whole seconds: 12345 milliseconds become 12000. Every crop of the list is
    // measured against this same moment.
    const std::int64_t now = Clock::millis() / 1000 * 1000;
    for (const Json& record : reply.records()) {
        Crop* crop = plantListedCrop(*reply.map, cells, record["id"].asInt(), record["cropId"].asInt());
        if (!crop) {
            logRejected(WSCommand::GET_FARM_LIST, record.dump());
            continue;
        }
        crop->setStage(record["currentStageIndex"].asInt());
        if (record["watered"].asBool()) {
            crop->water(timeFrom(record["lastWaterTime"]));
        }
        // Written after water(), so the growth that stands is the one in the record.
        crop->growth = timeFrom(record["growTime"]);
        // Comes last, when the stage, the watering and the growth of the record are already in
        // place.
        crop->initAboutRain(timeFrom(record["seedTime"]), now);
    }
}

void WSManager::processGetFlowerList(const std::string& payload, bool) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        const auto [col, row] = cellOf(record);
        if (Flower* flower =
                reply.map->plantFlower(col, row, record["cropId"].asInt(), nullptr, record["id"].asInt())) {
            // Keeps the stage within those the flower has: with 4 stages, 7 becomes 3 and -1
            // becomes 0.
            flower->stage = std::clamp(record["currentStageIndex"].asInt(), 0, flower->stageCount - 1);
            flower->growth = timeFrom(record["growTime"]);
            flower->growFrom = timeFrom(record["lastUpdateTime"]);
            flower->showStage();
            // The stage must be set by now, because the farm list is told whether the flower is at
            // its last one.
            reply.map->addFarmList(col, row, ObjectListType::Flower, flower->isMaxStage());
        }
    }
}

void WSManager::processBirdsTroubleUpdate(const std::string& payload) {
    constexpr int kSparrowType = 1;
    const MapReply reply(payload);
    // Without a map no crop is looked up, so one test below rejects both an unknown map and an
    // unknown crop.
    Crop* crop = reply.map ? reply.map->getCropById(reply.json["id"].asInt()) : nullptr;
    if (!crop) {
        return logRejected(WSCommand::BIRDS_TROUBLE_UPDATE_CALLBACK, payload);
    }
    if (reply.json["watered"].asBool()) {
        crop->water(timeFrom(reply.json["lastWaterTime"]));
    }
    // As in the farm list, growth follows the watering so that the server's value stands.
    crop->growth = timeFrom(reply.json["growTime"]);
    // The sparrow goes to the cell held by the crop itself; the reply is not asked for one.
    reply.map->spawnSparrow(crop->mapCol, crop->mapRow, kSparrowType);
}

void WSManager::processFlowerBirdsTroubleCallback(const std::string& payload) {
    const MapReply reply(payload);
    Flower* flower = reply.map ? reply.map->getFlowerById(reply.json["id"].asInt()) : nullptr;
    if (!flower) {
        return logRejected(WSCommand::FLOWER_BIRDS_TROUBLE_CALLBACK, payload);
    }
    flower->growth = timeFrom(reply.json["growTime"]);
    flower->growFrom = timeFrom(reply.json["lastUpdateTime"]);
    // Called only after both times are set, so the flower wakes with the server's growth and
    // starting point.
    flower->wake();
}

}  // namespace kyv
