#pragma once

#include <compare>
#include <map>
#include <set>

#include "tools/baker/Source.h"

namespace baker {

struct Cell {
    int col = 0;
    int row = 0;

    auto operator<=>(const Cell&) const = default;
};

/// The names that maps call things by.
struct Legend {
    struct Entry {
        int itemId = 0;
        int width = 1;
        int height = 1;
    };

    /// A building's size is that of its row in `buildingTable`.
    Legend(const Element& root, const fs::path& buildingTable);

    const Entry& find(const Element& user, const std::string& name) const;

    std::map<std::string, Entry> entries;
};

/// One map's description, worked out cell by cell.
class MapSource {
public:
    /// The one map outdoors whose id lies among those of the interiors.
    static constexpr int kTeamHomeMapId = 131;

    struct Thing {
        Legend::Entry kind;
        Cell cell;
        int stage = -1;
        bool locked = false;
        std::string text;
    };

    struct Gate {
        int to = 0;
        std::vector<Cell> cells;
        /// Where one stands on coming in through it.
        Cell arrival;
        Where where;
    };

    struct Area {
        Cell first;
        Cell last;
        Element element;
    };

    /// Where wild animals of these kinds live.
    struct Wild {
        Cell first;
        Cell last;
        std::vector<int> animals;
    };

    /// A rock of a layer of the mines, and the creature that hides under it (0 for none).
    struct Rock {
        int itemId = 0;
        Cell cell;
        int trap = 0;
    };

    MapSource(const Element& root, const Legend& legend);

    /// The name of its file in the package, without folder and extension.
    std::string fileStem() const;

    Where where;
    /// 0 for a template.
    int id = 0;
    /// The item id of the building whose interior it is; 0 outdoors.
    int building = 0;
    int width = 0;
    int height = 0;
    /// A digit for each cell, row by row.
    std::string ground;
    /// For each cell, its tile of the interior tileset counted from 1, or 0.
    std::vector<std::uint32_t> tiles;
    std::set<Cell> farmland;
    std::vector<Thing> things;
    std::vector<Gate> gates;
    std::optional<Gate> exit;
    std::vector<Area> areas;
    std::vector<Wild> wilds;
    std::optional<Cell> start;
    /// Of the mines: 0 for any other map.
    int layer = 0;
    std::vector<Rock> rocks;
    std::optional<Cell> stairs;
    /// The mission that opens the stairs; 0 for stairs that open as they are found.
    int lockMission = 0;
    /// Where one stands on coming down to a layer.
    std::optional<Cell> arrival;

    /// Drawn with the floor tiles of interiors.
    bool isIndoors() const { return building != 0 || layer != 0; }
    /// Indoors, and in the team's home, whose id lies among the interiors', the client draws the ground from `tiles`.
    bool drawsTiles() const { return isIndoors() || id == kTeamHomeMapId; }

private:
    void read(const Element& element, const Legend& legend);
    void paint(const Element& element);
    void layFloor(const Element& element);
    void tileTheHome(const Element& root);
    void place(const Element& element, const Legend& legend);
    void scatter(const Element& element, const Legend& legend);
    void addRocks(const Element& element, const Legend& legend);
    void add(const Element& element, const Legend::Entry& kind, Cell cell);
    Gate readGate(const Element& element);
    void claim(const Element& element, Cell cell);
    Cell standingPlace(const Element& element, std::string_view attribute);
    bool suitsScattering(const Legend::Entry& kind, Cell cell, std::string_view grounds) const;

    /// The cells of the element's shape that lie on the map, row by row.
    std::vector<Cell> shapeOf(const Element& element) const;
    bool contains(Cell cell) const { return cell.col >= 0 && cell.col < width && cell.row >= 0 && cell.row < height; }
    std::size_t indexOf(Cell cell) const { return static_cast<std::size_t>(cell.row) * width + cell.col; }

    std::set<Cell> taken_;
    std::set<Cell> keptClear_;
    /// Where the things stand that were scattered with a gap, and the trees that were placed.
    std::vector<Cell> spaced_;
};

}  // namespace baker
