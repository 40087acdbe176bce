/*
 * Builds small maps from rows of characters, registers them with the running game, and drives them
 * frame by frame. Both ways of adding a map end in the one that turns each character into a block,
 * row by row. That map is then held by the scene and by the game's map table, which the destructor
 * walks to take the maps down again. A snapshot as text lets a test compare the state before and
 * after with a plain string comparison.
 */
#include "tests/support/game/MapTest.h"

#include "core/MainGame.h"
#include "core/ObjectPass.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "world/objects/AutoMover.h"

namespace test {

using namespace kyv;

MapTest::MapTest() {
    loadSampleData();
    MainGame::instance->userId = kUserId;
    MainGame::instance->season = 0;
}

// Runs before the base destructor, so the maps are torn down while the game object they belong to
// still exists.
MapTest::~MapTest() {
    for (const auto& [id, map] : MainGame::instance->mapTable) {
        map->eradicate();
    }
}

GameMap& MapTest::addMap(int mapId, int columns, int rows) {
    return addMap(mapId, std::vector<std::string>(rows, std::string(columns, '.')));
}

GameMap& MapTest::addMap(int mapId, const std::vector<std::string>& rows) {
    std::vector<MAPBLOCK> blocks;
    for (const std::string& row : rows) {
        for (const char mark : row) {
            MAPBLOCK& block = blocks.emplace_back();
            // A mark that is not in the table becomes grass, so '.', 'f', 'r' and '#' share that
            // ground and differ only in the fields set below. '~' counts twice: it gives water and
            // also blocks the cell.
            block.blockType = valueOr(
                std::map<char, BlockType>{
                    {'~', BlockType::Water}, {'s', BlockType::Sand}, {'m', BlockType::Meadow}, {' ', BlockType::None}},
                mark, BlockType::Grass);
            block.blocked = mark == '~' || mark == '#';
            block.tileType = mark == 'f' ? TileType::Farmland : TileType::None;
            block.roadType = mark == 'r';
        }
    }
    const Ref<GameMap> map = GameMap::create();
    map->mapId = mapId;
    // The width comes from the first row, so there must be at least one row, and all rows need the
    // same length. {"..~", "r.."} gives width 3, height 2 and six blocks, with the road as the
    // fourth.
    map->setGridSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    map->setBlocks(std::move(blocks));
    map->refreshMap();
    scene().addChild(map);
    // Give each map an id of its own: the destructor reaches only what the table holds.
    MainGame::instance->mapTable[mapId] = map;
    return *map;
}

void MapTest::stepMap(GameMap& map, int frames) {
    for (; frames > 0; --frames) {
        map.updateVisible(0, static_cast<float>(map.width * kTileSize), 0, static_cast<float>(map.height * kTileSize));
        map.update(Stage::kFrameTime);
        map.publishMovers();
        MainGame::instance->objectPass().run(Stage::kFrameTime);
        step();
        // A search runs on another thread; a frame of a test ends with it, so that what moves does not hang on the
        // machine's load.
        await("the path searches", [] { return AutoMover::searchesRunning() == 0; });
    }
}

std::string MapTest::describe(const GameMap& map) {
    std::string text;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const MAPBLOCK& block = *map.getMapBlock(col, row);
            const FacilityRange range = map.getFacilityRange(col, row);
            // The unary plus promotes small types to int, so that they are printed as numbers and
            // not as characters or true/false.
            text += fmt::format("{}{}:{}:{}:{}:{}:{}{}:{}{}{}:{} ", block.blocked ? "#" : "",
                                static_cast<int>(block.blockType), static_cast<int>(block.tileType), block.objectId,
                                +block.roadType, block.carpetId, +block.noEdit, +block.noFarm, range.waterWheels,
                                range.wells, range.scarecrows, map.getLockCount(col, row));
        }
        text += '\n';
    }
    for (int kind = 0; kind < kMapObjectKindCount; ++kind) {
        // Props come and go by themselves, and clouds with the avatar.
        if (const auto which = static_cast<MapObjectKind>(kind);
            which != MapObjectKind::Prop && which != MapObjectKind::Static) {
            // Only kind and id are written, so an object that merely moves leaves this part of the
            // text unchanged.
            for (const auto& [id, object] : map.objectsOf(which)) {
                text += fmt::format("{}/{} ", kind, id);
            }
        }
    }
    return text;
}

}  // namespace test
