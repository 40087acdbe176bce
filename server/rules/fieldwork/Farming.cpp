/*
 * Tills, waters, plants, fertilises and harvests. The tool handlers get a Use in which slot, cell,
 * map and block are already looked up, while harvest reads its own request and brings the map's
 * plants up to date before it looks for a ripe one. Whatever is planted, from seed or dug up, goes
 * through setOut, which checks the ground by kind; whatever is harvested goes through pick, which
 * decides what stays behind. Both watering and fruit picking restart a plant's clock, its since.
 */
#include <fmt/format.h>

#include "server/rules/belongings/Roster.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/weather/Climate.h"
#include "server/rules/world/Plants.h"

namespace server {
namespace {

// However long a tree is left alone, one picking bears no more than this; the surplus is not kept
// for the next.
constexpr int kMostFruitBatches = 5;

int seasonNow(Request& request) { return request.read<Climate>().seasonAt(request.now); }

// Barren ground still counts as bare here, so tilling and tree planting ask about it separately,
// and a flower goes by its species' grounds.
bool isBare(const Block& block) {
    return block.occupant == Occupant::None && block.road == 0 && block.carpetId == 0 && !block.blocked &&
           !block.locked;
}

/// The crop, flower or tree on the block, or null.
Plant* plantOn(MapState& map, const Block& block) {
    // Farmland with id 0 is tilled but empty, hence the null; a flower or tree block must carry
    // the id of an existing plant.
    switch (block.occupant) {
        case Occupant::Farmland: return block.id != 0 ? &map.crops.at(block.id) : nullptr;
        case Occupant::Flower: return &map.flowers.at(block.id);
        case Occupant::Tree: return &map.trees.at(block.id);
        default: return nullptr;
    }
}

bool isGrown(const Request& request, const Plant& plant) {
    return plant.stage == speciesOf(request, plant.itemId).lastStage();
}

// The cell itself must be bare soil, but its eight neighbours only need to have no occupant: a
// road or carpet beside the tree does no harm. The index runs row by row, so 0 is the corner at
// col - 1, row - 1 and 4 is the cell itself.
bool hasRoomForTree(const Use& use) {
    for (int i = 0; i < 9; ++i) {
        if (use.grid.at({use.cell.col - 1 + i % 3, use.cell.row - 1 + i / 3}).occupant != Occupant::None) {
            return false;
        }
    }
    return isBare(use.block) && !use.block.barren;
}

/// Puts the plant on the cell if it may grow there, for one of the used item. Returns its id.
int setOut(const Use& use, const Plant& plant) {
    const Species& species = speciesOf(use.request, plant.itemId);
    takeFromSlot(use.request, use.slot);
    if (placedAs(plant.itemId) == Placed::Seed) {
        require(use.block.occupant == Occupant::Farmland && use.block.id == 0, "no free farmland");
        return addThing(use.map.crops, plant);
    }
    if (placedAs(plant.itemId) == Placed::Flower) {
        require(isBare(use.block) && species.grounds.contains(use.block.ground), "no ground for that flower");
        addBeauty(use.request, species.beauty);
        return addThing(use.map.flowers, plant);
    }
    require(hasRoomForTree(use), "no room for a tree");
    return addThing(use.map.trees, plant);
}

/// Takes what a grown plant bears, and returns how many of each item that is.
int pick(Request& request, MapState& map, const Block& block, Plant& plant) {
    const Species& species = speciesOf(request, plant.itemId);
    if (block.occupant == Occupant::Tree) {
        // The clock restarts at now, so a batch that has only begun is lost: with a period of 100
        // and 250 gone by, 2 batches are picked and the last 50 count for nothing. A period of 0
        // would divide by zero, so it yields no batch and is refused.
        const auto period = static_cast<std::int64_t>(static_cast<double>(species.regrowth) * plant.pace);
        const std::int64_t batches = period > 0 ? (request.now - std::exchange(plant.since, request.now)) / period : 0;
        require(batches > 0, "no fruit yet");
        return static_cast<int>(std::min<std::int64_t>(batches, kMostFruitBatches));
    }
    // The erased plant leaves the caller's reference dangling, here and for a crop that does not
    // regrow, so nothing may read the plant after pick.
    if (block.occupant == Occupant::Flower) {
        request.edit<Roster>().current().experience += species.cardExp;
        addBeauty(request, -species.beauty);
        map.flowers.erase(block.id);
    } else if (species.regrowth > 0) {
        // A regrowing crop stays on its field one stage short of ripe: one picked at stage 4
        // starts again at 3.
        plant = newPlant(request, plant.itemId, plant.cell, plant.stage - 1);
    } else {
        map.crops.erase(block.id);
    }
    return 1;
}

}  // namespace

void hoe(const Use& use) {
    require(isBare(use.block) && !use.block.barren, "no ground to till");
    // Only the cell aimed at must be tillable; other cells of the area that are not are passed
    // over without a refusal.
    for (const Cell cell : use.area(use.item.value(0), use.item.value(1))) {
        if (isBare(use.grid.at(cell)) && !use.grid.at(cell).barren) {
            use.map.farmland.insert(cell);
        }
    }
    report(use.request, Deed::Hoe);
}

void water(const Use& use) {
    Request& request = use.request;
    int& level = request.edit<Backpack>().at(use.slot)->water;
    if (use.block.ground == Ground::River) {
        level = use.item.value(0);
        return;
    }
    // The whole area is charged, whatever grows on it: a can that waters 3 by 1 uses 3 units even
    // for a single crop.
    const int needed = use.item.value(1) * use.item.value(2);
    require(use.block.occupant == Occupant::Farmland && level >= needed, "nothing to water, or too little water");
    level -= needed;
    for (const Cell cell : use.area(use.item.value(1), use.item.value(2))) {
        const Block& block = use.grid.at(cell);
        Plant* crop = block.occupant == Occupant::Farmland ? plantOn(use.map, block) : nullptr;
        // A crop already watered is skipped, or a second watering would restart its clock and cost
        // it the time gained.
        if (crop && !crop->watered && !isGrown(request, *crop)) {
            crop->watered = true;
            crop->since = request.now;
        }
    }
    spendStamina(request, 1);
    request.push(Command::PourWaterCallback,
                 fmt::format("{},{},{},{},{},{},{}", use.mapId, use.cell.col, use.cell.row, use.item.id,
                             static_cast<int>(use.facing), use.slot + 1, level));
    report(request, Deed::Water);
}

void sow(const Use& use) {
    Request& request = use.request;
    require(speciesOf(request, use.item.id).seasons.contains(seasonNow(request)), "out of season");
    const bool isSowing = placedAs(use.item.id) == Placed::Seed || placedAs(use.item.id) == Placed::Flower;
    Plant plant = newPlant(request, use.item.id, use.cell);
    if (!isSowing) {
        // The card in play shortens a tree's times for good: with 0.2 saved the pace is 0.8, and
        // pick turns a regrowth of 1000 into a period of 800.
        plant.pace = 1 - timeSaved(request, request.edit<Roster>().current(), false, use.item.type);
    }
    setOut(use, plant);
    request.push(Command::PlantCallback,
                 fmt::format("{},{},{},{},{}", use.mapId, use.cell.col, use.cell.row, use.slot + 1, use.item.id));
    report(request, Deed::Plant, use.item.id);
    if (isSowing) {
        report(request, Deed::SownInAll, 0, ++request.edit<World>().sowings);
    }
}

void replant(const Use& use) {
    const Placed kind = std::ranges::find(kDugUpTypes, Goods{use.item.type}, &std::pair<Goods, Placed>::first)->second;
    // The last three digits name the same plant in both number ranges: if the kind were 12, item
    // 34007 would be set out as plant 12007. The lookup has no fallback, so each item type sent
    // here needs its entry in kDugUpTypes.
    const Plant plant = newPlant(use.request, static_cast<int>(kind) * 1000 + use.item.id % 1000, use.cell, -1);
    Json record = describePlant(use.request, plant);
    // The id exists only once setOut has added the plant, so it is filled into the record
    // afterwards.
    record.set("id", setOut(use, plant)).set("mapPosition", codec::encode(use.cell));
    use.request.push(kind == Placed::Flower ? Command::FlowerCallback : Command::TreeCallback,
                     fmt::format("{},[{}]", use.mapId, record.dump()));
}

// The client has used the fertiliser up already, even if the plant ripened on the way.
void fertilise(const Use& use) {
    Plant* plant = plantOn(use.map, use.block);
    require(plant && use.block.occupant != Occupant::Tree, "nothing to fertilise");
    takeFromSlot(use.request, use.slot);
    *plant = newPlant(use.request, plant->itemId, plant->cell, -1);
}

void harvest(Request& request) {
    const Cell cell = readCell(request);
    const int mapId = currentMapId(request);
    const Block block = Grid(request, mapId).at(cell);
    MapState& map = growPlants(request, mapId);
    Plant* plant = plantOn(map, block);
    require(plant && !block.locked && isGrown(request, *plant), "nothing is ripe there");
    const Species& species = speciesOf(request, plant->itemId);
    const auto yields = species.yields.find(seasonNow(request));
    require(yields != species.yields.end(), "out of season");

    const int amount = pick(request, map, block, *plant);
    // Fruit is picked by hand, so the last tool is forgotten before its stamina is charged below;
    // crops and flowers cost what that tool noted.
    if (block.occupant == Occupant::Tree) {
        request.edit<LastTool>() = {};
    }
    spendStamina(request, request.read<LastTool>().stamina);
    Json items = Json::array();
    for (const int itemId : yields->second) {
        require(give(request, itemId, amount), "the backpack is full");
        items.push(Json::object({{"itemId", itemId}, {"amount", amount}, {"quality", 1}}));
    }
    request.reply(fmt::format("{},{},{}", cell.col, cell.row, items.dump()));
    // An item may stand more than once in the yields and is then given each time, but the set
    // reports it once: 5, 5, 7 makes three gifts and two reports.
    for (const int itemId : std::set(yields->second.begin(), yields->second.end())) {
        report(request, Deed::Harvest, itemId);
    }
}

}  // namespace server
