/*
 * Builds an account's world from the atlas and gives the other rules their way into it.
 * `World::start` enters the outdoor maps and the portals and then reads each map, so that
 * `MapState::start` furnishes it from its layout. Later access goes through `readMap` and
 * `editMap`, which refuse a map that `World` does not list. The rest moves the player, registers
 * chests and lets items fall, with the messages that show this to the client.
 */
#include "server/rules/world/World.h"

#include <fmt/format.h>

#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/GameBox.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"
#include "server/rules/world/Plants.h"

namespace server {
namespace {

// The product is worked out in `int` and comes to 86,400,000. A life of 25 days would overflow
// there unless a factor is made 64 bits wide.
constexpr std::int64_t kDropLifeMillis = 24 * 60 * 60 * 1000;
constexpr int kFirstFruitBatches = 3;
constexpr int kLargestCoordinate = 9999;

void addTree(Request& request, MapState& map, const Layout::Thing& thing) {
    Plant tree = newPlant(request, thing.itemId, thing.cell, thing.stage);
    const Species& species = speciesOf(request, thing.itemId);
    if (tree.stage == species.lastStage()) {
        // As if last picked three regrowths ago: with a regrowth of 1,000 and a now of 10,000,
        // `since` is 7,000. A fruit tree out of season loses this start again when `grown` sets
        // `since` to now.
        tree.since -= kFirstFruitBatches * species.regrowth;
    }
    addThing(map.trees, tree);
}

void furnish(Request& request, int mapId, MapState& map, const Layout::Thing& thing) {
    const Fixture fixture{.itemId = thing.itemId, .cell = thing.cell, .locked = thing.locked};
    const ItemInfo& item = catalogueOf(request).item(thing.itemId);
    const Resource resource{thing.itemId, thing.cell, thing.width, thing.height, item.value(0)};
    switch (placedAs(thing.itemId)) {
        case Placed::Seed: addThing(map.crops, newPlant(request, thing.itemId, thing.cell, thing.stage)); break;
        case Placed::Flower: addThing(map.flowers, newPlant(request, thing.itemId, thing.cell, thing.stage)); break;
        case Placed::FruitTree:
        case Placed::Tree: addTree(request, map, thing); break;
        case Placed::Grass: addThing(map.grass, resource); break;
        case Placed::Rock:
        case Placed::Trunk: addThing(map.resources, resource); break;
        case Placed::Fence:
        case Placed::RoomWall: addThing(map.walls, fixture); break;
        case Placed::Carpet: addThing(map.carpets, fixture); break;
        case Placed::WallPicture: addThing(map.pictures, fixture); break;
        case Placed::Road: map.roads[thing.cell] = thing.itemId; break;
        case Placed::Chest: addChest(request, mapId, thing.itemId, thing.cell); break;
        // Keep this label last: a case after it would jump past the initialised `id`, which does
        // not compile.
        default:
            const int id = addThing(map.buildings, Building{fixture, 0, false, thing.text});
            openInterior(request, mapId, map.buildings[id]);
    }
}

}  // namespace

void MapState::start(Request& request, int mapId) {
    const Layout& layout = layoutOf(request, mapId);
    farmland.insert(layout.farmland.begin(), layout.farmland.end());
    for (const Layout::Thing& thing : layout.things) {
        furnish(request, mapId, *this, thing);
    }
}

void World::start(Request& request) {
    for (const Layout& layout : request.tables.get<Atlas>().layouts) {
        if (layout.building == 0) {
            maps[layout.mapId] = {};
        }
        for (const Layout::Gate& gate : layout.gates) {
            portals[gate.portalId] = {gate.destination};
        }
    }
    // At once and in order, since furnishing a map adds interiors, portals and chests.
    for (const auto& [mapId, entry] : ById<MapEntry>(maps)) {
        // Looping over a copy leaves out the interiors that furnishing adds to `maps`. The read is
        // made only for its side effect, and `layoutOf` needs the map's entry in place by then,
        // hence a separate loop after the one above.
        request.read<MapState>(mapId);
    }
}

void Whereabouts::start(Request& request) { static_cast<Point&>(*this) = request.tables.get<Atlas>().start; }

const Layout& layoutOf(Request& request, int mapId) {
    const auto& maps = request.read<World>().maps;
    const auto entry = maps.find(mapId);
    require(entry != maps.end(), "no such map");
    const int building = entry->second.building;
    const std::vector<Layout>& layouts = request.tables.get<Atlas>().layouts;
    // Interiors are found by the building's item id, so all buildings of one kind share a layout
    // under different map ids. An outdoor map has building 0, which would match the first outdoor
    // layout whatever the map, so it goes by its own id.
    const auto layout = building != 0 ? std::ranges::find(layouts, building, &Layout::building)
                                      : std::ranges::find(layouts, mapId, &Layout::mapId);
    if (layout == layouts.end()) {
        throw std::runtime_error(fmt::format("the saved map {} has no description any more", mapId));
    }
    return *layout;
}

const MapState& readMap(Request& request, int mapId) {
    layoutOf(request, mapId);
    return request.read<MapState>(mapId);
}

MapState& editMap(Request& request, int mapId) {
    require(!isGuest(request), "a guest changes nothing of the world");
    layoutOf(request, mapId);
    return request.edit<MapState>(mapId);
}

Cell readCell(Request& request) {
    const int col = request.arguments.integer(-kLargestCoordinate, kLargestCoordinate);
    return {col, request.arguments.integer(-kLargestCoordinate, kLargestCoordinate)};
}

void movePlayer(Request& request, Point destination) {
    Point& whereabouts = request.edit<Whereabouts>();
    // Taken before the assignment, since `whereabouts` refers to the stored point. `destination`
    // has to be a copy for a like reason: `move` may pass the stored point itself.
    const int previousMapId = whereabouts.mapId;
    whereabouts = destination;
    request.push(Command::Move, fmt::format("{},{},{}", destination.mapId, destination.x, destination.y));
    showWhereabouts(request, previousMapId);
}

void sendBoxes(Request& request) {
    Json list = Json::array();
    for (const auto& [id, box] : worldOf(request).read<World>().boxes) {
        list.push(Json::object(
            {{"bid", id}, {"itemId", box.itemId}, {"mapIndex", box.mapId}, {"mapPosition", codec::encode(box.cell)}}));
    }
    request.push(Command::GetBoxPositionList, list);
}

void addChest(Request& request, int mapId, int itemId, Cell cell) {
    Chest& chest = request.edit<Chest>(addThing(request.edit<World>().boxes, {itemId, mapId, cell}));
    // `addThing` gives out the lowest free id, so a chest may get the number of one that is gone;
    // without this line it could begin with the old contents. When chest 2 of 1, 2 and 3 has been
    // removed, the next one is 2 again.
    chest = {};
    chest.growTo(catalogueOf(request).item(itemId).value(0));
}

std::string describeDrops(const Request& request, int mapId, const ById<Drop>& drops) {
    Json list = Json::array();
    for (const auto& [id, drop] : drops) {
        if (drop.expiry < request.now) {
            continue;
        }
        const Point point = Point::centreOf(mapId, drop.cell);
        const Json item = Json::object({{"itemId", drop.itemId}, {"amount", drop.amount}, {"quality", drop.quality}});
        list.push(Json::object({{"id", id},
                                {"position", Json::object({{"x", point.x}, {"y", point.y}})},
                                {"mapPosition", codec::encode(drop.cell)},
                                {"item", item},
                                {"autoPickUp", true},
                                {"userId", drop.owner != 0 ? drop.owner : request.userId()},
                                {"expiredTime", drop.expiry}}));
    }
    return fmt::format("{},{}", mapId, list.dump());
}

void dropItems(Request& request, int mapId, Cell cell, const std::vector<std::pair<int, int>>& items) {
    dropInto(request, editMap(request, mapId), mapId, cell, items);
}

void dropInto(Request& request, MapState& map, int mapId, Cell cell, const std::vector<std::pair<int, int>>& items) {
    std::erase_if(map.drops, [&](const auto& entry) { return entry.second.expiry < request.now; });
    ById<Drop> fallen;
    for (const auto& [itemId, amount] : items) {
        if (amount > 0) {
            fallen[++map.lastDropId] = {itemId, amount, 1, cell, request.now + kDropLifeMillis, guestMark(request)};
        }
    }
    if (!fallen.empty()) {
        // Described before the merge, which empties `fallen`. Amounts of 0 or less use up no id:
        // after drop 7, amounts 2, 0 and 1 give drops 8 and 9.
        request.push(Command::ItemDrop, describeDrops(request, mapId, fallen));
        map.drops.merge(fallen);
    }
}

}  // namespace server
