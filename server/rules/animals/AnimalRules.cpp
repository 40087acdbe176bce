/*
 * Runs the animals of a town: buying, housing, feeding, harvesting and hatching. All of it works
 * on the Barnyard section, where a beast either has a house or is without one and may follow the
 * player, while breeds and items come from the tables. Growth is settled lazily by digest, which a
 * rule calls before it relies on a beast's growth. Many rules change first and check afterwards,
 * which holds only because a refusal drops the whole transaction.
 */
#include <algorithm>

#include "server/core/Rules.h"
#include "server/rules/animals/Barnyard.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

/// By how much the client's own count may be ahead of this one, in milliseconds.
constexpr std::int64_t kClockSlack = 2000;
/// Only a hen house takes it.
constexpr int kPoultryFodder = 12010;

// The tables build Breeds once and keep it, so asking again for each beast costs little more than
// a lookup.
const Breeds& breedsOf(const Request& request) { return request.tables.get<Breeds>(); }

const ItemInfo& itemAt(Request& request, Site site) {
    return catalogueOf(request).item(findBuilding(request, site).itemId);
}

/// An animal house: whom it takes, and how many.
struct Shed {
    Site site;
    Breed::Category category;
    /// Its place among the houses of its kind in the item table, from 1.
    int level;

    // Level 1 holds 3 animals, level 2 holds 5, and level 3 or above holds 7.
    int capacity() const { return std::min(level, 3) * 2 + 1; }
};

Shed shedAt(Request& request, Site site) {
    const ItemInfo& item = itemAt(request, site);
    // Whatever is not a hen house is tried as a barn, and the next line refuses it when it is
    // neither.
    const int tag = item.hasTag(kHenHouseTag) ? kHenHouseTag : kBarnTag;
    require(item.hasTag(tag), "not an animal house");
    int level = 0;
    for (const auto& [id, other] : catalogueOf(request).items) {
        // Counts the houses of the same tag whose id is not above this one's, itself included: the
        // second lowest id gives level 2. A new house in the item table with a lower id therefore
        // raises the level of those after it.
        level += id <= item.id && other.hasTag(tag);
    }
    return {site, tag == kHenHouseTag ? Breed::Category::Poultry : Breed::Category::Livestock, level};
}

int siloCapacity(Request& request, Site site) {
    require(itemAt(request, site).hasTag(kSiloTag), "not a silo");
    return itemAt(request, site).value(1);
}

Json describeStore(Request& request, Site site, const std::set<int>& kinds, int capacity) {
    Json amounts = Json::object();
    Json capacities = Json::object();
    for (const auto& [fodderId, amount] : request.edit<Barnyard>().fodderIn(site)) {
        amounts.set(std::to_string(fodderId), amount);
    }
    // Every kind that may be stored gets its limit, even when none of it is there and amounts
    // leaves it out.
    for (const int fodderId : kinds) {
        capacities.set(std::to_string(fodderId), capacity);
    }
    return Json::object(
        {{"id", site.buildingId}, {"mapIndex", site.mapId}, {"fodder", amounts}, {"maxFodderSize", capacities}});
}

// The animals

void getAnimalList(Request& request) {
    Json list = Json::array();
    for (Beast& beast : request.edit<Barnyard>().beasts) {
        // Beasts without a house are left to getFollowList.
        if (!beast.house) {
            continue;
        }
        // Must come before the fields are read, so that growth and the time it was counted to
        // belong together.
        beast.digest(request);
        const Breed& breed = breedsOf(request).of(beast.breed);
        list.push(Json::object({{"id", beast.id},
                                {"animalType", beast.breed},
                                {"hp", breed.hp},
                                {"growthTime", beast.growth},
                                {"lastUpdateTime", beast.countedUntil},
                                {"lastEatTime", beast.mealTime},
                                {"currentFeedId", beast.fodderId != 0 ? Json(beast.fodderId) : Json()},
                                {"product", Json::object({{"id", breed.product.id}})},
                                {"approve", beast.favour}}));
    }
    request.reply(list);
}

/// The list names breeds only, and the client numbers the followers anew as it makes them.
void getFollowList(Request& request) {
    // Numbers the followers afresh. The first pass clears the ids of all beasts without a house,
    // so that their old numbers do not count as taken; the second hands out new ones in list
    // order, which is the order the client sees. Beasts beyond kMostFollowers stay in the yard
    // with id 0 and do not follow.
    Barnyard& yard = request.edit<Barnyard>();
    for (Beast& beast : yard.beasts) {
        beast.id = beast.house ? beast.id : 0;
    }
    Json list = Json::array();
    for (Beast& beast : yard.beasts) {
        beast.follows = !beast.house && list.size() < Barnyard::kMostFollowers;
        if (beast.follows) {
            beast.id = yard.lowestFreeId();
            list.push(beast.breed);
        }
    }
    request.reply(list);
}

void buyAnimal(Request& request) {
    const int breedId = request.arguments.integer();
    require(townLevel(request) >= breedsOf(request).of(breedId).level, "the town is below the animal's level");
    // Each animal is paid for and added in turn. A refusal at the third also takes back the first
    // two.
    for (int left = request.arguments.integer(1, Barnyard::kMostFollowers); left > 0; --left) {
        payCopper(request, breedsOf(request).of(breedId).price);
        request.edit<Barnyard>().addFollower(request, breedId);
    }
}

void placeAnimal(Request& request) {
    const Shed shed = shedAt(request, readMapThenBuilding(request));
    std::vector<Beast>& beasts = request.edit<Barnyard>().beasts;
    // Places left, which the loop below counts down: a level 2 hen house with 4 animals has 5 - 4
    // = 1, so one follower moves in and the rest stay in line.
    auto room = shed.capacity() -
                std::count_if(beasts.begin(), beasts.end(), [&](const Beast& each) { return each.house == shed.site; });
    // Gathered apart because beasts cannot be appended to while erase_if is walking it.
    std::vector<Beast> newcomers;
    std::erase_if(beasts, [&](const Beast& beast) {
        if (room <= 0 || !beast.follows || breedsOf(request).of(beast.breed).category != shed.category) {
            return false;
        }
        // The client leads animals as newborns, whatever they were before.
        newcomers.push_back({.id = beast.id, .breed = beast.breed, .house = shed.site, .countedUntil = request.now});
        --room;
        return true;
    });
    require(!newcomers.empty(), "no animal can move in");
    beasts.insert(beasts.end(), newcomers.begin(), newcomers.end());
}

void harvestAnimal(Request& request) {
    Barnyard& yard = request.edit<Barnyard>();
    Beast& beast = yard.beast(request.arguments.integer());
    const Breed& breed = breedsOf(request).of(beast.breed);
    const Breed::Product& product = breed.product;
    beast.digest(request);
    const std::int64_t produced = beast.growth - breed.grownAfter;
    // The slack lets a client whose count runs slightly ahead harvest on its own time. The test
    // for a positive cycle also guards the division below.
    require(product.cycle > 0 && produced + kClockSlack >= product.cycle, "the animal has nothing to give");
    // Growth falls back to just grown up, so a part of a cycle left over is lost. It is written
    // before addFollower, which may move the beasts in memory and leave this reference dangling.
    beast.growth = breed.grownAfter;
    if (product.isAnimal) {
        // Here yields is a breed, not an item, and one animal comes however many cycles have
        // passed.
        return yard.addFollower(request, product.yields);
    }
    // With a cycle of 60000, growth of 150000 past adulthood gives 2. At 58500 the division gives
    // 0, but the slack has let it through, so it counts as 1.
    const int amount = static_cast<int>(std::max<std::int64_t>(produced / product.cycle, 1));
    require(give(request, product.yields, amount), "the backpack is full");
}

/// A grown animal is knocked out: it leaves its house or the line for good, and its drops go into the backpack.
void knockAnimal(Request& request) {
    Barnyard& yard = request.edit<Barnyard>();
    Beast& beast = yard.beast(request.arguments.integer());
    const Breed& breed = breedsOf(request).of(beast.breed);
    beast.digest(request);
    require(beast.growth + kClockSlack >= breed.grownAfter, "the animal has not grown up");
    // Copied because beast refers into the vector that the next line shrinks.
    const int id = beast.id;
    std::erase_if(yard.beasts, [id](const Beast& each) { return each.id == id; });
    grant(request, {.items = breed.drops});
    request.reply(std::to_string(id));
}

void petAnimal(Request& request) {
    ++request.edit<Barnyard>().beast(request.arguments.integer()).favour;
    request.reply("OK");
}

// Fodder

void getTrough(Request& request) {
    const Shed shed = shedAt(request, readBuildingThenMap(request));
    Json ids = Json::array();
    for (const Beast& beast : request.read<Barnyard>().beasts) {
        if (beast.house == shed.site) {
            ids.push(beast.id);
        }
    }
    request.reply(describeStore(request, shed.site, breedsOf(request).fodderOf(shed.category), Barnyard::kTroughSize)
                      .set("animalList", ids));
}

void getFeedBin(Request& request) {
    const Site site = readBuildingThenMap(request);
    request.reply(describeStore(request, site, breedsOf(request).fodderOf(), siloCapacity(request, site)));
}

/// Moves the fodder that the rest of the request names from the backpack into a trough or silo.
int addFodder(Request& request, Site site, int capacity) {
    const int slot = readSlot(request);
    const int amount = request.arguments.integer(1, 99);
    const int fodderId = itemInSlot(request, slot).id;
    // The id was taken before the slot is emptied, and anything that no breed eats is refused
    // here.
    require(breedsOf(request).fodderOf().contains(fodderId), "no animal eats that");
    takeFromSlot(request, slot, amount);
    // Adds first and compares the new total: with room for 100, 95 and 10 more make 105, and the
    // refusal gives the 10 back to the backpack.
    require((request.edit<Barnyard>().fodderIn(site)[fodderId] += amount) <= capacity, "no room for the fodder");
    return fodderId;
}

void addFeed(Request& request) {
    const Shed shed = shedAt(request, readBuildingThenMap(request));
    const int fodderId = addFodder(request, shed.site, Barnyard::kTroughSize);
    // Checked once the fodder is already in the trough; the refusal undoes that.
    require(shed.category == Breed::Category::Poultry || fodderId != kPoultryFodder, "livestock does not eat that");
}

void addFeedBin(Request& request) {
    const Site site = readBuildingThenMap(request);
    addFodder(request, site, siloCapacity(request, site));
}

std::vector<Site> silosNearestTo(Request& request, Site house) {
    std::vector<Site> silos = buildingsTagged(request, kSiloTag);
    std::erase_if(silos, [&](Site silo) { return silo.mapId != house.mapId; });
    const Cell from = findBuilding(request, house).cell;
    const auto distance = [&](Site silo) {
        const Cell to = findBuilding(request, silo).cell;
        // The squared distance orders the silos just as well as the true one: 3 columns and 4 rows
        // away gives 25.
        return (to.col - from.col) * (to.col - from.col) + (to.row - from.row) * (to.row - from.row);
    };
    // Stable, so silos at equal distance keep the order of buildingsTagged and the outcome is
    // repeatable.
    std::stable_sort(silos.begin(), silos.end(), [&](Site a, Site b) { return distance(a) < distance(b); });
    return silos;
}

/// The client's trough has refilled itself or fed an animal. The same step here reaches the same amounts.
void updateTrough(Request& request) {
    const Shed shed = shedAt(request, readBuildingThenMap(request));
    Barnyard& yard = request.edit<Barnyard>();
    // A working copy: refilling and feeding both change it, and it counts only once the last line
    // puts it back.
    std::map<int, int> trough = yard.fodderIn(shed.site);
    for (const int fodderId : breedsOf(request).fodderOf(shed.category)) {
        // The nearest silo is emptied first, and farther ones fill only what is still missing.
        // With 10 missing and silos of 6 and 20, 6 come from the first and 4 from the second.
        for (const Site silo : silosNearestTo(request, shed.site)) {
            std::map<int, int>& stock = yard.fodderIn(silo);
            // Looked up first, since the subscript would otherwise create an entry of 0 in the
            // silo.
            if (stock.contains(fodderId)) {
                const int moved = std::min(stock[fodderId], Barnyard::kTroughSize - trough[fodderId]);
                stock[fodderId] -= moved;
                trough[fodderId] += moved;
            }
        }
    }
    for (Beast& beast : yard.beasts) {
        // An animal due within the next two seconds eats already: hungry at 10500 with the clock
        // at 9000 is within 11000.
        if (beast.house != shed.site || beast.hungryAt(request) > request.now + kClockSlack) {
            continue;
        }
        // Runs before the new meal is written, so that it still sees the previous one.
        beast.digest(request);
        // The breed's own order of fodder decides: one unit of the first kind in stock is eaten.
        // When there is none, the animal keeps its old meal and may eat at a later update.
        for (const int fodderId : breedsOf(request).of(beast.breed).fodder) {
            if (trough[fodderId] > 0) {
                --trough[fodderId];
                beast.fodderId = fodderId;
                beast.mealTime = request.now;
                break;
            }
        }
    }
    yard.fodderIn(shed.site) = std::move(trough);
}

// Eggs

void hatch(Request& request) {
    // The slot comes before the house in the request, so these two reads must keep their order.
    const int slot = readSlot(request);
    const Shed shed = shedAt(request, readBuildingThenMap(request));
    const ItemInfo& egg = itemInSlot(request, slot);
    Barnyard& yard = request.edit<Barnyard>();
    require(egg.hasTag(kEggTag) && shed.category == Breed::Category::Poultry, "that does not hatch there");
    // A hen house hatches as many eggs at once as its level, apart from its room for animals.
    require(std::count_if(yard.eggs.begin(), yard.eggs.end(),
                          [&](const auto& entry) { return entry.second.house == shed.site; }) < shed.level,
            "the incubator is full");
    takeFromSlot(request, slot);
    // The counter only goes up, so an id is not given out again after its egg has hatched. The egg
    // item's value 0 is the breed and value 2 the hatching time.
    yard.eggs[++yard.lastEggId] = {egg.value(0), shed.site, request.now, egg.value(2)};
    request.reply(Json::object({{"id", yard.lastEggId}}));
}

void finishHatch(Request& request) {
    Barnyard& yard = request.edit<Barnyard>();
    // Takes the egg out of the map, so it hatches once; an unknown id gives an empty handle, which
    // is refused. An egg that is not ready returns with the rollback. Started at 1000 with 60000
    // to go, it is accepted from 59000.
    const auto egg = yard.eggs.extract(request.arguments.integer());
    require(egg && request.now + kClockSlack >= egg.mapped().start + egg.mapped().duration, "no such egg is ready");
    yard.addFollower(request, egg.mapped().breed);
}

void getHatchTaskList(Request& request) {
    Json list = Json::array();
    for (const auto& [id, egg] : request.read<Barnyard>().eggs) {
        list.push(Json::object({{"id", id},
                                {"animalType", egg.breed},
                                {"mapIndex", egg.house.mapId},
                                {"troughId", egg.house.buildingId},
                                {"startTime", egg.start},
                                {"spendTime", egg.duration}}));
    }
    request.reply(list);
}

}  // namespace

// Rules added with answered send "ERROR" on a refusal; the others stay silent then, even those
// that reply on success, such as GetTrough.
void addAnimalRules(Rules& rules) {
    rules.answered(Command::GetAnimalList, getAnimalList);
    rules.answered(Command::GetFollowList, getFollowList);
    rules.on(Command::BuyAnimal, buyAnimal);
    rules.on(Command::PlaceAnimal, placeAnimal);
    rules.on(Command::HarvestAnimal, harvestAnimal);
    rules.answered(Command::PettingAnimals, petAnimal);
    rules.on(Command::KnockAnimal, knockAnimal);
    rules.on(Command::GetTrough, getTrough);
    rules.on(Command::GetFeedBin, getFeedBin);
    rules.on(Command::AddFeed, addFeed);
    rules.on(Command::AddFeedBin, addFeedBin);
    rules.on(Command::UpdateTrough, updateTrough);
    rules.answered(Command::Hatch, hatch);
    rules.on(Command::FinishHatch, finishHatch);
    rules.answered(Command::GetHatchTaskList, getHatchTaskList);
}

}  // namespace server
