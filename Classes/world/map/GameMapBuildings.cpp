/*
 * Places buildings and storage chests, writes their footprints into the cells and takes them away
 * again. A building is registered first, then linked to its interior, then written into the cells,
 * because its door cells store the portal id that the linking returns. Placing reads the occupied
 * cells from PlaceData, while removal reads them from the building's table entry. Chests share the
 * footprint writer but get no portal, and GameHooks keeps them in a table of its own.
 */
#include "actors/player/Player.h"
#include "engine/core/Clock.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/map/BuildingSetup.h"
#include "world/objects/buildings/Box.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/buildings/PlaceableTable.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

// Below zero, because linkInterior and writeFootprint both take any portal id from 0 upwards as a
// real one.
constexpr int kNoPortal = -1;

/// For a position that has not been checked yet.
int cellOf(float pixels) {
    // Casting a float that does not fit an int is undefined, so the value is first held within
    // 16,777,216 either way. The cast and the division both cut towards zero, so a position less
    // than one tile below zero still gives cell 0.
    constexpr float kFar = 1 << 24;
    return static_cast<int>(std::clamp(pixels, -kFar, kFar)) / kTileSize;
}

bool acceptsFootprint(const PlaceData* place) {
    // Having no footprint is fine, since no cells are written then. A bad one has to be stopped
    // here, because writeFootprint indexes the data by width and height without checking its
    // length.
    if (place && !place->isValid()) {
        log::warning("refused a footprint of {} x {} cells in {} bytes", place->width, place->height,
                     place->data.size());
        return false;
    }
    return true;
}

}  // namespace

Building* GameMap::spawnBuilding(int itemId, float x, float y, const PlaceData* placeData, int id, int portalId,
                                 bool noPortal) {
    const int col = cellOf(x);
    // y is the bottom edge of the anchor cell, so a y of five tiles means row 4. spawnBox goes the
    // other way with row + 1.
    const int row = cellOf(y) - 1;
    if (!acceptsItem("building", itemId, col, row) || !acceptsFootprint(placeData)) {
        return nullptr;
    }
    // The guide gets the id as it was passed in, before idOrNew may replace it.
    GuideHooks::noteBuilding(id);
    id = idOrNew(Kind::Building, id);
    // Spawning an id that is already on the map replaces the former building. It is discarded
    // while the registry can still find it, or its range counts would stay in the cells.
    if (Building* former = getBuildingById(id)) {
        discardBuilding(*former);
    }

    const Ref<Building> building = createBuildingFor(itemId);
    if (auto* table = dynamic_cast<PlaceableTable*>(building.get())) {
        table->getMapPos(col, row);
    }
    adopt(*building, id, col, row);
    // The item id and the position must be set before linkInterior and changeFacilityRanges, which
    // read them along with the table entry.
    building->setBuildingId(itemId);
    building->setPos({x, y}, true);
    announceBuilding(*building, mapId);
    registerObject(Kind::Building, id, building);

    const int door = noPortal ? kNoPortal : linkInterior(*building, portalId);
    if (placeData) {
        writeFootprint(*placeData, TileType::Building, id, door);
    }
    changeFacilityRanges(*building, 1);
    return building;
}

// Portals come in pairs with neighbouring ids. portalId holds the interior map and an arrival
// point there, portalId + 1 holds this map and a point by the building, and each names the other.
// If the new id is 7, the pair is 7 and 8, and the door cells on this map carry 7. Returns the
// first id, or kNoPortal if the building has no interior or the given portal is unknown.
int GameMap::linkInterior(Building& building, int portalId) {
    GameHooks& game = *GameHooks::instance;
    const int itemId = building.buildingId;
    const bool flag = !contains(gatheringPlaceList, itemId);
    const bool flexible = contains(flexibleBuildingList, itemId);

    int interior = 0;
    // A given portal must already exist; its map is then reused and no new one is created.
    if (portalId >= 0) {
        const Portal* existing = game.getPortal(portalId);
        if (!existing) {
            return kNoPortal;
        }
        interior = existing->mapId;
    } else if (flexible || fixedBuildingMapMap.contains(itemId)) {
        interior = flexible ? game.getNewFlexibleMapId() : fixedBuildingMapMap.at(itemId);
        // The arrival point is looked up by item id for a flexible building, but by interior map
        // id for a fixed one. An item in both lists counts as flexible.
        const Vec2 arrival =
            flexible ? valueOr(flexibleBuildingPortalExitList, itemId) : valueOr(fixedBuildingPortalExitList, interior);
        game.createMap(interior, itemId, true);
        portalId = game.getNewPortalId();
        game.addPortal(portalId, interior, static_cast<int>(arrival.x), static_cast<int>(arrival.y), portalId + 1,
                       flag);
    } else {
        return kNoPortal;
    }

    const BuildingEntry* entry = building.buildingEntry;
    // Added for a reused portal as well, so that the way out matches where the building stands
    // now. With x at 640 and a portalExitX of 32 the exit lies at 672, while portalExitY is taken
    // off y. Without a table entry both offsets are 0.
    game.addPortal(portalId + 1, mapId, static_cast<int>(building.getPos().x) + (entry ? entry->portalExitX : 0),
                   static_cast<int>(building.getPos().y) - (entry ? entry->portalExitY : 0), portalId, flag);
    game.entryPortalBuildings[portalId] = &building;
    game.interiorMapBuildings[interior] = &building;
    building.inPortalId = portalId;
    return portalId;
}

void GameMap::writeFootprint(const PlaceData& place, TileType type, int id, int portalId) {
    // The anchor is the lower left cell. If it lies outside the map nothing is written, even where
    // other cells would reach inside.
    if (!isInside(place.col, place.row)) {
        return;
    }
    const auto held = lock();
    const int top = place.row - place.height + 1;
    forEachCell({place.col, top}, {place.col + place.width - 1, place.row}, [&](int col, int row, MAPBLOCK& block) {
        // The data runs from the top row down. With the anchor at col 5, row 10 and a size of 4 by
        // 3, top is 8 and cell 6, 9 reads index (9 - 8) * 4 + 6 - 5 = 5.
        const std::uint8_t bits = place.data[(row - top) * place.width + col - place.col];
        if (bits & occupancy::kBody) {
            block.setOccupant(type, id);
        }
        if (bits & occupancy::kBlocks) {
            block.blocked = true;
        }
        // The portal is looked up only for a door bit with a real id. This comes after the body,
        // so that the portal replaces the building as the occupant. With several door cells the
        // portal keeps the position of the last one visited.
        if (Portal* portal =
                bits & occupancy::kDoor && portalId >= 0 ? GameHooks::instance->getPortal(portalId) : nullptr) {
            block.setOccupant(TileType::Portal, portalId);
            portal->col = col;
            portal->row = row;
        }
    });
}

void GameMap::freeFootprint(const Building& building, bool blockAllWater) {
    const BuildingEntry* entry = building.buildingEntry;
    if (!entry) {
        return;
    }
    const auto held = lock();
    forEachCell({building.mapCol, building.mapRow - entry->mapOccupyHeight + 1},
                {building.mapCol + entry->mapOccupyWidth - 1, building.mapRow}, [&](int col, int row, MAPBLOCK& block) {
                    // Rows are counted upwards from the anchor: with mapRow 10, map row 8 reads
                    // occupancy row 2.
                    const std::uint8_t bits = entry->occupancyAt(col - building.mapCol, building.mapRow - row);
                    if (bits & (occupancy::kBody | occupancy::kYard | occupancy::kDoor)) {
                        block.clearOccupant();
                    }
                    // Water has to stay impassable once the building is gone, so blocked follows
                    // the water and is not simply cleared. blockAllWater extends this to water
                    // cells that the building covered without blocking them.
                    if (bits & occupancy::kBlocks || (bits != 0 && blockAllWater && block.isWater())) {
                        block.blocked = block.isWater();
                    }
                });
}

// Adds change to the counters of the cells within reach: 1 when the building is placed, -1 when it
// is discarded. Both calls must see the same position and item, or the counts no longer cancel
// out.
void GameMap::changeFacilityRanges(const Building& building, int change) {
    const Item* item = ItemProvider::instance->getTemplate(building.buildingId);
    const BuildingEntry* entry = building.buildingEntry;
    if (!item || !entry) {
        return;
    }
    const int reach = std::clamp(item->value(1), 0, kMaxSide);
    // The reach extends from the edges of the footprint, not from the anchor. A 2 by 2 building at
    // col 10, row 10 with a reach of 3 covers cols 7 to 14 and rows 6 to 13.
    const MapCell first{building.mapCol - reach, building.mapRow - entry->mapOccupyHeight + 1 - reach};
    const MapCell last{building.mapCol + entry->mapOccupyWidth - 1 + reach, building.mapRow + reach};
    const auto count = [&](const std::vector<int>& list, std::int8_t FacilityRange::*counter) {
        if (contains(list, building.buildingId)) {
            const auto held = lock();
            forEachCell(first, last, [&](int col, int row, MAPBLOCK&) {
                // A count and not a flag, so that where two wells overlap, removing one leaves the
                // cover of the other.
                std::int8_t& covering = facilityRanges_[indexOf(col, row)].*counter;
                covering = static_cast<std::int8_t>(covering + change);
            });
        }
    };
    count(waterWheelList, &FacilityRange::waterWheels);
    count(wellList, &FacilityRange::wells);
    count(scarecrowList, &FacilityRange::scarecrows);
}

// Takes the building out of the registry, the lookup tables and the range counts, but leaves its
// cells alone. A caller that still needs the building afterwards must hold its own Ref.
void GameMap::discardBuilding(Building& building) {
    // Its portals and its interior stay: the server keeps them for the day that it is placed again.
    GameHooks& game = *GameHooks::instance;
    // Entries are matched by object and not by key, so one that another building has taken over
    // stays.
    const auto namesIt = [&building](const auto& entry) { return entry.second.get() == &building; };
    std::erase_if(game.entryPortalBuildings, namesIt);
    std::erase_if(game.interiorMapBuildings, namesIt);
    if (game.teleportTarget.get() == &building) {
        game.teleportTarget.reset();
    }
    if (contains(baoXiangList, building.buildingId)) {
        treasureInfo.erase(building.getId());
    }
    if (contains(billboardList, building.buildingId)) {
        game.banquetBuildingId = game.banquetMapId = game.banquetCost = 0;
    }
    changeFacilityRanges(building, -1);
    // Comes last because it may drop the final reference, and the steps above still read the
    // building.
    removeObject(Kind::Building, building.getId());
}

void GameMap::removeBuildingById(int id) {
    // A Ref and not a plain pointer, because freeFootprint reads the building after
    // discardBuilding has dropped it from the registry.
    const Ref<Building> building = getBuildingById(id);
    if (!building) {
        return;
    }
    if (building->busy) {
        return showToast("建筑占用中！", kToastRed);
    }
    discardBuilding(*building);
    freeFootprint(*building, true);
}

void GameMap::spawnDummyBuilding(int, float, float y, int col, int row, int id, bool flag) {
    // The column is checked but not stored; the entry keeps only the id, row, y and flag. A second
    // placeholder with the same id overwrites the first.
    if (acceptsCell("placeholder", col, row)) {
        dummyBuildings[id] = {id, row, y, flag};
    }
}

void GameMap::openTreasureHandler(Building* building) {
    constexpr std::int64_t kDay = 86'400'000;
    const auto found = building ? treasureInfo.find(building->getId()) : treasureInfo.end();
    if (!building || found == treasureInfo.end()) {
        return showToast("缺服务器或后台数据.");
    }
    TreasureInfo& treasure = found->second;
    if (!treasure.open) {
        // Whole days are compared, not the hours since the last opening. Times of 100,000,000 and
        // 170,000,000 ms both divide to day 1, so the second is refused, while 172,800,000 starts
        // day 2. A treasure that is still closed skips this test.
        building->updateCheshSpr();
    } else if (Clock::millis() / kDay == treasure.openTime / kDay) {
        return showToast("今天已开启过.");
    }
    RequestHooks::instance->request(WSCommand::OPEN_TREASURE_BOX, building->getId());
    treasure.open = true;
    treasure.openTime = currentTimeMillis();
    if (treasure.disposable) {
        const Player::FaceCells ahead = Player::instance->getFace1and2Pos();
        freeCell(ahead.col1, ahead.row1);
        // The treasure reference dies with this entry, so nothing may use it from here on.
        treasureInfo.erase(found);
        discardBuilding(*building);
    }
}

// Storage chests

Box* GameMap::spawnBox(int col, int row, int itemId, const PlaceData* placeData, int id) {
    if (!acceptsItem("chest", itemId, col, row) || !acceptsFootprint(placeData)) {
        return nullptr;
    }
    // boxTable belongs to GameHooks and not to one map, so a new chest's id comes from there as
    // well and not from idOrNew.
    if (id == kNewId) {
        id = GameHooks::instance->getNewBoxId();
    }
    const Ref<Box> box = Box::create();
    adopt(*box, id, col, row);
    box->setBuildingId(itemId);
    box->setPos({col * kTileSize, (row + 1) * kTileSize}, true);
    registerObject(Kind::Box, id, box);
    GameHooks::instance->boxTable[id] = box;
    RequestHooks::instance->getItemInbox(id);
    if (placeData) {
        writeFootprint(*placeData, TileType::Box, id, kNoPortal);
    }
    return box;
}

void GameMap::addBox(Box* box) {
    if (!box) {
        return;
    }
    // Registered before detach, so that the map already holds the chest when its former parent
    // lets go. The cells are left as they are.
    registerObject(Kind::Box, box->getId(), box);
    box->detach();
    box->setParentMap(this);
}

void GameMap::removeBox(int col, int row) {
    const int id = occupantId(col, row, TileType::Box);
    // The Ref keeps the chest alive for the reads below, after the registry has given it up. It is
    // null if the cell holds no chest.
    const Ref<Box> box = dynamic_cast<Box*>(unregisterObject(Kind::Box, id).get());
    if (!box) {
        return;
    }
    // The controller keeps the chest, with its contents and its id, while it is carried.
    box->detach();
    const BuildingEntry* entry = box->buildingEntry;
    // Without a table entry the size is unknown, so only the cell that was passed in is freed.
    if (!entry) {
        return freeCell(col, row);
    }
    // Unlike a building's, a chest's occupancy is read top row first.
    const auto held = lock();
    const int top = box->mapRow - entry->mapOccupyHeight + 1;
    forEachCell({box->mapCol, top}, {box->mapCol + entry->mapOccupyWidth - 1, box->mapRow},
                [&](int x, int y, MAPBLOCK& block) {
                    // For a chest two rows high at row 10, top is 9, so map row 9 reads occupancy
                    // row 0 and map row 10 reads row 1.
                    const std::uint8_t bits = entry->occupancyAt(x - box->mapCol, y - top);
                    if (bits & (occupancy::kBody | occupancy::kYard)) {
                        block.clearOccupant();
                    }
                    if (bits & occupancy::kBlocks) {
                        block.blocked = false;
                    }
                });
}

}  // namespace kyv
