#include <fmt/format.h>

#include "server/rules/belongings/Workshop.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/furniture/Tabletops.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/social/Recycle.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"
#include "server/rules/world/Plants.h"

// The shovel takes one thing off a cell, and lets it fall as an item that can be placed again.
namespace server {
namespace {

constexpr int kHomeTag = 4;

/// Each gives the item that falls, or 0.
int digUpFloor(const Use& use) {
    if (use.block.carpetId != 0) {
        const int itemId = use.map.carpets.extract(use.block.carpetId).mapped().itemId;
        // The client takes off the table's beauty, whatever the carpet once added.
        addBeauty(use.request, -catalogueOf(use.request).item(itemId).value(0));
        return itemId;
    }
    require(use.map.roads.erase(use.cell) == 1, "nothing to dig up");
    return use.block.road;
}

int digUpFarmland(const Use& use) {
    use.block.id != 0 ? use.map.crops.erase(use.block.id) : use.map.farmland.erase(use.cell);
    return 0;
}

int digUpPlant(const Use& use, ById<Plant>& plants) {
    const Plant plant = plants.extract(use.block.id).mapped();
    const Species& species = speciesOf(use.request, plant.itemId);
    require(plant.stage == species.lastStage(), "not grown yet");
    addBeauty(use.request, -species.beauty);
    const Goods type = std::ranges::find(kDugUpTypes, placedAs(plant.itemId), &std::pair<Goods, Placed>::second)->first;
    return static_cast<int>(type) * 1000 + plant.itemId % 1000;
}

int digUpWall(const Use& use) {
    const Fixture wall = use.map.walls.extract(use.block.id).mapped();
    require(!wall.locked && placedAs(wall.itemId) == Placed::Fence, "that wall stays");
    addBeauty(use.request, -wall.beauty);
    return wall.itemId;
}

int digUpBuilding(const Use& use) {
    const Site site{use.mapId, use.block.id};
    const Building building = findBuilding(use.request, site);
    require(!building.locked && !catalogueOf(use.request).item(building.itemId).hasTag(kHomeTag),
            "that building stays");
    require(!use.request.read<Workshop>().isBusy(site), "the building is at work");
    require(use.request.read<Tabletops>().on(site).empty(), "something is on the table");
    require(use.request.edit<Kennel>().livingIn(site) == nullptr, "a pet lives in it");
    removeBuilding(use.request, site);
    return building.itemId;
}

int digUp(const Use& use) {
    switch (use.block.occupant) {
        case Occupant::None: return digUpFloor(use);
        case Occupant::Farmland: return digUpFarmland(use);
        case Occupant::Flower: return digUpPlant(use, use.map.flowers);
        case Occupant::Tree: return digUpPlant(use, use.map.trees);
        case Occupant::Wall: return digUpWall(use);
        case Occupant::Building: return digUpBuilding(use);
        case Occupant::Box: return use.request.edit<World>().boxes.extract(use.block.id).mapped().itemId;
        default: refuse("nothing to dig up");
    }
}

/// Why the thing on the cell must stay, where the client does not check that itself and the player would lose goods.
std::string_view obstacle(const Use& use) {
    Request& request = use.request;
    if (use.block.occupant == Occupant::Box && !request.read<Chest>(use.block.id).empty()) {
        return "箱子里还有东西！";
    }
    const int portalId = use.block.occupant == Occupant::Building ? use.map.buildings.at(use.block.id).portalId : 0;
    const World& world = request.read<World>();
    const auto isInside = [&](const auto& box) {
        return box.second.mapId == world.portals.at(portalId).destination.mapId;
    };
    return portalId != 0 && std::ranges::any_of(world.boxes, isInside) ? "屋里还有箱子！" : "";
}

void announceDigging(const Use& use) {
    use.request.push(Command::UseToolCallback,
                     fmt::format("{},{},{},{},{},{}", use.request.userId(), use.item.id, use.cell.col, use.cell.row,
                                 static_cast<int>(use.facing), use.mapId));
}

/// A teammate who decorates the host's home takes up only what it placed there, and that goes to the host's recycle
/// box.
void digUpAsGuest(const Use& use, int guest) {
    require(use.block.occupant == Occupant::Building, "a guest takes up only ornaments");
    const Site site{use.mapId, use.block.id};
    const Building building = findBuilding(use.world, site);
    require(building.owner == guest, "the guest did not place that");
    removeBuilding(use.world, site);
    announceDigging(use);
    addToTeamRecycle(use.world, guest, Stack::of(catalogueOf(use.request).item(building.itemId)));
}

}  // namespace

void dig(const Use& use) {
    Request& request = use.request;
    if (const int guest = guestMark(request); guest != 0) {
        return digUpAsGuest(use, guest);
    }
    if (const std::string_view why = obstacle(use); !why.empty()) {
        return request.push(Command::ClientToastCallback, why);
    }
    const int itemId = digUp(use);
    announceDigging(use);
    if (use.block.occupant == Occupant::Box) {
        // Only this frees the chest's id on the client.
        sendBoxes(request);
    }
    if (itemId != 0) {
        use.drop(itemId);
    }
}

}  // namespace server
