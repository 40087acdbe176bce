// The maps of the world, their grids and the portals between them.

#include "foundation/Utilities.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "world/map/BlockCodec.h"

namespace kyv {
namespace {

/// Also tells each portal where its cell is. False, and nothing changes, when the cells do not fit the map.
bool installGrid(GameMap& map, std::string_view bytes) {
    // Decoding works on the side: a grid that breaks off inside a cell is refused before the map
    // is touched.
    std::optional<std::vector<MAPBLOCK>> blocks = decodeBlocks(bytes);
    if (!blocks) {
        log::warning("map {}: refused a grid of {} bytes, which ends within a cell", map.mapId, bytes.size());
        return false;
    }
    if (!map.setBlocks(std::move(*blocks))) {
        return false;
    }
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            // The loops stay within the map's width and height, which is what allows the block to
            // be dereferenced without a test.
            const MAPBLOCK& block = *map.getMapBlock(col, row);
            // On a portal tile the block's objectId is the portal's id; a portal that is not known
            // yet is passed over.
            if (Portal* portal =
                    block.tileType == TileType::Portal ? GameHooks::instance->getPortal(block.objectId) : nullptr) {
                portal->col = col;
                portal->row = row;
            }
        }
    }
    // Comes last, when the blocks and the portals' cells are all in place.
    map.refreshMap();
    return true;
}

}  // namespace

// Unpacks a map's grid in two steps, base64 and then decompression, and returns true only when
// installGrid accepted it.
bool WSManager::processGetMap(const std::string& payload) {
    // 2^20 bytes, the most that a grid may unpack to; the output buffer has exactly this size.
    constexpr int kLargestGrid = 1 << 20;
    const Fields fields(payload);
    GameMap* map = namedMap(fields.intAt(0));
    if (!map) {
        return false;
    }
    const std::string packed = b64decode(fields[1]);
    const std::vector<unsigned char> source(packed.begin(), packed.end());
    std::vector<unsigned char> bytes(kLargestGrid);
    const int length = UncompressData(source.data(), static_cast<int>(source.size()), bytes.data(), kLargestGrid);
    // A negative length means that unpacking failed. Otherwise only the first length bytes are
    // passed on, not the zeros behind them.
    if (length < 0) {
        logRejected(WSCommand::GET_MAP, payload);
        return false;
    }
    return installGrid(*map, std::string(bytes.begin(), bytes.begin() + length));
}

void WSManager::processGetMapIdList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const int mapId = record["id"].asInt();
        // The map is created before it is looked up, so namedMap finds null only when creation
        // gave no map.
        GameHooks::instance->createMap(mapId, record["itemId"].asInt(), false);
        GameMap* map = namedMap(mapId);
        if (!map) {
            continue;
        }
        // Compared with the map's own size, because the same number of cells can belong to another
        // shape: 20 x 30 and 30 x 20 both have 600.
        if (record["width"].asInt() == map->width && record["height"].asInt() == map->height) {
            installGrid(*map, b64decode(record["data"].asString()));
        } else {
            log::warning("map {}: refused a grid of {} x {} for {} x {}", mapId, record["width"].asInt(),
                         record["height"].asInt(), map->width, map->height);
        }
    }
    sendEcho(WSEcho::StepDone);
    // Counts every record in the list, including those whose grid was refused.
    GameHooks::instance->mapPiecesExpected = static_cast<int>(list.items().size());
}

void WSManager::processGetPortalList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& portal : list.items()) {
        // A portal without a partner in the record gets -1 as the other id.
        GameHooks::instance->addPortal(portal["id"].asInt(), portal["mapIndex"].asInt(), portal["xpos"].asInt(),
                                       portal["ypos"].asInt(), portal["anotherId"].asInt(-1),
                                       portal["enabled"].asBool());
    }
}

}  // namespace kyv
