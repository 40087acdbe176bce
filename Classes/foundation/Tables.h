#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Common.h"
#include "foundation/ItemType.h"

namespace engine {
class Json;
}

// The tables that the whole game shares. Those that start empty are filled on the main thread while the configuration
// loads, and only read afterwards: look keys up with `valueOr`, since `[]` inserts.
namespace kyv {

/// A table row's key: the whole number under `member`. A row without one is skipped, and the log names its table.
std::optional<int> rowKey(const Json& row, std::string_view table, std::string_view member);

template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The value under `key`, or `fallback`.
template <class Map>
typename Map::mapped_type valueOr(const Map& map, const typename Map::key_type& key,
                                  typename Map::mapped_type fallback = {}) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

/// The value under `key` where it lies, or null.
template <class Map>
auto* findValue(Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Texts

extern const std::array<std::string_view, 69> itemTypeNames;
/// The type's display name; empty for a number that is no type.
std::string_view itemTypeName(ItemType type);
/// The middle part of the avatar's frame names, by `ActionAnimation`.
extern const std::array<std::string_view, 15> animationName;
/// Descriptions of the rewards that are not items, by their negative ids.
extern const std::map<int, std::string> commonSourceDes;

struct TerrainModifier {
    std::uint8_t kind;
    std::string_view layerKey;
    std::string_view label;
};
extern const std::array<TerrainModifier, 5> terrainModifierList;

/// The base address of the login API, ending in "/".
extern std::string currentPostServer;
extern std::string userAgreement;

// Item types, gathered from the rows of the item type table (ItemTypeTable.h)

extern const std::map<ItemType, int> itemTypeStaminaMap;
extern const std::map<ItemType, ActionAnimation> itemTypeActionMap;
extern const std::vector<ItemType> repeatUseType;             ///< Keep being used while the use button is held.
extern const std::vector<ItemType> outdoorTypeList;           ///< Buildings that stand outdoors.
extern const std::vector<ItemType> indoorTypeList;            ///< Buildings that stand indoors.
extern const std::vector<ItemType> liftShowList;              ///< Held over the avatar's head when selected.
extern const std::vector<ItemType> liftUnshowList;            ///< Never held up.
extern const std::vector<ItemType> outDoorIndicatorShowList;  ///< Show the placement indicator outdoors.
extern const std::vector<ItemType> inDoorIndicatorShowList;   ///< Show the placement indicator in the player's home.
extern const std::vector<ItemType>
    craftTypeBuildingList;  ///< Products that count as construction, not crafting, for a card's skills.
extern const std::vector<ItemType> directUseItems;  ///< Offer the use button in the backpack.

// Item ids by tag, in catalogue order

/// Enters the item in the list, or gives it the building level, that `tag` stands for. Other tags are ignored.
void addTaggedItem(int tag, int itemId);
/// Empties every list and level that `addTaggedItem` fills.
void clearTaggedItems();

extern std::vector<int> outDoorBuildingList;
extern std::vector<int> homeBuildingList;
extern std::vector<int> privateHouseList;
extern std::vector<int> poultryHouseList;
extern std::vector<int> granaryBuildingList;
extern std::vector<int> signList;
extern std::vector<int> pethouseList;
extern std::vector<int> mansionList;
extern std::vector<int> livestockHouseList;
extern std::vector<int> hotelList;
extern std::vector<int> billboardList;
extern std::vector<int> dockList;
extern std::vector<int> mutualMarketList;
extern std::vector<int> waterWheelList;
extern std::vector<int> scarecrowList;
extern std::vector<int> wellList;
extern std::vector<int> bedList;
extern std::vector<int> clothesStandList;
extern std::vector<int> museumList;
extern std::vector<int> nightMarketList;
extern std::vector<int> workbenchList;
extern std::vector<int> houseBuildingList;
extern std::vector<int> artifactDisplayList;
extern std::vector<int> craftInteractList;
extern std::vector<int> eggList;
extern std::vector<int> fodderItemIdList;
extern std::vector<int> animalHouseTypes;
extern std::vector<int> baitItemList;
extern std::vector<int> feedtroughBuildingList;
extern std::vector<int> fodderPutBuildingList;
extern std::vector<int> incubatorBuildingList;
extern std::vector<int> etcLiftShowList;
extern std::vector<int> henhouseList;
extern std::vector<int> dispatchitemCenterList;
extern std::vector<int> pathfindBuildingList;
extern std::vector<int> destroyList;
extern std::vector<int> jewelryBoxList;
extern std::vector<int> tableList;
extern std::vector<int> gatheringPlaceList;
extern std::vector<int> teleportationList;
extern std::vector<int> mineChestList;
extern std::vector<int> pushableMineList;
extern std::vector<int> taskTreeList;
extern std::vector<int> baoXiangList;
extern std::vector<int> itemNavigateWoodList;
extern std::vector<int> itemNavigateGrassList;
extern std::vector<int> itemNavigateMineList;
extern std::vector<int> pushRepeatedlyMineList;
extern std::vector<int> collectionTagItemList;
extern std::vector<int> minimapBanClickList;
extern std::vector<int> highQualityList;
extern std::vector<int> middleQualityList;
extern std::map<int, int> buildingLvMap;

// Filled from other tables

/// Entry i is the experience that leads from town level i + 1 to the next.
extern std::vector<int> townLevelSplit;
/// Year in bits 0 to 15, month in 16 to 23, day in 24 to 31.
extern std::vector<std::uint32_t> holidayList;

/// A shopkeeper whose counter stands outside a building.
struct CounterNpcInfo {
    int mapId = 0;
    int posX = 0;
    int posY = 0;
    int npcId = 0;
};
extern std::vector<CounterNpcInfo> externCounterNpcInfoList;

extern std::map<int, std::vector<int>> treeHpPool;   ///< Tree size to hit points at each stage.
extern std::map<int, std::vector<int>> stumpHpPool;  ///< Tree size to the stump's hit points at each stage.
extern std::map<int, int> sizeDef;                   ///< Tree size to the axe power that it takes.
extern std::map<std::string, Size> animalBoxMap;
extern std::map<int, int> decorationBuildingMap;  ///< Item id to recipe id.

/// Where an NPC stands inside a building.
struct BuildingNpcInfo {
    int itemId = 0;
    int mapId = 0;
    int npcId = 0;
    int col = 0;
    int row = 0;
};
extern std::map<int, int> fixedBuildingMapMap;  ///< Item id to the id of its interior.
extern std::vector<int> flexibleBuildingList;   ///< Item ids whose buildings each get an interior of their own.
extern std::map<int, Vec2> fixedBuildingPortalExitList;     ///< Interior map id to exit point, in pixels.
extern std::map<int, Vec2> flexibleBuildingPortalExitList;  ///< Item id to exit point, in pixels.
extern std::map<int, std::vector<BuildingNpcInfo>> flexibleBuildingNPCList;  ///< By item id.
extern std::map<int, std::map<int, Vec2>> portalMap;  ///< Map id, then target map id, to the portal's cell.

// Fixed ids

extern const std::vector<int> mainChrList;  ///< The cards of the two main characters.
extern const std::vector<int> dummyBuildingIdList;
extern const std::vector<int> selfHouseMapIdList;
/// The mine's entrance, and the layers that the server has named.
extern std::vector<int> minemapIdList;

// Geometry and numbers

/// The unit direction of each flow-field code.
extern const std::array<Vec2, 9> flowIndex;
/// Places in an animal house by house level minus 1, then by slot: in pixels, the hatching places in cells.
extern const std::vector<std::vector<Vec2>> poultryPlaceList;
extern const std::vector<std::vector<Vec2>> livestockPlaceList;
extern const std::vector<std::vector<Vec2>> henHousePosList;
/// The factor on the sell price, by quality.
extern const std::array<float, 4> qualityRatio;

// Context guides by mission id

extern const std::map<int, int> missionGuideMap;        ///< Starts with the mission.
extern const std::map<int, int> missionFinishGuideMap;  ///< Starts when it is completed.

}  // namespace kyv
