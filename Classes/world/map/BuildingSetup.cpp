/*
 * Picks the class of a new building from tag lists of item ids, and later links the placed
 * building to the models and server requests that its tags call for. The two steps are separate
 * because the second needs an object that already has its own id, its item id and a map. Creation
 * stops at the first matching list, while the announcement tests its lists one after another, so a
 * building with several tags sets off several actions.
 */
#include "world/map/BuildingSetup.h"

#include "foundation/Tables.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/shops/ShopSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/LivestockHouse.h"
#include "world/objects/animals/PoultryHouse.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/Bushdecor.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/GatheringPlace.h"
#include "world/objects/buildings/Hotel.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

// Ignores the position, and takes it just to fit the same function pointer as the levelled houses.
template <class T>
Ref<Building> plain(int /*position*/) {
    return T::create();
}

/// An animal house's level is its place in its list.
template <class T>
Ref<Building> levelled(int position) {
    const Ref<T> house = T::create();
    house->setLevel(position + 1);
    return house;
}

// Points at the list instead of copying it, so a lookup sees what the list holds at that moment.
struct BuildingClass {
    const std::vector<int>* items;
    Ref<Building> (*create)(int position);
};

/// The first list that holds the item decides.
const BuildingClass kBuildingClasses[] = {
    {&gatheringPlaceList, plain<GatheringPlace>},
    {&bedList, plain<Bed>},
    {&tableList, plain<PlaceableTable>},
    {&signList, plain<Sign>},
    {&museumList, plain<Museum>},
    {&clothesStandList, plain<ClothesStand>},
    {&hotelList, plain<Hotel>},
    {&houseBuildingList, plain<House>},
    {&granaryBuildingList, plain<Granary>},
    {&livestockHouseList, levelled<LivestockHouse>},
    {&poultryHouseList, levelled<PoultryHouse>},
};

// There is one home at a time: announcing another overwrites the ids and moves the main
// characters' cards to it. Characters without a card yet are passed over.
void makeHome(Building& home, int mapId) {
    GameHooks::instance->homeBuildingId = home.getId();
    GameHooks::instance->homeBuildingMapId = mapId;
    for (const int cardId : mainChrList) {
        if (CharacterCard* card = CharacterSystem::instance->getById(cardId)) {
            card->setHouse(&home);
        }
    }
}

}  // namespace

// The position within the matching list goes to the creator. A livestock house that stands third
// in its list has position 2 and so becomes level 3, which makes the order of that list
// significant. An item in none of the lists becomes bush decoration or a plain building, so the
// result is an object even for an unlisted id.
Ref<Building> createBuildingFor(int itemId) {
    for (const auto& [items, create] : kBuildingClasses) {
        if (const auto found = std::ranges::find(*items, itemId); found != items->end()) {
            return create(static_cast<int>(found - items->begin()));
        }
    }
    return itemTypeOf(itemId) == ItemType::PlantDecoration ? plain<Bushdecor>(0) : plain<Building>(0);
}

// Call it once the building has its id and `buildingId`: the first goes into the requests, the
// second decides which of them are sent.
void announceBuilding(Building& building, int mapId) {
    RequestHooks& server = *RequestHooks::instance;
    const int id = building.getId();
    const Item* item = ItemProvider::instance->getTemplate(building.buildingId);
    // An item without a template counts as value 0, which then serves as the market's value or the
    // banquet's cost.
    const int value = item ? item->value(1) : 0;
    const auto isIn = [&building](const std::vector<int>& list) { return contains(list, building.buildingId); };

    if (isIn(homeBuildingList)) {
        makeHome(building, mapId);
    }
    if (isIn(hotelList)) {
        server.getLimitRoom(id, mapId);
    }
    if (isIn(nightMarketList)) {
        // One stall is remembered, so the night market announced last is the one in force.
        ShopSystem::instance->nightMarketStall.mapId = mapId;
        ShopSystem::instance->nightMarketStall.buildingId = id;
        server.getNightMarketGoodsList(id, mapId);
    }
    if (isIn(mutualMarketList)) {
        ShopSystem::instance->setMutualMarketBuildingId(id, mapId, value);
        server.getMutualMarketGoodsList(id, mapId);
    }
    if (isIn(dockList)) {
        VisitSystem::instance->setCurrentBuilding(&building);
        server.getLastVisitingTime();
    }
    if (isIn(billboardList)) {
        server.getBulletinBoardItemList(id, mapId);
        GameHooks::instance->banquetBuildingId = id;
        GameHooks::instance->banquetMapId = mapId;
        GameHooks::instance->banquetCost = value;
    }
    if (isIn(animalHouseTypes)) {
        server.getTrough(id, mapId);
    }
    if (isIn(granaryBuildingList)) {
        server.getFeedBin(id, mapId);
    }
    // A hotel may also be tagged as a house. It has asked for its limited room above, so the
    // ordinary room request is left out.
    if (isIn(houseBuildingList) && !isIn(hotelList)) {
        server.getRoom(id, mapId);
    }
    if (isIn(museumList)) {
        server.getTreasures(id, mapId);
    }
    if (isIn(signList)) {
        server.getSignBoard(id, mapId);
    }
    if (isIn(dockList)) {
        server.getVisitingTaskList(mapId, id);
    }
    if (isIn(tableList)) {
        server.getTableList(id, mapId);
    }
    if (isIn(bedList)) {
        // Goes by map alone, so two beds on one map ask the same thing twice.
        server.getBedList(mapId);
    }
    if (isIn(gatheringPlaceList)) {
        server.getSocialTeamData();
        server.getTeamMember();
    }
}

}  // namespace kyv
