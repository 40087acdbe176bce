/*
 * Turns the item tables into `Species` and works out from them how far a plant has come by the
 * time of a request. A `Plant` holds its stage and the time `since` which that stage counts, and
 * `grown` takes it through the stages that have ended meanwhile. `growPlants` writes the result
 * back into the map, while a direct call to `grown` changes only the copy that it returns. Crops
 * also need water for each stage, from a water wheel in reach or from rain.
 */
#include "server/rules/world/Plants.h"

#include "server/rules/belongings/Belongings.h"
#include "server/rules/weather/Climate.h"

namespace server {
namespace {

constexpr int kWaterWheelTag = 29;

bool isTree(int itemId) { return placedAs(itemId) == Placed::FruitTree || placedAs(itemId) == Placed::Tree; }

void readTreeSize(Species& species, const Json& sizes, int size) {
    for (const Json& row : sizes.items()) {
        if (row["size"].asInt() == size) {
            species.hardness = row["def"].asInt();
            species.hp = Arguments(row["hpList"].asString(), '/').integers();
            species.stumpHp = Arguments(row["stumpHpList"].asString(), '/').integers();
        }
    }
}

/// A tree's values begin with its size and its wood, and those of one that bears nothing leave out the yields.
Species readSpecies(const ItemInfo& item, const Json& treeSizes) {
    Species species;
    std::size_t next = 0;
    // Each call takes the next field, so the calls below must keep the order of the item's values;
    // a field that is not wanted still has to be stepped over.
    const auto value = [&] { return Arguments(item.values.at(next++)); };
    if (isTree(item.id)) {
        readTreeSize(species, treeSizes, value().integer());
        species.wood = value().integer();
    }
    for (const int season : value().integers()) {
        species.seasons.insert(season);
    }
    for (Arguments pairs = placedAs(item.id) == Placed::Tree ? Arguments("") : value(); !pairs.atEnd();) {
        Arguments pair(pairs.field(), ':');
        const int season = pair.integer();
        species.yields[season].push_back(pair.integer());
    }
    value();  // The time to ripeness, which the thresholds give too.
    species.regrowth = value().integer();
    species.cardExp = value().integer();
    next += 2;  // A flag that nothing reads, and the number of stages.
    std::ranges::copy(value().integers(), std::back_inserter(species.thresholds));
    if (placedAs(item.id) == Placed::Seed && species.regrowth > 0) {
        // The argument is worked out before the push, while `lastStage` still means the table's
        // last. Thresholds 100 and 300 with a regrowth of 50 become 100, 300 and 350.
        species.thresholds.push_back(species.growthAt(species.lastStage()) + species.regrowth);
    }
    if (placedAs(item.id) == Placed::Flower) {
        species.beauty = value().integer();
        for (const int ground : value().integers()) {
            species.grounds.insert(static_cast<Ground>(ground));
        }
    }
    return species;
}

struct Flora {
    explicit Flora(const Tables& tables) {
        for (const auto& [id, item] : tables.get<Catalogue>().items) {
            if (isTree(id) || placedAs(id) == Placed::Seed || placedAs(id) == Placed::Flower) {
                species[id] = readSpecies(item, tables.table("treeTypeList"));
            }
        }
    }

    std::map<int, Species> species;
};

bool isUnderWaterWheel(Request& request, int mapId, Cell cell) {
    return std::ranges::any_of(readMap(request, mapId).buildings, [&](const auto& entry) {
        const Building& building = entry.second;
        const ItemInfo& item = catalogueOf(request).item(building.itemId);
        if (!item.hasTag(kWaterWheelTag)) {
            return false;
        }
        const Footprint& footprint = request.tables.get<Atlas>().footprint(item.id);
        const int range = item.value(1);
        // The footprint runs to the right and towards lower rows from the building's cell, and the
        // range widens it on all sides. A width of 2 and a range of 3 reach from 3 columns left of
        // that cell to 4 right of it.
        const int right = cell.col - building.cell.col;
        const int up = building.cell.row - cell.row;
        return right >= -range && right < footprint.width + range && up >= -range && up < footprint.height + range;
    });
}

/// Moves a dry crop's time on to the first rain, or else to now.
void waitForRain(Request& request, Plant& crop) {
    const Climate& climate = request.read<Climate>();
    // The weather is taken as constant between two changes, so each pass can jump to the next one.
    // Dry time thus adds no growth, and a crop that finds no rain stops at now, where the next
    // call resumes.
    while (crop.since < request.now && !climate.rainsAt(crop.since)) {
        crop.since = std::min(climate.nextChange(crop.since), request.now);
    }
    crop.watered = climate.rainsAt(crop.since);
}

}  // namespace

const Species& speciesOf(const Request& request, int itemId) {
    const auto& all = request.tables.get<Flora>().species;
    const auto found = all.find(itemId);
    require(found != all.end(), "no such plant");
    return found->second;
}

Plant newPlant(const Request& request, int itemId, Cell cell, int stage) {
    const Species& species = speciesOf(request, itemId);
    // A stage past the last is cut down to it. For a tree, `hp` needs one entry more than
    // `lastStage`, since stage 0 has its own.
    stage = stage < 0 ? species.lastStage() : std::min(stage, species.lastStage());
    return {.itemId = itemId,
            .cell = cell,
            .stage = stage,
            .since = request.now,
            .hp = isTree(itemId) ? species.hp.at(stage) : 0};
}

Json describePlant(const Request& request, const Plant& plant) {
    const Species& species = speciesOf(request, plant.itemId);
    Json record = Json::object({{isTree(plant.itemId) ? "treeId" : "cropId", plant.itemId},
                                {"currentStageIndex", plant.stage},
                                {"growTime", species.growthAt(plant.stage)},
                                {"lastUpdateTime", plant.since}});
    if (isTree(plant.itemId)) {
        record.set("hp", plant.hp).set("size", Json::object({{"def", species.hardnessAt(plant.stage)}}));
    }
    return record;
}

Plant grown(Request& request, int mapId, Plant plant) {
    const Species& species = speciesOf(request, plant.itemId);
    const bool needsWater = placedAs(plant.itemId) == Placed::Seed;
    while (plant.stage < species.lastStage()) {
        // The wheels that stand now count for the whole time since the stage began, so a wheel
        // built or removed before the crops are brought up to date would change their past as
        // well.
        if (needsWater && !plant.watered) {
            plant.watered = isUnderWaterWheel(request, mapId, plant.cell);
        }
        if (needsWater && !plant.watered) {
            waitForRain(request, plant);
        }
        const std::int64_t span = species.growthAt(plant.stage + 1) - species.growthAt(plant.stage);
        const std::int64_t end = plant.since + static_cast<std::int64_t>(static_cast<double>(span) * plant.pace);
        if ((needsWater && !plant.watered) || request.now < end) {
            return plant;
        }
        ++plant.stage;
        // The next stage counts from the end of this one, not from now, so time left over carries
        // on. With thresholds 100 and 300, a pace of 1 and `since` 0, a flower seen at 350 ends
        // stage 0 at 100 and stage 1 at 300.
        plant.since = end;
        plant.watered = false;
        plant.hp = isTree(plant.itemId) ? species.hp.at(plant.stage) : 0;
    }
    // Fruit does not gather out of season.
    const bool bearsFruit = placedAs(plant.itemId) == Placed::FruitTree;
    if (bearsFruit && !species.yields.contains(request.read<Climate>().seasonAt(request.now))) {
        plant.since = request.now;
    }
    return plant;
}

MapState& growPlants(Request& request, int mapId) {
    MapState& map = editMap(request, mapId);
    for (ById<Plant>* plants : {&map.crops, &map.flowers, &map.trees}) {
        for (auto& [id, plant] : *plants) {
            plant = grown(request, mapId, plant);
        }
    }
    return map;
}

}  // namespace server
