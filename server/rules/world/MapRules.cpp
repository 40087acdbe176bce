/*
 * Answers the client's loading commands, taking arguments and sending replies on the player's
 * request while the lists come from the world that `worldOf` picks. Most lists share one path:
 * `listing` reads the map id and frames the answer, a list function picks the members, and
 * `recordsOf` adds id and cell to each record. Grids go out in two forms, one map deflated on
 * demand or all maps as records kept with the account. `forgetPaces` stands apart: it runs at
 * login and changes the player's own trees.
 */
#include <fmt/format.h>
#include <zlib.h>

#include "server/core/Crypto.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/Guests.h"
#include "server/rules/world/Plants.h"

// What the client loads: the grids, the portals and each map's lists, of the host's world while a guest.
namespace server {
namespace {

using List = Json (*)(Request& request, int mapId, const MapState& map);

/// A rule that answers "map id" with "map id,[…]".
Rule listing(List list) {
    return [list](Request& request) {
        const int mapId = request.arguments.integer();
        // Only the data comes from the host. The argument and the reply stay with `request`, which
        // is the connection that asked.
        Request& world = worldOf(request);
        request.reply(fmt::format("{},{}", mapId, list(world, mapId, readMap(world, mapId)).dump()));
    };
}

/// Adds a record of each thing's id, its cell and the members that `describe` gives.
template <class Thing>
Json recordsOf(const ById<Thing>& things, auto describe, Json list = Json::array()) {
    // `list` comes by value and is added to, so a caller can pass one already begun, as
    // `listResources` does with the grass. Without things it comes back as it was.
    for (const auto& [id, thing] : things) {
        Json record = describe(thing);
        list.push(std::move(record.set("id", id).set("mapPosition", codec::encode(thing.cell))));
    }
    return list;
}

std::string deflated(std::string_view bytes) {
    // zlib needs room for the worst case before it starts, and bytes that do not compress can grow
    // a little. `size` goes in as the room available and comes out as the length written, to which
    // the result is then cut.
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    const auto* source = reinterpret_cast<const Bytef*>(bytes.data());
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, source, bytes.size()) != Z_OK) {
        throw std::runtime_error("cannot compress a grid");
    }
    return packed.substr(0, size);
}

// The same bytes as in `mapRecord`, but deflated before the base64; the two commands' answers are
// not interchangeable.
void getMap(Request& request) {
    const int mapId = request.arguments.integer();
    request.reply(fmt::format("{},{}", mapId, crypto::base64(deflated(Grid(worldOf(request), mapId).bytes()))));
}

// A map's record is kept with the account until a section that its grid is worked out of changes: most logins find
// every grid as the last one left it.
std::string mapRecord(Request& world, int mapId, const World::MapEntry& entry) {
    // Taken before the grid is worked out, so that the record is filed under the state it was made
    // from. Without stamps a section may still change within this request, and the record is then
    // neither looked up nor kept.
    const std::optional<std::vector<std::uint64_t>> stamps = Grid::stamps(world, mapId);
    const std::string name = fmt::format("the record of map {}", mapId);
    if (const std::string* kept = stamps ? world.account().recall(name, *stamps) : nullptr) {
        return *kept;
    }
    const Grid grid(world, mapId);
    // The grid has twelve bytes for each cell, so a map of 10 by 10 gives 1200 bytes, or 1600
    // characters in base64. A map without a building gets an empty `Json()` as its item id, not 0.
    // Whatever is added here must depend only on what the stamps cover, or a kept record would go
    // stale.
    std::string record = Json::object({{"id", mapId},
                                       {"width", grid.width()},
                                       {"height", grid.height()},
                                       {"itemId", entry.building != 0 ? Json(entry.building) : Json()},
                                       {"data", crypto::base64(grid.bytes())}})
                             .dump();
    if (stamps) {
        world.account().remember(name, *stamps, record);
    }
    return record;
}

// Written as the list's dump would write it.
void getAllMaps(Request& request) {
    Request& world = worldOf(request);
    std::string list = "[";
    // The records are finished JSON text and are joined as they are, without being parsed again.
    for (const auto& [mapId, entry] : world.read<World>().maps) {
        // Only the opening bracket is there before the first record, so a comma goes before each
        // later one. A world without maps gives "[]".
        list += list.size() > 1 ? "," : "";
        list += mapRecord(world, mapId, entry);
    }
    request.reply(list + "]");
}

void getPortals(Request& request) {
    Json list = Json::array();
    for (const auto& [id, portal] : worldOf(request).read<World>().portals) {
        // Portals come in pairs of an odd id and the even one after it: 7 names 8 as its other
        // end, and 8 names 7. New portals must be numbered in such pairs for this to hold.
        list.push(Json::object({{"id", id},
                                {"mapIndex", portal.destination.mapId},
                                {"xpos", portal.destination.x},
                                {"ypos", portal.destination.y},
                                {"anotherId", id % 2 == 1 ? id + 1 : id - 1},
                                {"enabled", true}}));
    }
    request.reply(list);
}

Json listCrops(Request& request, int mapId, const MapState& map) {
    return recordsOf(map.crops, [&](const Plant& saved) {
        // The listing works on a plant of its own: `saved` is constant, so asking for the list
        // does not store any growth. Stage, growth time and watering must all be taken from
        // `crop`, or they would describe different moments.
        const Plant crop = grown(request, mapId, saved);
        // The client credits the rain since "seedTime" by itself, and all rain until now is in already.
        return Json::object({{"cropId", crop.itemId},
                             {"currentStageIndex", crop.stage},
                             {"growTime", speciesOf(request, crop.itemId).growthAt(crop.stage)},
                             {"watered", crop.watered},
                             {"lastWaterTime", crop.watered ? crop.since : 0},
                             {"seedTime", request.now}});
    });
}

Json listFlowers(Request& request, int mapId, const MapState& map) {
    // As for crops, the flower is grown for the answer before it is described, and the saved one
    // is left alone.
    return recordsOf(map.flowers,
                     [&](const Plant& flower) { return describePlant(request, grown(request, mapId, flower)); });
}

Json listTrees(Request& request, int mapId, const MapState& map) {
    return recordsOf(map.trees, [&](const Plant& tree) { return describePlant(request, grown(request, mapId, tree)); });
}

// Stumps do not pass through `grown`: their saved values are sent as they are.
Json listStumps(Request&, int, const MapState& map) {
    return recordsOf(map.stumps, [](const Stump& stump) {
        return Json::object(
            {{"treeId", stump.itemId}, {"hp", stump.hp}, {"stage", stump.stage}, {"def", stump.hardness}});
    });
}

Json describeResource(const Request& request, const Resource& resource) {
    // Whatever is neither grass nor a trunk goes out as "Rock", so a new kind of resource needs a
    // case of its own here.
    const Placed kind = placedAs(resource.itemId);
    return Json::object({{"type", kind == Placed::Grass   ? "Grass"
                                  : kind == Placed::Trunk ? "Trunk"
                                                          : "Rock"},
                         {"itemId", resource.itemId},
                         {"hp", resource.hp},
                         {"width", resource.width},
                         {"height", resource.height},
                         {"def", catalogueOf(request).item(resource.itemId).value(1)}});
}

Json listGrass(Request& request, int, const MapState& map) {
    // `bind_front` stores copies of its arguments; `cref` makes it hold a reference to the request
    // instead.
    return recordsOf(map.grass, std::bind_front(describeResource, std::cref(request)));
}

Json listResources(Request& request, int mapId, const MapState& map) {
    // The grass is passed in as the list already begun, so one array holds the grass first and the
    // other resources after it.
    return recordsOf(map.resources, std::bind_front(describeResource, std::cref(request)),
                     listGrass(request, mapId, map));
}

Json listPictures(Request&, int, const MapState& map) {
    // The client is told the opposite of what is saved: a locked picture is not recyclable.
    return recordsOf(map.pictures, [](const Fixture& picture) {
        return Json::object({{"itemId", picture.itemId}, {"recyclable", !picture.locked}});
    });
}

Json listCarpets(Request&, int, const MapState& map) {
    return recordsOf(map.carpets, [](const Fixture& carpet) {
        return Json::object({{"itemId", carpet.itemId}, {"beauty", carpet.beauty}});
    });
}

// The client asks for buildings and for fences, and means furniture and room walls too.
void getBuildings(Request& request) {
    const int mapId = request.arguments.integer();
    // The type is sent back in the reply next to the map id, so it is kept as a number and turned
    // into a `Placed` only for the choice below.
    const int type = request.arguments.integer(static_cast<int>(Placed::Building), static_cast<int>(Placed::Fence));
    Request& world = worldOf(request);
    const MapState& map = readMap(world, mapId);
    const auto describeFixture = [&](const Fixture& fixture) {
        return Json::object({{"typeId", fixture.itemId},
                             {"moveLock", fixture.locked},
                             {"beauty", fixture.beauty},
                             {"ownerId", world.userId()}});
    };
    // Starts from the fixture's record and sets "ownerId" again, this time to the building's own
    // owner. In the world of user 3, a building with owner 7 is sent with 7, and one with owner 0
    // with 3.
    const auto describeBuilding = [&](const Building& building) -> Json {
        return describeFixture(building)
            .set("inPortalId", building.portalId != 0 ? Json(building.portalId) : Json())
            .set("ownerId", building.owner != 0 ? building.owner : world.userId());
    };
    // Only `Fence` selects the walls; any other type that gets through the bounds is answered with
    // the buildings.
    const Json list = Placed{type} == Placed::Fence ? recordsOf(map.walls, describeFixture)
                                                    : recordsOf(map.buildings, describeBuilding);
    request.reply(fmt::format("{},{},{}", mapId, type, list.dump()));
}

void getDrops(Request& request) {
    const int mapId = request.arguments.integer();
    // The world is needed twice, to find the drops and to describe them, and both must be the same
    // account's.
    Request& world = worldOf(request);
    request.reply(describeDrops(world, mapId, readMap(world, mapId).drops));
}

// Only the client that planted a tree knows that a card has hastened it; the next one goes by the table.
void forgetPaces(Request& request) {
    // A pace of 1 is the table's own, so anything else, slower or faster, counts as hastened.
    const auto isHastened = [](const auto& entry) { return entry.second.pace != 1; };
    for (const auto& [mapId, entry] : request.read<World>().maps) {
        // Looks through the constant map first, so that a map without a hastened tree is never
        // handed to `growPlants` at login.
        if (std::ranges::any_of(readMap(request, mapId).trees, isHastened)) {
            // `growPlants` runs before any pace is reset, and the new pace is written to the trees
            // it returns. All trees of the map are set, which changes nothing for those already at
            // 1.
            std::ranges::for_each(growPlants(request, mapId).trees, [](auto& tree) { tree.second.pace = 1; });
        }
    }
}

}  // namespace

void addMapRules(Rules& rules) {
    // Uses the player's own request and not `worldOf`, so a host's trees keep their pace when a
    // guest logs in.
    rules.onLogin(forgetPaces);
    rules.on(Command::InitMap, [](Request& request) { request.read<World>(); });
    rules.on(Command::GetMap, getMap);
    rules.on(Command::GetMapIdList, getAllMaps);
    rules.on(Command::GetPortalList, getPortals);
    rules.on(Command::GetFarmList, listing(listCrops));
    rules.on(Command::GetFlowerList, listing(listFlowers));
    rules.on(Command::GetTreeList, listing(listTrees));
    rules.on(Command::GetTreeStumpList, listing(listStumps));
    rules.on(Command::GetGrassList, listing(listGrass));
    rules.on(Command::GetMultiBlockResourceList, listing(listResources));
    rules.on(Command::GetHangingDecorationList, listing(listPictures));
    rules.on(Command::GetCarpetPositionList, listing(listCarpets));
    rules.on(Command::GetBuildingList, getBuildings);
    rules.on(Command::GetPickableList, getDrops);
    rules.on(Command::GetBoxPositionList, sendBoxes);
    // The count is the player's own, also while it is a guest.
    rules.on(Command::GetSeedCount, [](Request& request) { request.reply(request.read<World>().sowings); });
    // Nothing here changes but by a request or by growth, which the client follows by itself; and no birds come.
    rules.on(Command::Refresh, [](Request& request) { request.arguments.integers(); });
    // The empty rule accepts the command and does nothing with it.
    rules.on(Command::BirdsTroubleUpdate, [](Request&) {});
}

}  // namespace server
