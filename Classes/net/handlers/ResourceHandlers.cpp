// The trees, stumps, rocks, trunks and grass of a map, and the items that lie on it.

#include "engine/core/Random.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/MultiBlockResource.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

/// One line for each tree cell whose tree stands elsewhere. Empty while a tree is missing altogether.
std::string misplacedTrees(const GameMap& map) {
    // The search starts from the cells: a Tree cell names an object id, and the tree with that id
    // is asked where it stands. A tree that no cell names goes unnoticed here.
    std::string report;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const MAPBLOCK& block = *map.getMapBlock(col, row);
            if (block.tileType != TileType::Tree) {
                continue;
            }
            const Tree* tree = map.getTreeById(block.objectId);
            // Lines gathered for earlier cells are dropped too, so processGetTreeList sends no
            // partial report.
            if (!tree) {
                return {};
            }
            // If cell 5-7 of map 1 holds id 12 and that tree stands at 5-8, the line reads
            // "mapId=1 mapPos=5-7 id=12 treePos=5-8".
            if (tree->mapCol != col || tree->mapRow != row) {
                report += fmt::format("mapId={} mapPos={}-{} id={} treePos={}-{}\n", map.mapId, col, row,
                                      block.objectId, tree->mapCol, tree->mapRow);
            }
        }
    }
    return report;
}

/// The grass list sends fractions; a resource list sends whole numbers, and a fraction there is cut off.
void plantListedGrass(GameMap& map, const Json& record, bool writeCell, bool wholeNumbers) {
    const auto [col, row] = cellOf(record);
    if (Grass* grass = map.plantGrass(col, row, record["id"].asInt(), record["width"].asInt(), writeCell)) {
        // An hp of 2.5 becomes 2 with wholeNumbers set and stays 2.5 without it.
        const auto number = [&](const Json& value) {
            return wholeNumbers ? static_cast<float>(value.asInt()) : value.asFloat();
        };
        grass->hp = number(record["hp"]);
        grass->def = number(record["def"]);
    }
}

/// The four numbers of a report of an object's end.
std::optional<std::array<std::int64_t, 4>> readDeathReport(WSCommand command, const std::string& payload) {
    // The order of the numbers depends on the command, so the callers name them; the user id comes
    // last in each of the three reports.
    const Fields fields(payload);
    std::array<std::int64_t, 4> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const std::optional<std::int64_t> number = parseInt64(fields[index]);
        // The user id may need all 64 bits. The numbers before it must fit an int, because
        // reportDeath narrows the map and object ids with a plain cast: 5000000000 passes as the
        // fourth number and rejects the report as the first.
        const bool isUserId = index + 1 == numbers.size();
        if (!number || (!isUserId && !std::in_range<int>(*number))) {
            logRejected(command, payload);
            return std::nullopt;
        }
        numbers[index] = *number;
    }
    return numbers;
}

/// The object dies in its own next step, once no tool is swinging at it.
void reportDeath(Kind kind, std::int64_t mapId, std::int64_t objectId, std::int64_t userId) {
    // The casts here and below lose nothing, since readDeathReport has checked the range of both
    // ids.
    const GameMap* map = namedMap(static_cast<int>(mapId));
    if (!map) {
        return;
    }
    MapObject* object = map->getObject(kind, static_cast<int>(objectId));
    if (!object) {
        return log::warning("a reply names object {} of kind {} on map {}, which is missing", objectId,
                            static_cast<int>(kind), mapId);
    }
    object->deathPending = true;
    // The |= keeps an earlier mark: once a report has named another user, a second report that
    // names this player does not clear it.
    object->diedByOther |= userId != GameHooks::instance->userId;
}

// Serves both the list of items already lying on the map and the news of fresh drops. The scatter
// touches x and y alone; col and row come from cellOf and carry none.
PendingDrop readDrop(const Json& record) {
    const auto scattered = [](const Json& pixels) {
        // Taking off half a tile centres the offset on the position sent, so items dropped at one
        // point spread out. Each call draws anew: x and y shift independently, and reading a
        // record twice gives two different places.
        const int offset = Random::shared().below(kTileSize) - kTileSize / 2;
        return pixels.asFloat() + static_cast<float>(offset);
    };
    // Of the item's numbers, portalId and objectId fall back to -1 instead of the default, which
    // keeps a missing id apart from id 0.
    const Json& item = record["item"];
    return {.id = record["id"].asInt(),
            .x = scattered(record["position"]["x"]),
            .y = scattered(record["position"]["y"]),
            .col = cellOf(record).col,
            .row = cellOf(record).row,
            .itemId = item["itemId"].asInt(),
            .amount = item["amount"].asInt(),
            .quality = item["quality"].asInt(),
            .portalId = item["portalId"].asInt(-1),
            .objectId = item["objectId"].asInt(-1),
            .autoPickUp = record["autoPickUp"].asBool(),
            .userId = record["userId"].asInt64(),
            .expiredTime = record["expiredTime"].asInt64()};
}

}  // namespace

// Lists

void WSManager::processGetTreeList(const std::string& payload, bool writeCells) {
    const MapReply reply(payload);
    if (!reply.map) {
        return;
    }
    for (const Json& record : reply.records()) {
        const auto [col, row] = cellOf(record);
        if (Tree* tree = reply.map->plantTree(col, row, record["id"].asInt(), record["treeId"].asInt(),
                                              record["currentStageIndex"].asInt(), writeCells, nullptr)) {
            // These values are not parameters of plantTree, so they have to be copied in once it
            // has returned a tree. Note that def lies inside the nested "size" object, not beside
            // hp as in the resource and grass lists.
            tree->hp = record["hp"].asFloat();
            tree->growRef = timeFrom(record["lastUpdateTime"]);
            tree->growConsumed = record["growTime"].asInt();
            tree->def = record["size"]["def"].asInt();
        }
    }
    // Checked once the whole list is planted. Between two records, a cell could name a tree that
    // is still to come, and the report would come back empty.
    if (const std::string report = misplacedTrees(*reply.map); !report.empty()) {
        sendDebugLog("TreePosError:\n" + report);
    }
}

void WSManager::processTreeCallback(const std::string& payload) {
    // While isGuest() holds, the callback plants nothing. processGetTreeList makes no such test
    // when it is called directly.
    if (!isGuest()) {
        processGetTreeList(payload, true);
    }
}

void WSManager::processGetMultiBlockResourceList(const std::string& payload, bool writeCells) {
    const MapReply reply(payload);
    if (!reply.map) {
        return;
    }
    for (const Json& record : reply.records()) {
        // Three type names are handled; a record of another type is passed over without a log
        // line.
        const std::string& type = record["type"].asString();
        if (type == "Grass") {
            plantListedGrass(*reply.map, record, writeCells, true);
        } else if (type == "Rock" || type == "Trunk") {
            // The type is known to be Rock or Trunk here, so whatever is not a Rock is a Trunk.
            const auto kind = type == "Rock" ? MultiBlockResourceType::Rock : MultiBlockResourceType::Trunk;
            const auto [col, row] = cellOf(record);
            reply.map->spawnMultiBlockResource(col, row, static_cast<int>(kind), record["width"].asInt(),
                                               record["height"].asInt(), record["hp"].asInt(), record["itemId"].asInt(),
                                               record["def"].asInt(), writeCells, record["id"].asInt());
        }
    }
    // Called once per list and not per record, after the last resource is placed, even if the list
    // was empty.
    reply.map->dealAirAnimal();
}

void WSManager::processResourceCallback(const std::string& payload) {
    if (!isGuest()) {
        processGetMultiBlockResourceList(payload, true);
    }
}

void WSManager::processGetGrassList(const std::string& payload) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        // Grass from this list keeps its fractions and is planted with writeCell off, unlike grass
        // that arrives through processGetMultiBlockResourceList.
        plantListedGrass(*reply.map, record, false, false);
    }
}

void WSManager::processGetStumpList(const std::string& payload) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        const auto [col, row] = cellOf(record);
        reply.map->spawnStump(col, row, record["treeId"].asInt(), record["hp"].asInt(), record["stage"].asInt(),
                              record["def"].asInt(), false, record["id"].asInt());
    }
}

// Removals

void WSManager::processTreeDieCallback(const std::string& payload) {
    if (const auto report = readDeathReport(WSCommand::TREE_DIE_CALLBACK, payload)) {
        // The third number is not used for a tree, yet it must still parse and fit an int, or
        // readDeathReport rejects the whole report.
        const auto [mapId, treeId, unused, user] = *report;
        reportDeath(Kind::Tree, mapId, treeId, user);
    }
}

void WSManager::processTreeStumpDieCallback(const std::string& payload) {
    if (const auto report = readDeathReport(WSCommand::TREE_STUMP_DIE_CALLBACK, payload)) {
        const auto [mapId, stumpId, unused, user] = *report;
        reportDeath(Kind::Stump, mapId, stumpId, user);
    }
}

void WSManager::processResourceDieCallback(const std::string& payload) {
    if (const auto report = readDeathReport(WSCommand::RESOURCE_DIE_CALLBACK, payload)) {
        // The type leads here, so the map and object ids sit one place later than in the tree and
        // stump reports.
        const auto [type, mapId, objectId, user] = *report;
        if (type == static_cast<int>(TileType::Grass)) {
            reportDeath(Kind::Grass, mapId, objectId, user);
        } else if (type == static_cast<int>(TileType::Rock) || type == static_cast<int>(TileType::Trunk)) {
            // Rocks and trunks share one object kind, so both tile types end up here. A report of
            // another type is dropped without a log line.
            reportDeath(Kind::MultiBlockResource, mapId, objectId, user);
        }
    }
}

void WSManager::processClearTree(const std::string& payload) {
    const MapReply reply(payload);
    const auto [col, row] = cellOf(reply.json);
    // cellOf has already run on unchecked JSON, so col and row must not be used before this test.
    // It also keeps cells outside the map away from getTree and freeCell below.
    if (!reply.map || !reply.json.isObject() || !reply.map->isInside(col, row)) {
        return logRejected(WSCommand::REMOVE_TREE_CALLBACK, payload);
    }
    // Where the cell and the id disagree, the cell is believed.
    const Tree* tree = reply.map->getTree(col, row);
    // If the reply names cell 3-4 and id 9 while tree 7 stands on that cell, tree 7 goes. Tree 9
    // is looked up when the cell has no tree.
    if (!tree) {
        tree = reply.map->getTreeById(reply.json["id"].asInt());
    }
    if (tree) {
        // A tree found by its id may stand on a cell other than the one named. That cell is freed
        // if it still leads back to this very tree; otherwise it may belong to another object and
        // is left alone.
        if (reply.map->getTree(tree->mapCol, tree->mapRow) == tree) {
            reply.map->freeCell(tree->mapCol, tree->mapRow);
        }
        // Comes after the steps that read the tree's position, and nothing below may touch the
        // pointer again.
        reply.map->removeObject(Kind::Tree, tree->getId());
    }
    // The named cell is freed even if no tree was found. For a tree that stood on it, this is a
    // second call for the same cell.
    reply.map->freeCell(col, row);
}

// Drops

void WSManager::processGetPickableList(const std::string& payload) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        if (DropItem* drop = reply.map->popItem(readDrop(record))) {
            // A listed item is put on the map at once and set to Landed, whereas processItemDrop
            // leaves its records waiting in pendingDrops.
            drop->dropState = DropItem::State::Landed;
        }
    }
}

void WSManager::processItemDrop(const std::string& payload) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        // No item is created here. The waiting record already holds its scattered position, so its
        // place is settled before it appears.
        reply.map->pendingDrops.push_back(readDrop(record));
    }
}

}  // namespace kyv
