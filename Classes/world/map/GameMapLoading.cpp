/*
 * Reads a map's tile file, together with the gid and building tables it relies on, into a GameMap.
 * loadTmj fills the gid table on first use, checks the sizes, sets the grid and then resolves the
 * tilesets before it walks the layers, because painting the floor and spawning props both subtract
 * a tileset's first gid. The gid table belongs to the process, not to one map, and stays until
 * forgetGidMap clears it. parseFixedFlexibleData stands apart from that path and sorts building
 * rows by whether they carry an interior id.
 */
#include <array>
#include <rapidxml/rapidxml.hpp>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Sprite.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/placement/BuildIndicator.h"
#include "world/terrain/TileLayer.h"

namespace kyv {
namespace {

/// Tile index in "objects.tsx" to the item id of the prop that it stands for.
std::map<int, int> gidMap;
bool gidMapLoaded = false;

/// The mine layer whose puzzle shows where its stones belong.
constexpr int kMarkedMapId = 169;

struct Tilesets {
    // Unset when the map does not list "objects.tsx"; loadTmj then spawns nothing from the wall
    // and effect layers.
    std::optional<int> objectBase;
    int terrainBase = 0;
    int terrainColumns = 0;
    int terrainRows = 0;
    Ref<Texture> terrainTexture;
};

// Resolves `relative` against the directory of `file` by text alone, without touching the disk:
// "maps/a/x.tmj" with "../t/y.tsx" gives "maps/t/y.tsx".
std::string besideFile(const std::string& file, const std::string& relative) {
    return (std::filesystem::path(file).parent_path() / relative).lexically_normal().generic_string();
}

void readTerrainTileset(const std::string& file, Tilesets& tilesets) {
    const std::optional<std::string> text = files::read(file);
    if (!text) {
        return log::missing("tileset", file);
    }
    const Json tileset = Json::parse(*text);
    // A negative column count becomes 0, which also makes the row count 0 without a division;
    // paintFloor then rejects every tile index.
    tilesets.terrainColumns = std::max(tileset["columns"].asInt(), 0);
    // Integer division drops an incomplete last row: 25 tiles in 10 columns count as 2 rows.
    tilesets.terrainRows = tilesets.terrainColumns > 0 ? tileset["tilecount"].asInt() / tilesets.terrainColumns : 0;
    tilesets.terrainTexture = textures::load(besideFile(file, tileset["image"].asString()));
}

// An outdoor map skips its terrain tilesets, so the texture stays null and paintFloor returns at
// once. Indoors one terrain tileset is kept, and a later entry replaces the first gid of an
// earlier one.
Tilesets readTilesets(const Json& list, const std::string& mapFile, bool outdoor) {
    Tilesets tilesets;
    for (const Json& entry : list.items()) {
        const std::string& source = entry["source"].asString();
        if (source == "objects.tsx") {
            tilesets.objectBase = entry["firstgid"].asInt();
        } else if (!outdoor) {
            tilesets.terrainBase = entry["firstgid"].asInt();
            readTerrainTileset(besideFile(mapFile, source), tilesets);
        }
    }
    return tilesets;
}

/// Calls `visit` with the cell and the id of each tile that is set. Cells beyond the data are empty.
template <class Visit>
void forEachTile(const Json& layer, int width, int height, Visit visit) {
    const std::string bytes = b64decode(layer["data"].asString());
    // Each tile takes four bytes. The smaller of data and grid wins, so short data leaves the last
    // cells empty and surplus data is ignored: 10 bytes hold 2 tiles.
    const int count = static_cast<int>(std::min<std::size_t>(bytes.size() / 4, width * height));
    for (int index = 0; index < count; ++index) {
        std::uint32_t tile = 0;
        // The lowest byte comes first in the data, so the loop runs from the highest down: bytes
        // 5, 1, 0, 0 give 1 * 256 + 5 = 261.
        for (int byte = 3; byte >= 0; --byte) {
            tile = tile << 8 | static_cast<std::uint8_t>(bytes[index * 4 + byte]);
        }
        if (tile != 0) {
            // The signed cast turns an id with its top bit set into a negative number, which both
            // callers then reject through their test for a negative index.
            visit(index % width, index / width, std::int64_t{static_cast<std::int32_t>(tile)});
        }
    }
}

void paintFloor(TileLayer& floor, const Json& layer, const GameMap& map, const Tilesets& tilesets) {
    if (!tilesets.terrainTexture) {
        return;
    }
    const std::int64_t columns = tilesets.terrainColumns;
    // One frame per distinct tile index, so cells that show the same tile share it within this
    // call.
    std::map<std::int64_t, Ref<SpriteFrame>> tiles;
    forEachTile(layer, map.width, map.height, [&](int col, int row, std::int64_t tile) {
        const std::int64_t index = tile - tilesets.terrainBase;
        if (index < 0 || index >= columns * tilesets.terrainRows) {
            return;
        }
        Ref<SpriteFrame>& frame = tiles[index];
        if (!frame) {
            // The index runs along the rows of the texture: with 8 columns, index 19 is column 3
            // of row 2, and with 64 x 64 tiles its rectangle starts at (192, 128). The tile size
            // comes from the map, not from the tileset.
            frame = make<SpriteFrame>(
                tilesets.terrainTexture,
                Rect{index % columns * map.tileWidth, index / columns * map.tileHeight, map.tileWidth, map.tileHeight});
            frame->name = fmt::format("tile_{}", index);
        }
        floor.put(col, row, *frame, TileFit::Exact);
    });
    floor.commit();
}

void addPuzzleMarkers(Node& indicator) {
    constexpr int kMarkerOrder = 44444;
    for (const Vec2 place : {Vec2{768, 384}, Vec2{1792, 384}, Vec2{1920, 2176}, Vec2{2944, 1664}}) {
        const Ref<Sprite> marker = make<Sprite>("indicatorblock");
        marker->setAnchor(kCenter);
        // The y is negated, so the first place ends up at (768, -384) in the indicator's own
        // space.
        marker->setPosition({place.x, -place.y});
        marker->setCameraMask(kWorldCameraMask);
        indicator.addChild(marker, kMarkerOrder);
    }
}

}  // namespace

void GameMap::loadGidMap() {
    constexpr std::string_view kFile = "maps/gidmap.xml";
    // Set before the read, so a missing or damaged file is reported once and not read again with
    // each map. The table then stays empty until forgetGidMap allows another try.
    gidMapLoaded = true;
    std::optional<std::string> text = files::read(kFile);
    if (!text) {
        return log::missing("file", kFile);
    }
    // The document holds a memory pool of 64 KiB, and reports bad XML by throwing.
    const auto document = std::make_unique<rapidxml::xml_document<>>();
    try {
        // The parser works in place: it writes into `text`, and the nodes point into it. The
        // string must therefore be writable and outlive each use of the document.
        document->parse<0>(text->data());
    } catch (const rapidxml::parse_error& error) {
        return log::damaged("file", kFile, error.what());
    }
    const auto* root = document->first_node("GidMap");
    // A document without a "GidMap" root gives a null entry, and the loop does not run.
    for (const auto* entry = root ? root->first_node("entry") : nullptr; entry; entry = entry->next_sibling("entry")) {
        const auto number = [entry](const char* name) {
            const auto* attribute = entry->first_attribute(name);
            return attribute ? leadingInt(attribute->value()) : 0;
        };
        // An absent attribute counts as 0, and of two entries with the same gid the later one
        // wins.
        gidMap[number("gid")] = number("itemId");
    }
}

// Both must be reset together: with the flag still set, loadTmj would go on with an empty table.
void GameMap::forgetGidMap() {
    gidMap.clear();
    gidMapLoaded = false;
}

void GameMap::loadTmj(const std::string& path) {
    if (!gidMapLoaded) {
        loadGidMap();
    }
    const std::optional<std::string> text = files::read(path);
    if (!text) {
        return log::write(log::Level::Missing, fmt::format("GameMap: loadTmx: can not find {}", path));
    }
    // Drops the extension: "maps/a/12.tmj" becomes "maps/a/12". This happens before the size
    // check, so a map refused there already has its new name.
    fileName = path.substr(0, path.rfind('.'));

    const Json file = Json::parse(*text);
    const int columns = file["width"].asInt();
    const int rows = file["height"].asInt();
    // All four sides are checked before one is stored, so a refused file leaves the former grid
    // and tile size in place.
    const auto isSide = [](int side) { return side > 0 && side <= kMaxSide; };
    if (!isSide(columns) || !isSide(rows) || !isSide(file["tilewidth"].asInt()) ||
        !isSide(file["tileheight"].asInt())) {
        return log::damaged("map", path, "its size or its tiles' size is out of range");
    }
    tileWidth = file["tilewidth"].asInt();
    tileHeight = file["tileheight"].asInt();
    setGridSize(columns, rows);

    const Tilesets tilesets = readTilesets(file["tilesets"], path, isOutdoor());
    for (const Json& tiles : file["layers"].items()) {
        const std::string& name = tiles["name"].asString();
        if (name == "Visual Layer") {
            paintFloor(layer(TerrainLayer::Base), tiles, *this, tilesets);
        } else if ((name == "Wall Layer" || name == "Effect Layer") && tilesets.objectBase) {
            forEachTile(tiles, width, height, [&](int col, int row, std::int64_t tile) {
                if (const std::int64_t index = tile - *tilesets.objectBase; index >= 0) {
                    // With a first gid of 101, tile 105 is index 4, and gidMap turns that into the
                    // item id of the prop.
                    spawnMapProp(col, row, valueOr(gidMap, static_cast<int>(index)), true);
                }
            });
        }
    }
    if (mapId == kMarkedMapId) {
        // The indicator is dereferenced here, so it must exist before this map is loaded.
        addPuzzleMarkers(*buildIndicator);
    }
}

// Splits the rows in two: one with a null "id" is flexible and files its exit by item id, while
// one with an id is fixed and files its exit by that interior id.
void GameMap::parseFixedFlexibleData(const Json& table) {
    // Read again, as by a game started after another in the same process, the table replaces the last reading.
    fixedBuildingMapMap.clear();
    flexibleBuildingList.clear();
    fixedBuildingPortalExitList.clear();
    flexibleBuildingPortalExitList.clear();
    flexibleBuildingNPCList.clear();
    portalMap.clear();
    for (const Json& building : table.items()) {
        const std::optional<int> key = rowKey(building, "mapIdList", "itemId");
        // A row without a key, or with an item that the provider does not know, is skipped before
        // it adds to a table.
        if (!key || !ItemProvider::instance->knowsItems(std::array{*key}, "mapIdList", *key)) {
            continue;
        }
        const int interiorId = building["id"].asInt();
        const int itemId = *key;
        for (const Json& portal : building["initPortalList"].items()) {
            portalMap[interiorId][portal["outMapIndex"].asInt()] = {portal["inX"].asInt(), portal["inY"].asInt()};
        }
        const Json& exitCell = building["portalExit"];
        // Half a cell is added to reach the middle: cell (4, 7) gives 4.5 and 7.5 times the tile
        // size.
        const Vec2 exit = Vec2{exitCell["x"].asInt() + 0.5f, exitCell["y"].asInt() + 0.5f} * kTileSize;
        if (building["id"].isNull()) {
            // A repeated item stays in the list once, while its exit is that of the last row.
            if (!contains(flexibleBuildingList, itemId)) {
                flexibleBuildingList.push_back(itemId);
            }
            flexibleBuildingPortalExitList[itemId] = exit;
            continue;
        }
        fixedBuildingMapMap[itemId] = interiorId;
        fixedBuildingPortalExitList[interiorId] = exit;
        if (building.has("npcPositionList")) {
            // The assignment empties the list first, so a repeated item replaces its people
            // instead of adding to them.
            std::vector<BuildingNpcInfo>& npcs = flexibleBuildingNPCList[itemId] = {};
            for (const Json& npc : building["npcPositionList"].items()) {
                npcs.push_back({itemId, interiorId, npc["npcId"].asInt(), npc["mapX"].asInt(), npc["mapY"].asInt()});
            }
        }
    }
}

}  // namespace kyv
