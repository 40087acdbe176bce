#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/rules/world/World.h"

namespace server {

struct MineLayer;

/// What takes up a cell, by the client's numbers.
enum class Occupant : std::uint8_t {
    None = 0,
    Building = 1,
    Farmland = 2,  ///< With a crop when the id is not 0.
    Stump = 3,
    Portal = 4,
    Tree = 5,
    Grass = 6,
    Rock = 8,
    CrabCage = 9,
    Wall = 13,
    Trunk = 14,
    Box = 16,
    Flower = 17,
    HuntingTrap = 18,
    Mine = 19,
    Lamp = 22,  ///< A wall with a lamp on it.
};

struct Block {
    Ground ground = Ground::Void;
    Occupant occupant = Occupant::None;
    /// The occupant's id in its list.
    int id = 0;
    bool blocked = false;
    /// Nothing is farmed in or beside water, nor indoors.
    bool barren = false;
    /// In an area that has not been bought.
    bool locked = false;
    /// An item id, or 0.
    int road = 0;
    int carpetId = 0;
    int pictureId = 0;
};

/// A map's cells as its lists give them at this moment. It does not follow later changes.
class Grid {
public:
    Grid(Request& request, int mapId);

    /// The stamps of every section that the map's grid is worked out of, opened in the order in which the grid reads
    /// them: nothing while the request may still change one of them.
    static std::optional<std::vector<std::uint64_t>> stamps(Request& request, int mapId);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(Cell cell) const { return cell.col >= 0 && cell.col < width_ && cell.row >= 0 && cell.row < height_; }
    /// Outside the map: blocked and locked void.
    const Block& at(Cell cell) const;

    /// Twelve bytes for each cell, as the client reads them.
    std::string bytes() const;

private:
    Block& edit(Cell cell);
    void layGround(const Layout& layout, const MapState& map);
    void addNature(const MapState& map);
    /// What stands on a layer of the mines blocks its cell.
    void addMine(const MineLayer& layer);
    void addFixtures(Request& request, const MapState& map);
    void occupy(Cell cell, Occupant occupant, int id, bool blocks);
    void occupy(const Footprint& footprint, Cell anchor, Occupant occupant, int id, int portalId);

    int width_ = 0;
    int height_ = 0;
    std::vector<Block> blocks_;
    /// Takes what is written beyond the edge.
    Block beyond_;
};

}  // namespace server
