#include "net/storage/ConfigTables.h"

#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "systems/achievements/AchievementManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/IAPManager.h"
#include "systems/cards/SkillSystem.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/PetProvider.h"
#include "systems/shops/ShopSystem.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

void parseUserAgreement(const Json& table) { userAgreement = table["text"].asString(); }

// A table read again, as by a game started after another in the same process, replaces what the last reading gave.
void parseTownLevels(const Json& table) { townLevelSplit = table["list"].asInts(); }

void parseTreeTypes(const Json& table) {
    sizeDef.clear();
    treeHpPool.clear();
    stumpHpPool.clear();
    for (const Json& type : table.items()) {
        const int size = type["size"].asInt();
        sizeDef[size] = type["def"].asInt();
        std::ranges::copy(Fields(type["hpList"].asString(), '/').ints(), std::back_inserter(treeHpPool[size]));
        std::ranges::copy(Fields(type["stumpHpList"].asString(), '/').ints(), std::back_inserter(stumpHpPool[size]));
    }
}

void parseHolidays(const Json& table) {
    holidayList.clear();
    for (const Json& holiday : table.items()) {
        const std::string_view date = holiday["dataTime"].asString();  // YYYYMMDD
        const auto part = [date](std::size_t from, std::size_t length) {
            return static_cast<std::uint32_t>(leadingInt(date.substr(std::min(from, date.size()), length)));
        };
        holidayList.push_back((part(0, 4) & 0xffff) | (part(4, 2) & 0xff) << 16 | (part(6, 2) & 0xff) << 24);
    }
}

void parseCounterNpcs(const Json& table) {
    externCounterNpcInfoList.clear();
    for (const Json& npc : table.items()) {
        externCounterNpcInfoList.push_back(
            {npc["mapId"].asInt(), npc["posX"].asInt(), npc["posY"].asInt(), npc["npcId"].asInt()});
    }
}

/// Wider or taller than this, a box would reach past any map, and the cells it covers past any number.
constexpr float kLargestAnimalBox = 16 * kTileSize;

void parseAnimalBoxes(const Json& table) {
    animalBoxMap.clear();
    for (const Json& box : table.items()) {
        const Size size{box["width"].asFloat(), box["height"].asFloat()};
        const auto fits = [](float side) { return side >= 0 && side <= kLargestAnimalBox; };
        if (!fits(size.width) || !fits(size.height)) {
            log::warning("the animal box {} of {} x {} is skipped", box["hash"].asString(), size.width, size.height);
            continue;
        }
        animalBoxMap[box["hash"].asString()] = size;
    }
}

void parseMissions(const Json& table) {
    MissionSystem::instance->setData(table);
    MissionSystem::instance->loadJson();
}

void parsePets(const Json& table) { PetProvider::getInstance()->loadPetJson(table); }

void keepBuildingData(const std::string& text, const Json&) { BuildingDataProvider::instance->setJson(text); }

void call(void (*parser)(const Json&), const Json& table) { parser(table); }

template <class System>
void call(void (System::*parser)(const Json&), const Json& table) {
    (System::instance->*parser)(table);
}

/// `parser` is a function, or a member of a singleton.
template <auto parser>
void by(const std::string&, const Json& table) {
    call(parser, table);
}

using Scripts = ConfigTable::Scripts;
constexpr bool kAsText = true;

constexpr ConfigTable kTables[] = {
    {"getTownLevelSplit", "/cityExp", by<parseTownLevels>, Scripts::Yes, nullptr, false, TableRoot::Object},
    {"getCharacterLevelSplit", "/cardExp", by<&CharacterSystem::parseCardUpgradeListJson>, Scripts::Yes, nullptr, false,
     TableRoot::Object},
    {"getTreeTypeList", "/treeTypeList", by<parseTreeTypes>, Scripts::Yes},
    {"getHolidayList", "/holidayList", by<parseHolidays>, Scripts::Yes},
    {"getItemTypes", "/itemTypeList", by<&ItemProvider::loadItemTypeJson>, Scripts::Yes},
    {"getItemList", "/items", by<&ItemProvider::loadJson>, Scripts::Yes},
    {"getSkillChecks", "/skillChecks", by<&SkillSystem::parseCheckJson>, Scripts::Yes},
    {"getSkillEffects", "/skillEffects", by<&SkillSystem::parseEffectJson>, Scripts::Yes},
    {"getGradeUpShardMap", "/getCardRarities", by<&CharacterSystem::parseGradeUpShardJson>, Scripts::Yes},
    {"getCharacterCardTemplates", "/cards", by<&CharacterSystem::parseCardTemplatesJson>, Scripts::Yes},
    {"getMissionList", "/missions", by<parseMissions>, Scripts::Yes},
    {"getScripts", "/getTalkScriptList", by<&ScriptSystem::loadJson>, Scripts::Yes},
    {"getNpcData", "/npcList", by<&Npc::loadJson>, Scripts::Yes},
    {"getAnimals", "/animals", by<&AnimalProvider::loadAnimalJson>, Scripts::Yes},
    {"getAnimalProducts", "/animalProducts", by<&AnimalProvider::loadAnimalProductJson>, Scripts::Yes},
    {"getRecipe", "/recipes", by<&CraftManager::loadJson>, Scripts::Yes},
    {"getMuseumPos", "/treasureRoomOrder", by<&Museum::loadJson>, Scripts::Yes},
    {"getMutualMarketSplit", "/mutualMarketLimits", by<&ShopSystem::loadMutualMarketSplitJson>, Scripts::Yes},
    {"getBuildingData", "/buildingData", keepBuildingData, Scripts::Yes, nullptr, kAsText},
    {"getTreeFruitPos", "/treeProductPosList", by<&Tree::loadJson>, Scripts::Yes},
    {"getFixedFlexibleBuildingList", "/mapIdList", by<&GameMap::parseFixedFlexibleData>, Scripts::Yes},
    {"getCardPoolList", "/cardPool", by<&IAPManager::parseCardPoolJson>, Scripts::Yes},
    {"getAccessoriesTemplate", "/treasures", by<&AccessoriesManager::parseTemplateJson>, Scripts::Yes},
    {"getUserAgreement", "/userAgreement", by<parseUserAgreement>, Scripts::Yes, nullptr, kAsText, TableRoot::Object},
    {"getPetList", "/petList", by<parsePets>, Scripts::Yes},
    {"getCounterNpcMap", "/getCounterPosList", by<parseCounterNpcs>, Scripts::Yes, "getCounterPosList"},
    {"getAnimalBox", "/animalBox", by<parseAnimalBoxes>, Scripts::No},
    {"getLimitScope", "/limitScope", by<&MapUnlockManager::parseJson>, Scripts::No},
    {"getAchievementData", "/achievements", by<&AchievementManager::parseJson>, Scripts::No},
    {"getNewArrival", "/NewArrival", by<&MailBoxSystem::loadJsonNewArrival>, Scripts::No},
    {"getCollectionSourceData", "/CollectionSourceData", by<&CollectionSystem::loadJson>, Scripts::No,
     "getCollectionData"},
    {"getNavigatableData", "/CollectionNavigatableItemData", by<&CollectionSystem::loadNavigatableDataJson>,
     Scripts::No, "getNavigatableItemData"},
    {"getSpinePosData", "/SpinePosData", by<&SpinePosDataProvider::loadJson>, Scripts::No},
    {"getDynamicDiamond", "/dynamicCost", by<&CraftManager::loadJsonDynamicCost>, Scripts::No, "getDynamicCost", false,
     TableRoot::Number},
};

}  // namespace

std::span<const ConfigTable> configTables() { return kTables; }

bool hasRoot(const Json& table, TableRoot root) {
    switch (root) {
        case TableRoot::Array: return table.isArray();
        case TableRoot::Object: return table.isObject();
        case TableRoot::Number: return table.isNumber();
        case TableRoot::Any: break;
    }
    return true;
}

}  // namespace kyv
