/*
 * Drives a test server by numbered requests, and after each test compares two accounts of the
 * world. The helpers move the player, give and use items, and look at the server's state inside
 * `act`, which hands them a request. At the end TearDown asks for the maps. For each it gathers
 * what the record lists put on the cells, then holds that against the bytes of the map's grid. So
 * a test of one rule also fails if it leaves a list and a grid at odds.
 */
#include "tests/support/server/WorldTest.h"

#include "server/core/Crypto.h"
#include "server/rules/mines/Mines.h"

namespace server {
namespace {

// Ids below this one, and the shovel's, are tools to `use`: it gives one only if the backpack has
// none. Of other items it gives one more at each call, so a test need not stock up first.
constexpr int kFirstNonTool = 8000;
constexpr int kShovel = 13001;

Cell cellOf(const Json& record) { return {record["mapPosition"]["x"].asInt(), record["mapPosition"]["y"].asInt()}; }

}  // namespace

void WorldTest::TearDown() {
    const Json maps = get("0068 ");
    for (const Json& map : maps.items()) {
        expectGridToMatchLists(map);
    }
    EXPECT_THAT(local->problems(), testing::IsEmpty());
}

Block WorldTest::blockAt(Cell cell, int mapId) {
    Block block;
    act([&](Request& request) { block = Grid(request, mapId).at(cell); });
    return block;
}

void WorldTest::goTo(int mapId, Cell cell) {
    act([&](Request& request) { movePlayer(request, Point::centreOf(mapId, cell)); });
}

Frames WorldTest::use(int itemId, Cell cell, Facing facing) {
    int slot = 0;
    act([&](Request& request) {
        const Backpack& backpack = request.read<Backpack>();
        if ((itemId >= kFirstNonTool && itemId != kShovel) || backpack.count(itemId) == 0) {
            give(request, itemId, 1);
        }
        while (slot < backpack.size() && !(backpack.at(slot) && backpack.at(slot)->itemId == itemId)) {
            ++slot;
        }
    });
    // The request counts slots from 1 and the backpack from 0: an item found at slot 0 is sent as
    // 1.
    return ask(fmt::format("0003 {},{},{},{}", slot + 1, cell.col, cell.row, static_cast<int>(facing)));
}

int WorldTest::inBackpack(int itemId) {
    int count = 0;
    act([&](Request& request) { count = request.read<Backpack>().count(itemId); });
    return count;
}

// From the replies alone, by the client's numbers.
void WorldTest::expectGridToMatchLists(const Json& map) {
    const int mapId = map["id"].asInt();
    std::map<int, Footprint> footprints;
    act([&](Request& request) { footprints = request.tables.get<Atlas>().footprints; });

    std::map<Cell, std::pair<int, int>> listed;
    // A cell can be claimed once. A second claim fails the test and leaves the first in place.
    const auto claim = [&](Cell cell, int tileType, int id) {
        EXPECT_TRUE(listed.try_emplace(cell, tileType, id).second) << mapId << ": " << cell.col << ' ' << cell.row;
    };
    // Puts the map's id where the request has a {}. fmt ignores the id for a request without one,
    // and such a visitor must pick out this map's records itself.
    const auto forEach = [&](std::string_view request, auto visit) {
        const Json records = get(fmt::format(fmt::runtime(request), mapId));
        std::ranges::for_each(records.items(), visit);
    };
    const std::pair<const char*, int> singles[] = {
        {"0029 {}", 2}, {"0040 {}", 3}, {"0026 {}", 5}, {"0036 {},23", 13}, {"0179 {}", 17}};
    for (const auto& [request, tileType] : singles) {
        forEach(request, [&, tileType = tileType](const Json& record) {
            claim(cellOf(record), tileType, record["id"].asInt());
        });
    }
    forEach("0028 {}", [&](const Json& record) {
        const int tileType = record["type"] == Json("Grass") ? 6 : record["type"] == Json("Rock") ? 8 : 14;
        const int width = record["width"].asInt();
        for (int i = 0; i < width * record["height"].asInt(); ++i) {
            // Rows go towards smaller y: a 2 by 2 record at (5, 7) claims (5, 7), (6, 7), (5, 6)
            // and (6, 6).
            claim({cellOf(record).col + i % width, cellOf(record).row - i / width}, tileType, record["id"].asInt());
        }
    });
    forEach("0036 {},22", [&](const Json& record) {
        footprints.at(record["typeId"].asInt()).forEach(cellOf(record), [&](Cell cell, char flags) {
            flags & 0x40 ? claim(cell, 4, record["inPortalId"].asInt()) : claim(cell, 1, record["id"].asInt());
        });
    });
    forEach("0034 {}", [&](const Json& record) { claim(cellOf(record), 9, record["id"].asInt()); });
    forEach("0073 {}", [&](const Json& record) {
        // A lamp turns its cell into a lamp's, keeping the id of the wall that it hangs on.
        if (record["itemId"].asInt() == 38037) {
            // Looks among the cells claimed so far, so the lists of walls must have been read
            // before this one.
            if (const auto wall = listed.find(cellOf(record)); wall != listed.end()) {
                wall->second.first = 22;
            } else {
                claim(cellOf(record), 22, 0);
            }
        }
    });
    bool isLayer = false;
    act([&](Request& request) { isLayer = mineLayerOf(request, mapId).value_or(0) != 0; });
    if (isLayer) {
        const Json layer = get(fmt::format("0285 {}", mapId));
        const std::string cells = crypto::fromBase64(layer["data"].asString());
        // Sixteen bytes a cell, row by row: on a map 6 wide, i = 8 is the cell (2, 1).
        for (int i = 0; i < std::ssize(cells) / 16; ++i) {
            // What stands on the cell: its second type is 1 and its hit points are not 0.
            if (cells[16 * i + 2] == 1 && (cells[16 * i + 6] != 0 || cells[16 * i + 7] != 0)) {
                claim({i % map["width"].asInt(), i / map["width"].asInt()}, 19, 0);
            }
        }
    }
    forEach("0254 ", [&](const Json& record) {
        if (record["mapIndex"].asInt() == mapId) {
            claim(cellOf(record), 18, record["id"].asInt());
        }
    });
    forEach("0172 ", [&](const Json& record) {
        if (record["mapIndex"].asInt() == mapId) {
            claim(cellOf(record), 16, record["bid"].asInt());
        }
    });

    const int width = map["width"].asInt();
    const std::string bytes = crypto::fromBase64(map["data"].asString());
    ASSERT_EQ(std::ssize(bytes), 12 * width * map["height"].asInt());
    for (int i = 0; i < std::ssize(bytes) / 12; ++i) {
        const std::pair<int, int> sent{bytes[12 * i + 1], bytes[12 * i + 2] | bytes[12 * i + 3] << 8};
        // Taking the entry out leaves in `listed` only what no cell of the grid accounts for.
        const auto thing = listed.extract({i % width, i / width});
        const bool needsNoRecord = sent == std::pair(0, 0) || sent == std::pair(2, 0) || sent.first == 4;
        // The first cell that disagrees ends the check of this map, but TearDown still goes on to
        // the next.
        ASSERT_TRUE(thing ? thing.mapped() == sent : needsNoRecord) << mapId << ": " << i % width << ' ' << i / width;
    }
    EXPECT_THAT(listed, testing::IsEmpty()) << "beyond the edge of map " << mapId;
}

}  // namespace server
