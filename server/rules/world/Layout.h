#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/core/Codec.h"
#include "server/core/Tables.h"

namespace server {

inline constexpr int kCellSize = 128;

/// Rows count downwards. A thing of several cells is at its lower left one.
struct Cell {
    int col = 0;
    int row = 0;

    auto operator<=>(const Cell&) const = default;
    void fields(auto& field) { field("x", col)("y", row); }
};

/// A point of a map, in pixels.
struct Point {
    int mapId = 0;
    int x = 0;
    int y = 0;

    static Point centreOf(int mapId, Cell cell) {
        return {mapId, cell.col * kCellSize + kCellSize / 2, cell.row * kCellSize + kCellSize / 2};
    }
    Cell cell() const { return {x / kCellSize, y / kCellSize}; }
    void fields(auto& field) { field("map", mapId)("x", x)("y", y); }
};

enum class Ground : std::uint8_t { Void, Grass, Meadow, River, Sea, Sand, Floor, Shoal, Reef };

constexpr bool isWater(Ground ground) { return ground == Ground::River || ground == Ground::Sea; }

/// A map as the baker describes it, before anyone has played on it.
struct Layout {
    struct Thing {
        int itemId = 0;
        Cell cell;
        int width = 1;
        int height = 1;
        /// Of a plant; -1 is fully grown.
        int stage = -1;
        bool locked = false;
        std::string text;

        void fields(auto& field) {
            field("item", itemId)("cell", cell)("width", width)("height", height)("stage", stage);
            field("locked", locked)("text", text);
        }
    };

    /// Cells that lead to another outdoor map.
    struct Gate {
        int portalId = 0;
        std::vector<Cell> cells;
        Point destination;

        void fields(auto& field) { field("portal", portalId)("cells", cells)("destination", destination); }
    };

    /// Where wild animals of these kinds live, and traps may be set.
    struct Wild {
        Cell first;
        Cell last;
        std::vector<int> animals;

        bool contains(Cell cell) const {
            return cell.col >= first.col && cell.col <= last.col && cell.row >= first.row && cell.row <= last.row;
        }
        void fields(auto& field) { field("start", first)("end", last)("animals", animals); }
    };

    /// A layer of the mines: the rocks of its grid, and the stairs down under one of them.
    struct Mine {
        struct Rock {
            int itemId = 0;
            Cell cell;
            /// The kind of creature that jumps out when it breaks; 0 for none.
            int trap = 0;

            void fields(auto& field) { field("item", itemId)("cell", cell)("trap", trap); }
        };

        int layer = 0;
        std::vector<Rock> rocks;
        Cell stairs;
        /// The mission that opens the stairs once they are found; 0 when finding them is enough.
        int lockMission = 0;

        void fields(auto& field) {
            field("layer", layer)("rocks", rocks)("stairs", stairs)("lockMission", lockMission);
        }
    };

    /// 0 for a template, of which each building of its kind gets a copy.
    int mapId = 0;
    /// The item id of the building whose interior this is; 0 outdoors.
    int building = 0;
    int width = 0;
    int height = 0;
    /// One digit for each cell, row by row.
    std::string ground;
    std::vector<Cell> farmland;
    std::vector<Thing> things;
    std::vector<Gate> gates;
    /// An interior's way out, and where one stands on coming in; also where one stands on coming down to a layer.
    std::vector<Cell> exit;
    Cell arrival;
    std::vector<Wild> wilds;
    std::optional<Mine> mine;

    void fields(auto& field) {
        field("id", mapId)("building", building)("width", width)("height", height)("ground", ground);
        field("farmland", farmland)("things", things)("gates", gates)("exit", exit)("arrival", arrival);
        field("wilds", wilds)("mine", mine);
    }
};

/// The cells that a building or chest takes, and where its door lets out.
struct Footprint {
    static constexpr char kBlocks = '\x80';
    static constexpr char kDoor = '\x40';
    static constexpr char kBelongs = '\x20';

    int width = 0;
    int height = 0;
    /// Flags for each cell, the bottom row first.
    std::string cells;
    /// From the lower left corner, in pixels to the right and upwards.
    int exitX = 0;
    int exitY = 0;

    /// Calls `visit(cell, flags)` for each cell that has any flag.
    void forEach(Cell anchor, auto visit) const {
        for (int i = 0; i < width * height; ++i) {
            if (cells[i] != 0) {
                visit(Cell{anchor.col + i % width, anchor.row - i / width}, cells[i]);
            }
        }
    }
};

/// Land that has to be bought.
struct Area {
    int mapId = 0;
    Cell first;
    Cell last;
    int copper = 0;
    int beauty = 0;
    int townExp = 0;
    std::map<int, int> items;
};

/// The maps and what else the tables say about space. Get it with `tables.get<Atlas>()`.
struct Atlas {
    explicit Atlas(const Tables& tables);

    /// An item that has none refuses the request.
    const Footprint& footprint(int itemId) const;
    /// Null for a building that cannot be entered.
    const Layout* interiorOf(int buildingItemId) const;

    /// Where a new player stands.
    Point start;
    std::vector<Layout> layouts;
    std::map<int, Footprint> footprints;
    std::map<int, Area> areas;
};

}  // namespace server
