/*
 * Puts a backpack item down on the map as a building, fence, chest, road, carpet or picture, and
 * takes pictures down again. Each placing checks the kind of map or the ground first, then changes
 * the map, and last uses up the item and reports the deed. The order matters, as the helpers that
 * add beauty and take the item check nothing themselves. Items come from the player's request,
 * while buildings go into the world whose map it is.
 */
#include "server/rules/fieldwork/Use.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"

// Buildings and fences appear when the server says so. The client has put down all else already.
namespace server {
namespace {

constexpr int kWaterWheelTag = 29;

// A layout that belongs to a building is the inside of that building.
bool isIndoors(const Use& use) { return layoutOf(use.world, use.mapId).building != 0; }

bool isFree(const Block& block) { return block.occupant == Occupant::None && !block.blocked && !block.locked; }

void useUp(const Use& use) {
    takeFromSlot(use.request, use.slot);
    report(use.request, Deed::Place, use.item.id);
}

/// Adds its beauty to the town's.
Fixture fixtureAt(const Use& use, Cell cell) {
    // Changes the town's beauty as a side effect, so call it once, after the checks. The value is
    // also stored in the fixture, and digging up a fence takes off that stored amount.
    addBeauty(use.request, use.item.value(0));
    return {use.item.id, cell, use.item.value(0)};
}

/// A water wheel stands with one foot in a river; everything else on free ground.
void requireRoom(const Use& use, const Footprint& footprint, Cell anchor) {
    // For anything but a wheel, wades is never true, so every cell must be free and inRiver stays
    // false. A wheel needs at least one cell of each kind: two river cells without land fail, one
    // of each passes.
    const bool isWheel = use.item.hasTag(kWaterWheelTag);
    bool inRiver = false;
    bool onLand = false;
    footprint.forEach(anchor, [&](Cell cell, char) {
        const Block& block = use.grid.at(cell);
        const bool wades =
            isWheel && block.ground == Ground::River && block.occupant == Occupant::None && !block.locked;
        require(wades || isFree(block), "the ground is not free");
        (wades ? inRiver : onLand) = true;
    });
    require(onLand && inRiver == isWheel, "a water wheel needs a river bank");
}

// For buildings and fences. The other placings call useUp directly, since the client shows them
// already.
void announce(const Use& use, Cell anchor) {
    use.request.push(Command::BuildingBuildCallback, describePlacement(use.request, use.mapId, use.item.id, anchor));
    useUp(use);
}

}  // namespace

void build(const Use& use) {
    const Placed kind = placedAs(use.item.id);
    // AnyFurniture goes anywhere, Furniture only indoors, and every other kind only outdoors.
    require(kind == Placed::AnyFurniture || isIndoors(use) == (kind == Placed::Furniture), "not on this kind of map");
    const Footprint& footprint = use.request.tables.get<Atlas>().footprint(use.item.id);
    const Cell anchor = use.anchor(footprint.width, footprint.height);
    requireRoom(use, footprint, anchor);
    const int id = placeBuilding(use.world, use.mapId, use.item.id, anchor);
    if (const int guest = guestMark(use.request); guest != 0) {
        // It decorates the host's home, and counts for nobody's beauty, as neither client counts it.
        Building& building = use.map.buildings.at(id);
        // Must come before the beauty is set to 0, or nothing would be taken off. The owner mark
        // set below is what later lets this guest dig the building up again.
        addBeauty(use.world, -building.beauty);
        building.beauty = 0;
        building.owner = guest;
    }
    announce(use, anchor);
}

void putFence(const Use& use) {
    require(!isIndoors(use) && isFree(use.block), "no room for a fence");
    addThing(use.map.walls, fixtureAt(use, use.cell));
    announce(use, use.cell);
}

// The footprint starts at the cell itself, without the shift away from the player that build
// makes. Chests may stand indoors or outdoors, and add no beauty here.
void putChest(const Use& use) {
    requireRoom(use, use.request.tables.get<Atlas>().footprint(use.item.id), use.cell);
    addChest(use.request, use.mapId, use.item.id, use.cell);
    useUp(use);
}

void layRoad(const Use& use) {
    // A value(1) of 1 marks an outdoor road; any other value marks flooring for indoors.
    const bool forOutdoors = use.item.value(1) == 1;
    require(forOutdoors != isIndoors(use), "not on this kind of map");
    require(isFree(use.block) && use.block.road == 0 && use.block.carpetId == 0, "the ground is not free");
    use.map.roads[use.cell] = use.item.id;
    useUp(use);
}

void layCarpet(const Use& use) {
    const int width = use.item.value(1);
    const int height = use.item.value(2);
    const Cell anchor = use.anchor(width, height);
    for (int i = 0; i < width * height; ++i) {
        // The anchor is the lower left cell and rows count downwards, so the carpet runs right and
        // up. With a width of 3, i = 4 is one column to the right and one row up.
        const Block& block = use.grid.at({anchor.col + i % width, anchor.row - i / width});
        // A road underneath is no obstacle, whereas layRoad refuses a cell with a carpet.
        require(isFree(block) && block.carpetId == 0, "the floor is not free");
    }
    addThing(use.map.carpets, fixtureAt(use, anchor));
    useUp(use);
}

void hangPicture(const Use& use) {
    require(isIndoors(use) && use.block.occupant == Occupant::Wall && use.block.pictureId == 0, "no free wall");
    addThing(use.map.pictures, fixtureAt(use, use.cell));
    useUp(use);
}

void takePictureDown(Request& request) {
    const int mapId = currentMapId(request);
    // extract moves the picture out of the map into a handle, which keeps it readable until the
    // function ends. An unknown id gives an empty handle.
    const auto taken = editMap(request, mapId).pictures.extract(request.arguments.integer());
    require(!taken.empty() && !taken.mapped().locked, "no such picture");
    const Fixture& picture = taken.mapped();
    // The client takes off the table's beauty, whatever the picture once added.
    addBeauty(request, -catalogueOf(request).item(picture.itemId).value(0));
    // The picture hung on a wall cell, so it falls one row further down, in front of the wall.
    dropItems(request, mapId, {picture.cell.col, picture.cell.row + 1}, {{picture.itemId, 1}});
}

}  // namespace server
