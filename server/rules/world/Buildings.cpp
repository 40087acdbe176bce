/*
 * Finds, places, rebuilds and removes buildings, and keeps the town's beauty, the portals and the
 * interiors in step with them. A building is named by its site, the map and its id there. Placing
 * and rebuilding both go through `raise`, which writes the entry, opens the interior and adds the
 * beauty. Ids are reused, so a removal must also clear what other sections hold under the site.
 */
#include "server/rules/world/Buildings.h"

#include "server/core/Crypto.h"
#include "server/rules/animals/Barnyard.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/furniture/Tabletops.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/world/Plants.h"

namespace server {
namespace {

std::vector<Site> buildingsWhere(Request& request, auto condition) {
    std::vector<Site> sites;
    for (const auto& [mapId, entry] : request.read<World>().maps) {
        for (const auto& [id, building] : readMap(request, mapId).buildings) {
            if (condition(building)) {
                sites.push_back({mapId, id});
            }
        }
    }
    return sites;
}

// Serves new and existing ids alike: the entry is created or replaced whole. The beauty is kept in
// the building too, so that the same amount can be taken off later.
void raise(Request& request, Site site, int itemId, Cell anchor) {
    // The result is not used. The lookup stands before the first change, so a failure in it would
    // leave the map and the beauty as they were.
    request.tables.get<Atlas>().footprint(itemId);
    const int beauty = catalogueOf(request).item(itemId).value(0);
    Building& building = growPlants(request, site.mapId).buildings[site.buildingId];
    building = Building{{itemId, anchor, beauty}};
    openInterior(request, site.mapId, building);
    addBeauty(request, beauty);
}

}  // namespace

const Building& findBuilding(Request& request, Site site) {
    const ById<Building>& buildings = readMap(request, site.mapId).buildings;
    const auto found = buildings.find(site.buildingId);
    require(found != buildings.end(), "no such building");
    return found->second;
}

const ItemInfo& buildingAt(Request& request, Site site) {
    return catalogueOf(request).item(findBuilding(request, site).itemId);
}

std::vector<Site> buildingsTagged(Request& request, int tag) {
    const Catalogue& catalogue = catalogueOf(request);
    return buildingsWhere(request,
                          [&](const Building& building) { return catalogue.item(building.itemId).hasTag(tag); });
}

// A building without a door has portal id 0, which must be ruled out before the portal is looked
// up. If several doors lead to the map, the first building found is the answer.
std::optional<Site> ownerOfInterior(Request& request, int mapId) {
    const ById<World::Portal>& portals = request.read<World>().portals;
    const std::vector<Site> owners = buildingsWhere(request, [&](const Building& building) {
        return building.portalId != 0 && portals.at(building.portalId).destination.mapId == mapId;
    });
    return owners.empty() ? std::nullopt : std::optional(owners.front());
}

std::optional<int> interiorOf(Request& request, Site site) {
    const int door = findBuilding(request, site).portalId;
    if (door == 0) {
        return std::nullopt;
    }
    return request.read<World>().portals.at(door).destination.mapId;
}

int placeBuilding(Request& request, int mapId, int itemId, Cell anchor) {
    // The lowest free id may be one that a removed building had.
    const int id = lowestFreeId(readMap(request, mapId).buildings);
    raise(request, {mapId, id}, itemId, anchor);
    return id;
}

// Links building and interior with two portals: the building's own leads in, and the next id leads
// back out to the doorstep. `rebuildAs` relies on the two ids being neighbours. A kind without an
// interior is left unchanged.
void openInterior(Request& request, int mapId, Building& building) {
    const Atlas& atlas = request.tables.get<Atlas>();
    const Layout* layout = atlas.interiorOf(building.itemId);
    if (!layout) {
        return;
    }
    World& world = request.edit<World>();
    // A layout with a map id of its own uses that map; otherwise each building gets a separate
    // copy under the lowest free id from `kFirstCopiedMapId` on.
    const int interior = layout->mapId != 0 ? layout->mapId : lowestFreeId(world.maps, World::kFirstCopiedMapId);
    const Footprint& footprint = atlas.footprint(building.itemId);
    const Point doorstep{mapId, building.cell.col * kCellSize + footprint.exitX,
                         (building.cell.row + 1) * kCellSize - footprint.exitY};
    building.portalId = addThing(world.portals, {Point::centreOf(interior, layout->arrival)});
    world.portals[building.portalId + 1] = {doorstep};
    world.maps[interior] = {building.itemId, building.portalId + 1};
    readMap(request, interior);
}

// The beauty comes off first, while the entry can still be read; a missing building is refused
// there, before anything has changed. The other sections must forget the site, or a later building
// with the same id would take over its entries.
void removeBuilding(Request& request, Site site) {
    addBeauty(request, -findBuilding(request, site).beauty);
    request.edit<Roster>().evict(site);
    request.edit<Barnyard>().forget(site);
    request.edit<Kennel>().forget(site);
    std::erase_if(request.edit<Tabletops>().pieces, [&](const auto& piece) { return piece.table == site; });
    growPlants(request, site.mapId).buildings.erase(site.buildingId);
}

// Changes the kind of a building but keeps its id and cell. It does not go through
// `removeBuilding`, so what other sections keep for the site stays.
Json rebuildAs(Request& request, Site site, int itemId) {
    // A copy, because `raise` overwrites the entry and the old beauty, cell and portal are still
    // needed.
    const Building old = findBuilding(request, site);
    addBeauty(request, -old.beauty);
    raise(request, site, itemId, old.cell);
    // Only now, as on the client: the new door must not get the old one's ids.
    if (old.portalId != 0) {
        request.edit<World>().portals.erase(old.portalId);
        request.edit<World>().portals.erase(old.portalId + 1);
    }
    return Json::object({{"id", site.buildingId}, {"typeId", itemId}, {"mapPosition", codec::encode(old.cell)}});
}

Json describePlacement(Request& request, int mapId, int itemId, Cell anchor) {
    // A fence gets a fixed footprint of one blocking cell, and the atlas is not asked for it.
    const Footprint fence{1, 1, {Footprint::kBlocks | Footprint::kBelongs}};
    const Footprint& footprint =
        placedAs(itemId) == Placed::Fence ? fence : request.tables.get<Atlas>().footprint(itemId);
    std::string topRowFirst;
    // The cells are stored from row 0 up and sent from the highest row down. A footprint 2 wide
    // and 3 high with the cells ABCDEF goes out as EFCDAB.
    for (int row = footprint.height - 1; row >= 0; --row) {
        topRowFirst += footprint.cells.substr(static_cast<std::size_t>(row) * footprint.width, footprint.width);
    }
    // Without a portal id the client makes the interior and numbers its portals itself.
    return Json::object({{"typeId", itemId},
                         {"mapPosition", codec::encode(anchor)},
                         {"width", footprint.width},
                         {"height", footprint.height},
                         {"data", crypto::base64(topRowFirst)},
                         {"ownerId", request.userId()},
                         {"mapIndex", mapId},
                         {"portalId", -1}});
}

}  // namespace server
