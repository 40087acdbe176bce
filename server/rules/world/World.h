#pragma once

#include <map>
#include <set>
#include <string>

#include "server/core/Request.h"
#include "server/rules/world/Layout.h"

// An account's world. Only the lists of things are saved: the grid is worked out from them (Grid.h), so the two cannot
// disagree. To remove a thing, erase it from its list; buildings have functions of their own (Buildings.h).
namespace server {

/// The item types that can stand on a map. An item's type is its id divided by 1000.
enum class Placed {
    Seed = 8,
    FruitTree = 9,
    Tree = 18,
    Building = 22,
    Fence = 23,
    Road = 25,
    Ornament = 26,
    Bush = 27,
    Grass = 28,
    Rock = 29,
    Trunk = 30,
    Flower = 34,
    Chest = 35,
    Furniture = 36,
    AnyFurniture = 37,
    WallPicture = 38,
    RoomWall = 40,
    Carpet = 55,
};

constexpr Placed placedAs(int itemId) { return Placed{itemId / 1000}; }

/// Things of one kind by their ids.
template <class Thing>
using ById = std::map<int, Thing>;

/// The client gives a new thing this id without asking, so the server must too.
template <class Thing>
int lowestFreeId(const ById<Thing>& things, int first = 1) {
    int id = first;
    while (things.contains(id)) {
        ++id;
    }
    return id;
}

/// Adds the thing under the lowest free id, and returns that.
template <class Thing>
int addThing(ById<Thing>& things, Thing thing) {
    const int id = lowestFreeId(things);
    things.emplace(id, std::move(thing));
    return id;
}

/// A wall, a carpet or a picture on a wall.
struct Fixture {
    int itemId = 0;
    Cell cell;
    /// What it has added to the town's beauty: nothing, if it was there from the start.
    int beauty = 0;
    /// Part of the scenery, which cannot be taken away.
    bool locked = false;

    void fields(auto& field) { field("item", itemId)("cell", cell)("beauty", beauty)("locked", locked); }
};

/// Also an ornament, a bush or a piece of furniture.
struct Building : Fixture {
    /// The portal in its door; 0 without an interior.
    int portalId = 0;
    /// A teleport circle or mailbox that the player has opened.
    bool opened = false;
    /// What the map's description writes on a sign.
    std::string text;
    /// The teammate who placed it as a guest, and may take it up again; 0 for the account's own.
    int owner = 0;

    void fields(auto& field) {
        Fixture::fields(field);
        field("portal", portalId)("opened", opened)("text", text)("owner", owner);
    }
};

/// A crop, a flower or a tree. Plants.h makes and grows them.
struct Plant {
    int itemId = 0;
    Cell cell;
    int stage = 0;
    /// When the present stage began to count; for a grown tree, when it was last picked. For a dry crop, the time up
    /// to which rain has been looked for.
    std::int64_t since = 0;
    /// Crops only.
    bool watered = false;
    /// Trees only.
    int hp = 0;
    /// The share of the table's times that it takes.
    double pace = 1;

    void fields(auto& field) {
        field("item", itemId)("cell", cell)("stage", stage)("since", since)("watered", watered)("hp", hp)("pace", pace);
    }
};

struct Stump {
    /// The tree's.
    int itemId = 0;
    Cell cell;
    int stage = 0;
    int hp = 0;
    /// The axe power that it takes.
    int hardness = 0;

    void fields(auto& field) { field("item", itemId)("cell", cell)("stage", stage)("hp", hp)("hardness", hardness); }
};

/// A rock, a fallen trunk or a tuft of grass. Its item's values are hit points, hardness, yield and amount.
struct Resource {
    int itemId = 0;
    Cell cell;
    int width = 1;
    int height = 1;
    int hp = 0;

    void fields(auto& field) { field("item", itemId)("cell", cell)("width", width)("height", height)("hp", hp); }
};

struct Drop {
    int itemId = 0;
    int amount = 1;
    int quality = 1;
    /// The cell of what yielded it.
    Cell cell;
    std::int64_t expiry = 0;
    /// The teammate whose work as a guest let it fall, who alone picks it up; 0 for the account's own.
    int owner = 0;

    void fields(auto& field) {
        field("item", itemId)("amount", amount)("quality", quality)("cell", cell)("expiry", expiry)("owner", owner);
    }
};

/// What stands and lies on one map. Get it with `readMap` or `editMap`.
struct MapState {
    static constexpr std::string_view kSection = "map";

    ById<Building> buildings;
    ById<Fixture> walls;
    ById<Fixture> carpets;
    ById<Fixture> pictures;
    ById<Plant> crops;
    ById<Plant> flowers;
    ById<Plant> trees;
    ById<Stump> stumps;
    /// Rocks and trunks share their ids.
    ById<Resource> resources;
    ById<Resource> grass;
    ById<Drop> drops;
    /// A drop's id is not used again, since the client may still be showing the old one.
    int lastDropId = 0;
    std::set<Cell> farmland;
    /// The road's or floor's item id.
    std::map<Cell, int> roads;
    /// Where the ground is no longer the layout's.
    std::map<Cell, Ground> ground;

    void fields(auto& field) {
        field("buildings", buildings)("walls", walls)("carpets", carpets)("pictures", pictures)("crops", crops);
        field("flowers", flowers)("trees", trees)("stumps", stumps)("resources", resources)("grass", grass);
        field("drops", drops)("lastDropId", lastDropId)("farmland", farmland)("roads", roads)("ground", ground);
    }
    void start(Request& request, int mapId);
};

/// What joins the maps, and what is numbered across them.
struct World {
    static constexpr std::string_view kSection = "world";
    static constexpr int kFirstCopiedMapId = 20001;

    /// Portals come in pairs of an odd id and the next. In a building's pair the first one leads in.
    struct Portal {
        Point destination;

        void fields(auto& field) { field("destination", destination); }
    };

    struct MapEntry {
        /// The item id of the building whose interior it is; 0 outdoors.
        int building = 0;
        int exitPortalId = 0;

        void fields(auto& field) { field("building", building)("exit", exitPortalId); }
    };

    /// Where a chest stands. What it holds is the section `Chest` with the same id.
    struct Box {
        int itemId = 0;
        int mapId = 0;
        Cell cell;

        void fields(auto& field) { field("item", itemId)("map", mapId)("cell", cell); }
    };

    ById<MapEntry> maps;
    ById<Portal> portals;
    ById<Box> boxes;
    std::set<int> unlockedAreas;
    /// Crops and flowers sown so far.
    int sowings = 0;

    void fields(auto& field) {
        field("maps", maps)("portals", portals)("boxes", boxes)("unlockedAreas", unlockedAreas)("sowings", sowings);
    }
    void start(Request& request);
};

/// Where the player last said they were. Requests that name no map mean this one.
struct Whereabouts : Point {
    static constexpr std::string_view kSection = "whereabouts";

    void start(Request& request);
};

// A map that the account does not have refuses the request.
const Layout& layoutOf(Request& request, int mapId);
const MapState& readMap(Request& request, int mapId);
MapState& editMap(Request& request, int mapId);

inline int currentMapId(Request& request) { return request.read<Whereabouts>().mapId; }
/// Reads a column and a row from the arguments.
Cell readCell(Request& request);

/// Puts the player there and tells the client.
void movePlayer(Request& request, Point destination);

/// Tells the client where all chests stand. It forgets those that are left out.
void sendBoxes(Request& request);
/// Adds an empty chest.
void addChest(Request& request, int mapId, int itemId, Cell cell);

/// "map id,[drops]", as the client reads them.
std::string describeDrops(const Request& request, int mapId, const ById<Drop>& drops);
/// Lets items fall out of what stands on the cell, one drop for each entry of (item id, amount), and tells the client.
void dropItems(Request& request, int mapId, Cell cell, const std::vector<std::pair<int, int>>& items);
/// As `dropItems`, onto a map of the world that the player works (`worldToWork`), for the player to pick up.
void dropInto(Request& request, MapState& map, int mapId, Cell cell, const std::vector<std::pair<int, int>>& items);

}  // namespace server
