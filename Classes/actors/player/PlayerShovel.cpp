// The shovel only asks: the map changes when the server reports the use.

#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Item.h"
#include "systems/pets/AnimalModel.h"
#include "systems/shops/ShopSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/objects/MapObject.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/House.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

// Decides what the shovel may remove and asks the server to do it. `shovel` turns down foreign
// interiors, `isShovelTarget` picks the cell, and on the blow `shovelCallback` goes through the
// `refuse` functions, where the first reason found is shown and ends the attempt. `vacate` takes
// effect at once, so it must run only after the refusals and before the request.
constexpr int kFirstInteriorMapId = 100;
constexpr int kLastInteriorMapId = 1000;
// The card tied to the home building, both when looking for work in progress and when the building
// goes.
constexpr int kHeroCardId = 1;

/// Null when there is none.
using Refusal = const char*;

bool isShovelTarget(const GameMap& map, MapCell cell) {
    const MAPBLOCK* block = ground::unlockedBlock(map, cell);
    if (!block) {
        return false;
    }
    const MapObject* object = nullptr;
    switch (block->tileType) {
        case TileType::Building:
        case TileType::SolidBuilding: {
            const Building* building = map.getBuildingById(block->objectId);
            // Only plain buildings are tested for being dummies or busy; solid ones go straight to
            // the dock test.
            const bool movable = block->tileType == TileType::Building;
            if (movable && map.dummyBuildings.contains(block->objectId)) {
                return false;
            }
            if (movable && building && building->busy) {
                // A predicate that shows a message: it can be asked about cells again and again,
                // hence the throttled toast.
                showThrottledToast("建筑占用中", kToastRed);
                return false;
            }
            if (building && contains(dockList, building->buildingId)) {
                return false;
            }
            object = building;
            break;
        }
        case TileType::Portal:
        case TileType::Marker: return false;
        case TileType::Farmland: return true;
        case TileType::Tree: object = map.getTreeById(block->objectId); break;
        case TileType::Flower: object = map.getFlowerById(block->objectId); break;
        case TileType::Wall: object = map.getObject(MapObjectKind::Wall, block->objectId); break;
        case TileType::Box: object = map.getObject(MapObjectKind::Box, block->objectId); break;
        default: break;
    }
    // An occupied object protects its cell. Without an object, be it a tile type not listed above
    // or a failed lookup, a road or carpet is enough to make the cell a target.
    return object ? !object->occupied : block->hasRoad() || block->carpetId != 0;
}

Refusal refuseTeamGuest(const Building* building) {
    if (!building) {
        return "不能铲。";
    }
    // The permission comes first, so a guest without it is not told whose building it is.
    if (!SocializeSystem::instance->hasHomePermission(HomePermission::Level4)) {
        return "主人没有对你开放铲建筑权限。";
    }
    return building->ownerId != static_cast<int>(GameHooks::instance->userId) ? "不能铲别人建造的建筑。" : nullptr;
}

Refusal refuseForResidents(const Building& building) {
    const bool home = contains(homeBuildingList, building.buildingId);
    if (!home && !contains(houseBuildingList, building.buildingId)) {
        return nullptr;
    }
    const CharacterSystem& cards = *CharacterSystem::instance;
    // Compares addresses, so a card counts only if it lives in this very building, not in one of
    // the same kind.
    const auto livesHere = [&](const CharacterCard* card) { return card->getHouseBuilding() == &building; };
    // While visiting, the first squad stands in for the active one, so the list must not be empty
    // then.
    const Squad* squad = cards.isVisiting() ? cards.getAllSquads().front() : cards.getActiveSquad();
    if (squad && std::ranges::any_of(squad->cards, [&](const CharacterCard* card) {
            // For the home it is enough that a main character is in the squad, wherever that card
            // lives; for a house a resident has to be in it.
            return card && (home ? contains(mainChrList, card->id) : livesHere(card));
        })) {
        return "队伍中卡牌正在使用该建筑！";
    }
    const bool working = std::ranges::any_of(cards.getCards(), [&](const CharacterCard* card) {
        // A task id above 0 means the card is at work. For the home only the hero's card matters.
        return card->taskId > 0 && (home ? card->id == kHeroCardId : livesHere(card));
    });
    return working ? "有工作中的卡牌正在使用该建筑！" : nullptr;
}

Refusal refuseBuilding(const Building& building) {
    // The order decides which message the player sees when several reasons apply: residents, pets,
    // things on the table, clothes on the stand.
    if (const Refusal why = refuseForResidents(building)) {
        return why;
    }
    if (AnimalModel::getInstance()->checkHasAnimalIn(building.getId())) {
        return "有宠物住在该建筑！";
    }
    if (const auto* table = dynamic_cast<const PlaceableTable*>(&building); table && !table->isEmpty()) {
        return "桌上有物品！";
    }
    const auto* stand = dynamic_cast<const ClothesStand*>(&building);
    return stand && stand->clothesId > 0 ? "先取下衣服才能铲掉！" : nullptr;
}

Refusal refusePlant(const GameMap& map, MapCell cell) {
    // A cell without flower or tree passes with no refusal, which lets farmland, roads, carpets,
    // walls and boxes through.
    if (const Flower* flower = map.getFlower(cell.col, cell.row); flower && !flower->isMaxStage()) {
        return "花还没有成熟！";
    }
    const Tree* tree = map.getTree(cell.col, cell.row);
    if (tree && !tree->isMaxStage()) {
        return "树还没有长成！";
    }
    // Reached only by full-grown trees; those in the task list stay protected even then.
    return tree && contains(taskTreeList, tree->treeType) ? "这棵树不能砍！" : nullptr;
}

/// Lets go of whatever lives or trades in a building that is about to go.
void vacate(Building& building) {
    CharacterSystem& cards = *CharacterSystem::instance;
    if (contains(homeBuildingList, building.buildingId)) {
        if (CharacterCard* hero = cards.getById(kHeroCardId)) {
            // The hero leaves the squads along with the home, so no squad keeps a card without a
            // house.
            cards.removeCardFromAllSquads(hero);
            hero->setHouse(nullptr);
        }
    } else if (auto* house = dynamic_cast<House*>(&building); house && contains(houseBuildingList, house->buildingId)) {
        for (const HouseRoom& room : house->rooms) {
            // `residentId` is looked up as a card only for rooms of kind `CARD`; other kinds are
            // skipped.
            if (const CharacterCard* card = room.kind == RoomKind::CARD ? cards.getById(room.residentId) : nullptr) {
                cards.removeCardFromAllSquads(card);
            }
        }
        // Comes after the loop, which still needs the rooms' residents to find their cards.
        house->removeAllResidents();
    } else if (contains(nightMarketList, building.buildingId)) {
        ShopSystem::instance->resetNightMarket();
    } else if (contains(mutualMarketList, building.buildingId)) {
        ShopSystem::instance->resetMutualMarket();
    }
}

}  // namespace

void Player::shovel(Item* item) {
    const int mapId = currentMap->mapId;
    // Both ends of the range belong to it: on map 100 or 1000 the shovel works only if the map is
    // in the player's own list, while maps outside the range are not restricted here.
    if (mapId >= kFirstInteriorMapId && mapId <= kLastInteriorMapId && !contains(selfHouseMapIdList, mapId)) {
        return showToast("不能再别人家铲东西！");
    }
    genericAction(*item, {.animation = ActionAnimation::Shovel,
                          .accepts = [this](MapCell cell) { return isShovelTarget(*currentMap, cell); },
                          .hit = [this] { shovelCallback(); }});
}

void Player::shovelCallback() {
    Building* building = ground::buildingOn(*currentMap, target());
    // A team guest is judged by permission and ownership alone; the checks for residents and
    // plants, and `vacate`, belong to the player's own maps.
    if (SocializeSystem::instance->isGuest()) {
        if (const Refusal why = refuseTeamGuest(building)) {
            return refuseBlow(why, kWhite);
        }
    } else if (VisitSystem::instance->isGuest()) {
        // A visitor is refused whatever the target is.
        return refuseBlow("探访不能铲。", kWhite);
    } else if (const Refusal why = building ? refuseBuilding(*building) : refusePlant(*currentMap, target())) {
        return refuseBlow(why, kRefusalColor);
    } else if (building) {
        vacate(*building);
    }
    // Reached only if nothing was refused. The building itself is still on the map at this point.
    sendUse(target());
    SoundSystem::instance->shovel();
}

}  // namespace kyv
