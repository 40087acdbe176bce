// Pets: buying one, its house and trough, feeding, stroking and naming it.

#include <algorithm>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

/// What one unit of food gives a pet.
constexpr int kSatietyPerMeal = 20;
/// In characters; the client shows a name on one short line.
constexpr std::size_t kMostNameLength = 8;
// The upper bound that readFood sets on the amount in one request.
constexpr int kMostUnits = 99;

const PetKinds& kindsOf(const Request& request) { return request.tables.get<PetKinds>(); }

// Counts the hours that have passed before it hands out the kennel. Some handlers drop the result
// and fetch the kennel again through edit; they call this for the counting alone.
Kennel& kennelNow(Request& request) {
    Kennel& kennel = request.edit<Kennel>();
    kennel.passTime(request);
    return kennel;
}

/// A pet house: its type, that of the pets it takes, and its trough's size and its yard from the item's values.
struct PetHouse {
    Site site;
    // Borrowed from the catalogue, not owned.
    const ItemInfo* item;
    int type;

    // These three read the item's values by position, so their order in the item's data matters.
    int beauty() const { return item->value(0); }
    int capacity() const { return item->value(1); }
    int range() const { return item->value(2); }
};

// Turns the item's tag into the same numbers as PetKind::type, so that placePet can compare the
// two directly. An item with neither tag is refused.
PetHouse houseAt(Request& request, Site site) {
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, site).itemId);
    const int type = item.hasTag(kCatHouseTag) ? 1 : item.hasTag(kDogHouseTag) ? 2 : 0;
    require(type != 0, "not a pet house");
    return {site, &item, type};
}

// The reference points into the kennel's vector of pets and holds until a pet is added or removed.
Pet& petIn(Request& request, const PetHouse& house) {
    Pet* pet = request.edit<Kennel>().livingIn(house.site);
    require(pet != nullptr, "the house is empty");
    return *pet;
}

// Counts the bytes that do not continue a UTF-8 character, those whose top two bits are not 10. A
// name of eight characters with three bytes each has 24 bytes and still counts as 8.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char byte) { return (byte & 0xc0) != 0x80; }));
}

// Here "id" is the player's own pet and "petId" its kind, whereas describeHouse calls the same two
// "petId" and "petDataId". A kind that has left the table is described with zeros instead of
// refusing the whole list.
Json describePet(Request& request, const Pet& pet) {
    const PetKind* kind = kindsOf(request).find(pet.kind);
    return Json::object({{"id", pet.id},
                         {"petId", pet.kind},
                         {"petType", kind ? kind->type : 0},
                         {"name", pet.name},
                         {"satiety", pet.satiety},
                         {"favorAbility", pet.favour},
                         {"hourMinusSatiety", kind ? kind->satietyPerHour : 0},
                         {"mapIndex", pet.house ? pet.house->mapId : 0},
                         {"petHouseId", pet.house ? pet.house->buildingId : 0}});
}

// Does not count the hours, so the caller must have done that. It edits the kennel because
// troughOf may add an empty trough.
Json describeHouse(Request& request, const PetHouse& house) {
    Kennel& kennel = request.edit<Kennel>();
    const Pet* pet = kennel.livingIn(house.site);
    return Json::object({{"id", house.site.buildingId},
                         {"fodder", kennel.troughOf(house.site)},
                         {"petHouseType", house.type},
                         {"petId", pet ? pet->id : 0},
                         {"petDataId", pet ? pet->kind : 0},
                         {"maxFodder", house.capacity()},
                         {"guardianRange", house.range()},
                         {"beauty", house.beauty()}});
}

/// The house, how long its trough keeps its pet fed, and the pet with what it eats.
Json describeHouseData(Request& request, const PetHouse& house) {
    Kennel& kennel = request.edit<Kennel>();
    const std::int64_t units = kennel.troughOf(house.site);
    Json data = Json::object({{"petHouse", describeHouse(request, house)}});
    // With 3 units and a pet counted until 20 minutes ago, the time below is 3 * 3,600,000 -
    // 1,200,000 = 9,600,000 ms, or 2 hours 40 minutes. An empty house has nobody eating, so its
    // units count in full.
    const Pet* pet = kennel.livingIn(house.site);
    // The hour that has begun is counted against its unit already.
    data.set("keepSatietyTime", units == 0 ? 0 : units * Pet::kHour - (pet ? request.now - pet->countedUntil : 0));
    if (pet) {
        const PetKind* kind = kindsOf(request).find(pet->kind);
        data.set(
            "pet",
            describePet(request, *pet).set("supportFoodList", Json::arrayOf(kind ? kind->food : std::vector<int>{})));
    }
    return data;
}

// Sends the house as it stands at the call, so it comes after the last change to the pet or
// trough.
void tellHouse(Request& request, const PetHouse& house) {
    request.push(Command::RefreshPetPetHouseCallback, describeHouseData(request, house));
}

// The lists

void getPetList(Request& request) {
    Json list = Json::array();
    for (const Pet& pet : kennelNow(request).pets) {
        list.push(describePet(request, pet));
    }
    request.reply(list);
}

void getFollowList(Request& request) {
    Json list = Json::array();
    for (const Pet& pet : kennelNow(request).pets) {
        if (!pet.house) {
            list.push(describePet(request, pet));
        }
    }
    request.reply(list);
}

void getHouseList(Request& request) {
    const int mapId = request.arguments.integer();
    // describeHouse reads the troughs as they are, so the hours are counted once here, before the
    // loop.
    kennelNow(request);
    Json list = Json::array();
    for (const int tag : {kCatHouseTag, kDogHouseTag}) {
        for (const Site site : buildingsTagged(request, tag)) {
            if (site.mapId == mapId) {
                list.push(describeHouse(request, houseAt(request, site)));
            }
        }
    }
    // The reply is not plain JSON: the map's id and a comma stand before the array, as in
    // "5,[...]".
    request.reply(std::to_string(mapId) + ',' + list.dump());
}

void getHouseData(Request& request) {
    const PetHouse house = houseAt(request, readBuildingThenMap(request));
    kennelNow(request);
    request.reply(describeHouseData(request, house));
}

// Buying and housing

void buyPet(Request& request) {
    const PetKind& kind = kindsOf(request).of(request.arguments.integer());
    Kennel& kennel = kennelNow(request);
    // A new pet starts as a follower, so the last one must have been housed first. Kennel::forget
    // can still leave several followers at once.
    require(std::ranges::none_of(kennel.pets, [](const Pet& pet) { return !pet.house; }), "a pet follows already");
    require(townLevel(request) >= kind.level, "the town's level is too low");
    // Paid only after the checks above, so a purchase they refuse costs nothing.
    payCopper(request, kind.price);
    // Without countedUntil the pet would start at time 0, and the next passTime would count every
    // hour since then and leave it starving. Satiety starts full by default.
    kennel.pets.push_back(
        {.id = kennel.lowestFreeId(), .kind = kind.id, .name = kind.name, .countedUntil = request.now});
    request.reply(kind.price);
}

void placePet(Request& request) {
    // This command names the map before the building; the others here that name a house do it the
    // other way round.
    const PetHouse house = houseAt(request, readMapThenBuilding(request));
    Kennel& kennel = kennelNow(request);
    require(kennel.livingIn(house.site) == nullptr, "the house has a pet");
    // Pets stand in the order of purchase, so the follower owned longest moves in.
    const auto follower = std::ranges::find_if(kennel.pets, [](const Pet& pet) { return !pet.house; });
    require(follower != kennel.pets.end(), "no pet follows");
    require(kindsOf(request).of(follower->kind).type == house.type, "the pet does not live in that kind of house");
    // kennelNow has already counted the hours spent following, so they do not draw on this house's
    // trough.
    follower->house = house.site;
    request.reply("OK");
    tellHouse(request, house);
}

// Food, strokes and names

/// The slot and amount of food that the rest of the request names, for the house's pet.
std::pair<int, int> readFood(Request& request, const PetHouse& house) {
    // Arguments are read in sequence: the house must have been read before this call, then come
    // the slot and the amount.
    const int slot = readSlot(request);
    const int amount = request.arguments.integer(1, kMostUnits);
    // petIn refuses an empty house, so a trough can be filled only while a pet lives there to say
    // what it eats.
    const std::vector<int>& food = kindsOf(request).of(petIn(request, house).kind).food;
    require(std::ranges::find(food, itemInSlot(request, slot).id) != food.end(), "the pet does not eat that");
    return {slot, amount};
}

void fillTrough(Request& request) {
    const PetHouse house = houseAt(request, readBuildingThenMap(request));
    kennelNow(request);
    const auto [slot, amount] = readFood(request, house);
    int& trough = request.edit<Kennel>().troughOf(house.site);
    // All or nothing: with 15 units in a trough for 20, five more fit and six are refused. The
    // check comes before takeFromSlot so that no food is taken for a refused filling.
    require(trough + amount <= house.capacity(), "the trough has no room for that");
    takeFromSlot(request, slot, amount);
    trough += amount;
    // "itemId" carries the slot counted from one, not the id of an item: slot 0 is answered as 1.
    request.reply(Json::object({{"itemId", slot + 1}, {"amount", amount}}));
    tellHouse(request, house);
}

void feedPet(Request& request) {
    const PetHouse house = houseAt(request, readBuildingThenMap(request));
    kennelNow(request);
    const auto [slot, amount] = readFood(request, house);
    Pet& pet = petIn(request, house);
    // Only a pet that is already full is refused. One at 90 may be given 3 units: all 3 are taken
    // and 90 + 60 stops at 100.
    require(pet.satiety < Pet::kMost, "the pet is full");
    takeFromSlot(request, slot, amount);
    pet.satiety = std::min(pet.satiety + amount * kSatietyPerMeal, Pet::kMost);
    request.reply(Json::object({{"itemId", slot + 1}, {"amount", amount}}));
    tellHouse(request, house);
}

void strokePet(Request& request) {
    const PetHouse house = houseAt(request, readBuildingThenMap(request));
    kennelNow(request);
    Pet& pet = petIn(request, house);
    // A stroke adds the amount of the pet's kind and stops at 100; a kind that has left the table
    // refuses the request.
    pet.favour = std::min(pet.favour + kindsOf(request).of(pet.kind).favourPerStroke, Pet::kMost);
    request.reply("OK");
}

void renamePet(Request& request) {
    // The one handler here that does not count the hours first, as neither the name nor the type
    // in the reply depends on them.
    Pet& pet = request.edit<Kennel>().pet(request.arguments.integer());
    const std::string_view name = request.arguments.text();
    require(!name.empty() && characters(name) <= kMostNameLength, "no such name");
    // The text is only a view, so the assignment copies it into the pet.
    pet.name = name;
    request.reply(kindsOf(request).of(pet.kind).type);
}

}  // namespace

// The handlers are local to this source, so a new one is reachable only once it is entered here.
void addPetRules(Rules& rules) {
    rules.answered(Command::GetPetList, getPetList);
    rules.answered(Command::GetPetFollowList, getFollowList);
    rules.answered(Command::GetPetHouseList, getHouseList);
    rules.answered(Command::GetPetHouseData, getHouseData);
    rules.answered(Command::BuyPet, buyPet);
    rules.answered(Command::PlacePet, placePet);
    rules.answered(Command::AddFodderPetHouse, fillTrough);
    rules.answered(Command::PetEatItem, feedPet);
    rules.answered(Command::CaressPet, strokePet);
    rules.answered(Command::UpdatePetName, renamePet);
}

}  // namespace server
