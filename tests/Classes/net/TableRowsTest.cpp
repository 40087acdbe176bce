/*
 * Feeds each configuration table's reader a good row among bad ones and then looks in the models
 * to see what was kept. The rows come from cases(), whose entries pair a table's path with its
 * sample text and a predicate on the model; spoiledKeys() derives further bad rows from the good
 * one. Both tests walk configTables(), not cases(), because later tables look up what earlier ones
 * filed, above all the items. The first test checks a single reading and its log lines, the second
 * what remains after the models are made and filled again.
 */
#include <climits>
#include <functional>
#include <regex>
#include <set>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "net/storage/ConfigTables.h"
#include "systems/achievements/AchievementManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterCard.h"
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
#include "tests/support/game/ModelTest.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

/// A bad row, and the key that the model would file it under if it kept it.
struct BadRow {
    // One JSON object or value, without brackets or a trailing comma; the test adds both when it
    // builds a list.
    std::string json;
    // Asked of `holds`, which must answer false. Rows with a spoiled key carry 0 here, since a
    // failed read taken as 0 would file them there.
    int key;
};

/// One table: a good row, the bad rows beside it, and how to see in the model what was kept.
struct TableCase {
    // Joined with ConfigTable::path, so the two must match to the letter; a table whose path is
    // not found here fails the first test.
    std::string_view path;
    /// The row; for a table without rows, its whole text.
    std::string good;
    // Handed to `holds` for the good row. Tables without a row key leave it at 0 or use any number
    // that their predicate understands.
    int key = 0;
    /// The member that keys a row. Without it in its right form, a row is bad; "" for a table whose rows have none.
    std::string_view keyMember;
    /// Further bad rows, beyond those made from the good one by spoiling its key.
    std::vector<BadRow> bad;
    /// Whether the model holds a row under this key; null where the model shows nothing of it by key.
    std::function<bool(int)> holds;
    /// A table whose reading a later stage of the game builds.
    bool built = true;
};

// The arrivals are a plain list, so the search goes through it by npcId. The bad row has npcId 2
// and names the unknown item 999999; finding a 2 would mean that it was kept.
bool hasNpcArrival(int npcId) {
    return std::ranges::any_of(MailBoxSystem::instance->newArrivals,
                               [npcId](const NewArrival& arrival) { return arrival.npcId == npcId; });
}

// The sources are grouped by type first and by id second. The search goes through every group, so
// a row is found whichever type it was filed under.
bool hasCollectionSource(int id) {
    return std::ranges::any_of(CollectionSystem::instance->sources,
                               [id](const auto& byType) { return byType.second.contains(id); });
}

// The predicates capture nothing and reach the models through their `instance` pointers at the
// moment of the call. That matters in the second test, which builds this list once and then has
// the models made anew three times; a model held from here would be the wrong one.
std::vector<TableCase> cases() {
    return {
        {"/cityExp",
         R"({"list": [60, 120]})",
         0,
         "",
         {},
         [](int) {
             // Compares the whole list, so a second reading that appended to the first, giving 60,
             // 120, 60, 120, would fail too.
             return townLevelSplit == std::vector{60, 120};
         }},
        {"/cardExp",
         R"({"list": [40, 65]})",
         0,
         "",
         {},
         [](int) {
             return characterlevelSplit == std::vector{40, 65};
         }},
        {"/treeTypeList",
         R"({"size": 2, "def": 5, "hpList": "10/20/30", "stumpHpList": "7"})",
         2,
         "",
         {},
         [](int size) {
             // The order of the two checks counts: the pool is indexed only once sizeDef is seen
             // to hold 5 for this size. "10/20/30" must have been split at the slashes into three
             // numbers.
             return valueOr(sizeDef, size) == 5 && treeHpPool[size] == std::vector{10, 20, 30};
         }},
        {"/holidayList",
         R"({"dataTime": "20240501"})",
         0,
         "",
         {},
         [](int) { return holidayList == std::vector<std::uint32_t>{2024u | 5u << 16 | 1u << 24}; }},
        {"/itemTypeList",
         R"({"type": 1, "description": "镐", "buyable": 1})",
         1,
         "type",
         {},
         [](int type) { return ItemProvider::instance->getItemType(static_cast<ItemType>(type)) != nullptr; }},
        {"/items",
         R"({"itemId": 1001, "type": 1, "name": "旧镐"})",
         1001,
         "itemId",
         {},
         [](int id) { return ItemProvider::instance->getTemplate(id) != nullptr; }},
        {"/skillChecks",
         R"({"checkid": 1, "tree": {"skillItem": {"id": 8, "dataValue": 0}}})",
         1,
         "checkid",
         {{R"({"checkid": 2, "tree": {"skillItem": {"conjunction": "?"}}})", 2}},
         nullptr},
        {"/skillEffects",
         R"({"effectId": 1, "staminaUp": [10, 15]})",
         1,
         "effectId",
         {},
         [](int id) { return SkillSystem::instance->getEffectById(id) != nullptr; }},
        {"/getCardRarities", R"({"type": 1, "values": [5, 10]})", 1, "type", {}, nullptr},
        {"/cards",
         R"({"id": 1, "name": "林小满", "rarity": 1})",
         1,
         "id",
         {},
         [](int id) { return CharacterSystem::instance->getTemplate(id) != nullptr; }},
        {"/missions",
         R"({"missionId": 1001, "category": 0, "title": "收拾院子", "objectives": []})",
         1001,
         "missionId",
         {},
         [](int id) { return MissionSystem::instance->getMissionById(id) != nullptr; }},
        {"/getTalkScriptList", "", 0, "", {}, nullptr, false},
        {"/npcList", "", 0, "", {}, nullptr, false},
        {"/animals",
         R"({"animalid": 1, "name": "芦花鸡", "maxstages": 3})",
         1,
         "animalid",
         {{R"({"animalid": 2, "fodderlist": [{"itemId": 999999}]})", 2},
          {R"({"animalid": 3, "droplist": [{"itemId": 999999, "amount": 2}]})", 3}},
         [](int id) {
             // getAnimalData hands out a reference even for an id without a row, so there is no
             // null to test for. INT_MIN is an id that no row here has, and what comes back for it
             // serves as the mark of "not held": an animal is held when its address differs from
             // that one.
             const AnimalProvider& animals = *AnimalProvider::instance;
             return &animals.getAnimalData(id) != &animals.getAnimalData(INT_MIN);
         }},
        {"/animalProducts",
         R"({"id": 1, "type": 2, "productid": 1})",
         1,
         "id",
         {{R"({"id": 2, "type": 1, "productid": 999999})", 2}, {R"({"id": 3, "type": 2, "productid": 999999})", 3}},
         [](int id) {
             // The id is compared as well, so a product that came back for the wrong id would not
             // count as held.
             const std::optional<AnimalProduct> product = AnimalProvider::instance->getAnimalProduct(id);
             return product && product->id == id;
         }},
        // A decoration's recipe: the catalogue holds it, and the product is filed as a decoration under it.
        {"/recipes",
         R"({"id": 1, "type": 3, "output": {"itemId": 1001, "amount": 1}, "recipe": "1001:2"})",
         1,
         "id",
         {{R"({"id": 2, "output": {"itemId": 1001, "amount": 1}, "recipe": "999999:2"})", 2},
          {R"({"id": 3, "output": {"itemId": 999999, "amount": 1}, "recipe": "1001:2"})", 3}},
         [](int id) {
             // Either place will do for the good row. For the bad rows both must say no: once the
             // good row is read, 1001 leads to recipe 1, which differs from the keys 0, 2 and 3
             // asked about.
             return CraftManager::instance->getRecipe(id) != nullptr || valueOr(decorationBuildingMap, 1001) == id;
         }},
        {"/treasureRoomOrder",
         R"({"itemId": 22010, "orders": [{"pos": 0, "x": 1, "y": 2}]})",
         22010,
         "itemId",
         {{R"({"itemId": 999999, "orders": [{"pos": 0, "x": 1, "y": 2}]})", 999999}},
         [](int id) { return Museum::museumPosMap.contains(id); }},
        {"/mutualMarketLimits",
         R"({"level": 1, "max": 30, "entries": [{"amount": 10, "modifier": 0.005}]})",
         1,
         "level",
         {},
         [](int level) { return ShopSystem::instance->marketLimits.contains(level); }},
        {"/buildingData", "[]", 0, "", {}, nullptr},
        {"/treeProductPosList",
         R"({"treeId": 9001, "fruitList": [{"productId": 1001, "posList": [{"x": 1, "y": 2}]}]})",
         9001,
         "treeId",
         {{R"({"treeId": 999999, "fruitList": [{"productId": 1001, "posList": [{"x": 1, "y": 2}]}]})", 999999},
          {R"({"treeId": 1002, "fruitList": [{"productId": 999999, "posList": [{"x": 1, "y": 2}]}]})", 1002}},
         [](int id) { return Tree::orgFruitPos.contains(id); }},
        {"/mapIdList",
         R"({"itemId": 22001, "id": 7, "portalExit": {"x": 1, "y": 2}})",
         22001,
         "itemId",
         {{R"({"itemId": 999999, "id": 8, "portalExit": {"x": 1, "y": 2}})", 999999}},
         [](int id) { return fixedBuildingMapMap.contains(id); }},
        {"/cardPool",
         R"({"id": 1, "characterCardIdProbabilityMap": {"1": "1"}, "srCharacterCardList": [1]})",
         1,
         "id",
         {},
         [](int id) {
             // The pools are a list rather than a map, so the id is looked for in each entry.
             return std::ranges::any_of(IAPManager::instance->cardPools,
                                        [id](const CardPoolEntry& pool) { return pool.id == id; });
         }},
        {"/treasures",
         R"({"itemId": 45001, "name": "木纹手串", "rarity": 0})",
         45001,
         "itemId",
         {{R"({"itemId": 999999, "name": "无名", "rarity": 0})", 999999}},
         [](int id) { return AccessoriesManager::instance->getTemplate(id) != nullptr; }},
        {"/userAgreement",
         R"({"text": "欢迎来到小镇。"})",
         0,
         "",
         {},
         [](int) { return userAgreement == "欢迎来到小镇。"; }},
        {"/petList",
         R"({"petId": 1, "name": "狸花猫", "supportFoodList": [1001]})",
         1,
         "petId",
         {{R"({"petId": 2, "supportFoodList": [1001, 999999]})", 2},
          {R"({"petId": 3, "petGiftMap": [{"needFavorAbility": 50, "itemList": [{"itemId": 999999, "amount": 1}]}]})",
           3}},
         [](int id) { return PetProvider::getInstance()->getById(id) != nullptr; }},
        {"/getCounterPosList",
         R"({"mapId": 5, "posX": 1, "posY": 2, "npcId": 3})",
         0,
         "",
         {},
         [](int) { return externCounterNpcInfoList.size() == 1 && externCounterNpcInfoList[0].npcId == 3; }},
        {"/animalBox",
         R"({"hash": "a1", "width": 1.5, "height": 2})",
         1,
         "",
         {{R"({"hash": "huge", "width": 99999999999, "height": 2})", 2},
          {R"({"hash": "negative", "width": -3, "height": 2})", 3}},
         [](int key) {
             // This table is keyed by a text hash, while a case is keyed by an int, so 1, 2 and 3
             // merely stand for the three hashes. A further bad row needs an entry here, or at()
             // throws. For key 1 the size is compared too: 1.5 by 2. The other two rows carry a
             // width that is too large and one that is negative.
             static const std::map<int, std::string> kHashes{{1, "a1"}, {2, "huge"}, {3, "negative"}};
             return animalBoxMap.contains(kHashes.at(key)) && (key != 1 || animalBoxMap.at("a1") == Size{1.5f, 2.0f});
         }},
        {"/limitScope",
         R"({"id": 1, "mapId": 5, "coin": 100})",
         1,
         "id",
         {},
         [](int id) { return MapUnlockManager::instance->entries.contains(id); }},
        {"/achievements",
         R"({"achievementId": 111, "group": 11, "title": "小有收成", "objectives": [{"completeType": 9, "amount": 10}]})",
         111,
         "achievementId",
         {},
         nullptr},
        // A list, not keyed: a row without a member reads it as 0.
        {"/NewArrival",
         R"({"npcId": 1, "time": 1767225600000, "itemIdList": [1001], "message": "新到一批种子"})",
         1,
         "",
         {{R"({"npcId": 2, "itemIdList": [1001, 999999]})", 2}},
         hasNpcArrival},
        {"/CollectionSourceData",
         R"({"id": 1001, "type": 0, "childType": 7, "sourceMap": {"1": 8006}})",
         1001,
         "id",
         {},
         hasCollectionSource},
        {"/CollectionNavigatableItemData",
         R"({"itemId": 1001, "mapPosition": [{"mapId": 5, "mapX": 57, "mapY": 17}]})",
         1001,
         "itemId",
         {{R"({"itemId": 999999, "mapPosition": [{"mapId": 5, "mapX": 57, "mapY": 17}]})", 999999}},
         [](int id) { return CollectionSystem::instance->navigation.contains(id); }},
        {"/SpinePosData",
         R"({"id": 1, "type": 0, "width": 256, "height": 384, "AnchorPointMap": {"1": 0}})",
         1,
         "id",
         {},
         [](int id) { return SpinePosDataProvider::instance->getPosData(SpineType::Card, id) != nullptr; }},
        {"/dynamicCost", "15", 0, "", {}, nullptr},
    };
}

/// The good row with its key spoiled in each way that leaves the model nowhere to file it.
std::vector<BadRow> spoiledKeys(const TableCase& table) {
    // Without a key member there is nothing to spoil; such a table has only the bad rows that its
    // case lists.
    if (table.keyMember.empty()) {
        return {};
    }
    // The quotes belong to the pattern, so "id" does not match the end of "itemId": in the recipe
    // row the output's item stays as it is. regex_replace changes every match, so a good row may
    // have its key member only once, written with one space after the colon and a whole number.
    const std::regex key(fmt::format(R"re("{}": -?\d+)re", table.keyMember));
    // Takes the comma and the blanks after the key as well, so that the rest is still valid JSON:
    // {"type": 1, "values": [5, 10]} becomes {"values": [5, 10]}. The key therefore must not be
    // the last member of a good row; without a comma behind it nothing would match, and the row
    // would come back unspoiled.
    const std::regex keyAndComma(fmt::format(R"re("{}": -?\d+,\s*)re", table.keyMember));
    // Puts the value in as raw JSON, so the caller decides its type: "1" with its own quotes gives
    // a string, null gives JSON's null. The other members stay good, which leaves the key as the
    // only reason to skip the row.
    const auto withKey = [&](std::string_view value) {
        return std::regex_replace(table.good, key, fmt::format(R"("{}": {})", table.keyMember, value));
    };
    // Two values that are no objects, one object without its key, and five with a key of the wrong
    // type or outside the 32-bit range, whose upper end is 2147483647. A reader that cut 1.5 down
    // to 1 might file the row over a good one with key 1, which asking for key 0 cannot show; the
    // count of log lines does.
    return {
        {"7", 0},
        {"[]", 0},
        {std::regex_replace(table.good, keyAndComma, ""), 0},
        {withKey(R"("1")"), 0},
        {withKey("1.5"), 0},
        {withKey("null"), 0},
        {withKey("99999999999"), 0},
        {withKey("-99999999999"), 0},
    };
}

/// Tables whose text is one whole, not a list of rows.
const std::set<std::string_view> kWhole{"/cityExp", "/cardExp", "/buildingData", "/userAgreement", "/dynamicCost"};

class TableRows : public test::ModelTest {};

/// What the rows name beside the item of the item table's own case: a tree, two buildings and an accessory.
constexpr std::string_view kNamedItems =
    R"([{"itemId": 9001}, {"itemId": 22001}, {"itemId": 22010}, {"itemId": 45001}])";

// Each table in loading order gets its good row among bad ones: the model keeps the good row, files none of the bad,
// and the log says that each bad row was skipped.
TEST_F(TableRows, BadRowsAreSkippedWithALineEachAndTheGoodOnesKept) {
    expectLog("");
    // Must come before the loop: rows that name an unknown item are skipped, so the good rows for
    // 9001, 22001, 22010 and 45001 would be lost without these items. Item 1001 comes from the
    // /items case itself.
    ItemProvider::instance->loadJson(Json::parse(kNamedItems));
    const std::vector<TableCase> all = cases();
    for (const ConfigTable& table : configTables()) {
        SCOPED_TRACE(table.path);
        const auto found = std::ranges::find(all, std::string_view(table.path), &TableCase::path);
        if (found == all.end()) {
            // A newly added table is reported here until cases() has an entry for it. The failure
            // does not end the test, so the tables after it are still checked.
            ADD_FAILURE() << "the table has no case here";
            continue;
        }
        if (!found->built) {
            continue;
        }
        std::vector<BadRow> bad = spoiledKeys(*found);
        std::ranges::copy(found->bad, std::back_inserter(bad));
        std::string text = found->good;
        // The good row goes first and the bad ones follow it, so a bad row that overwrote it or
        // emptied the model would show. Texts that are one whole go in as they stand; they have no
        // bad rows.
        if (!kWhole.contains(found->path)) {
            text = "[" + text;
            for (const BadRow& row : bad) {
                text += ",\n" + row.json;
            }
            text += "]";
        }
        for (const BadRow& row : bad) {
            // Each bad row is first read alone, so that a missing log line can be pinned on that
            // row. The count is compared with the one just before, as earlier rows have logged the
            // same words; more than one line for a row is accepted.
            const int skippedBefore = logCount("is skipped");
            const std::string alone = "[" + row.json + "]";
            table.parse(alone, Json::parse(alone));
            EXPECT_GT(logCount("is skipped"), skippedBefore) << "no line for " << row.json;
        }
        // Only now are the good row and the bad ones read together, and the checks below look at
        // the model after this last reading.
        table.parse(text, Json::parse(text));
        // Without a predicate, as for /skillChecks and /achievements, the log lines above are the
        // whole check. For /buildingData and /dynamicCost, which have no bad rows either, it is
        // enough that the reading runs through.
        if (found->holds) {
            EXPECT_TRUE(found->holds(found->key)) << "the good row is lost";
            // For /animals this asks for 0 once per spoiled row, then for 2 and 3, the rows with
            // unknown items.
            for (const BadRow& row : bad) {
                EXPECT_FALSE(found->holds(row.key)) << "kept: " << row.json;
            }
        }
    }
}

// A game started after another in the same process makes its models and reads every table again: it holds each good
// row once, neither doubled by the second reading nor kept when that reading no longer has it.
TEST_F(TableRows, AGameStartedAfterAnotherHoldsOnlyWhatItReadItself) {
    std::vector<TableCase> all = cases();
    // Everything left has a predicate, so the loops below can call it without asking; calling an
    // empty std::function throws.
    std::erase_if(all, [](const TableCase& table) { return !table.built || !table.holds; });
    // One start of the game: new models first, then the named items, then the tables in loading
    // order. The items have to be loaded on each start because the item model is made anew too.
    // With rowsLeft false the row tables are read as empty lists.
    const auto startAndRead = [&](bool rowsLeft) {
        MainGame::initDataSingletons();
        ItemProvider::instance->loadJson(Json::parse(kNamedItems));
        for (const ConfigTable& table : configTables()) {
            const auto found = std::ranges::find(all, std::string_view(table.path), &TableCase::path);
            // A text that is one whole has no empty form to read, so those tables are left out of
            // the start without rows.
            if (found == all.end() || (!rowsLeft && kWhole.contains(found->path))) {
                continue;
            }
            const std::string text = kWhole.contains(found->path) ? found->good
                                     : rowsLeft                   ? "[" + found->good + "]"
                                                                  : "[]";
            table.parse(text, Json::parse(text));
        }
    };
    // The second start reads the same rows again. Predicates that compare a whole list or its size
    // catch doubling: externCounterNpcInfoList would hold 2 entries instead of 1.
    startAndRead(true);
    startAndRead(true);
    for (const TableCase& table : all) {
        EXPECT_TRUE(table.holds(table.key)) << table.path << " read twice";
    }
    // Some tables, such as fixedBuildingMapMap and Tree::orgFruitPos, are not reached through a
    // model's instance, so making new models does not by itself show that they were emptied.
    // Reading "[]" must leave them without the good row.
    startAndRead(false);
    for (const TableCase& table : all) {
        // The whole texts were not read in this last start, so nothing is asked of them.
        if (!kWhole.contains(table.path)) {
            EXPECT_FALSE(table.holds(table.key)) << table.path << " kept from the game before";
        }
    }
}

}  // namespace
}  // namespace kyv
