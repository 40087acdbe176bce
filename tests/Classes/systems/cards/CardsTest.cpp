/*
 * Drives the card, accessory, sleep and card pool managers by direct calls and by server frames
 * passed to receive(), then checks the resulting state, toasts and requests. The managers are
 * singletons, so the steps of a test build on one another and their order matters. sent() hands
 * over the requests gathered since its last call, and build() calls it too, so frames sent before
 * a build() do not show up in later checks.
 */
#include "actors/npc/ScriptSystem.h"
#include "foundation/Utilities.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/IAPManager.h"
#include "systems/cards/SleepManager.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "systems/cards/StageController.h"
#include "tests/Classes/systems/Holdings.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/House.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;

class CardsTest : public Holdings {
protected:
    static constexpr int kCottage = 22001;
    static constexpr int kHome = 22013;
    static constexpr int kBed = 36001;
    static constexpr int kBeads = 45001;

    // The level table is a global that CardLevels empties, so it is set again for each test. Its
    // numbers are the experience that fills levels 1, 2 and 3.
    CardsTest() {
        characterlevelSplit = {10, 20, 30};
        jewels.parseTemplateJson(Json::parse(R"([{"itemId": 45001, "rarity": 1, "build": 100, "buildMax": 120}])"));
    }

    static std::vector<int> ids(const CharacterSystem::Cards& list) {
        std::vector<int> result;
        std::ranges::transform(list, std::back_inserter(result), &CharacterCard::id);
        return result;
    }

    AccessoriesManager& jewels = *AccessoriesManager::instance;
};

TEST_F(CardsTest, CardLevels) {
    struct Case {
        int total, level, exp;
    };
    // A full bar stays on its level; the next point opens the new one. So 10 is level 1 with 10,
    // 11 is level 2 with 1, and 31 = 10 + 20 + 1 is level 3 with 1. At the last level the
    // experience stops at 30.
    for (const Case c : {Case{0, 1, 0}, {10, 1, 10}, {11, 2, 1}, {30, 2, 20}, {31, 3, 1}, {1000, 3, 30}}) {
        CharacterCard card;
        card.addExp(c.total);
        EXPECT_EQ(std::tie(card.level, card.exp), std::tie(c.level, c.exp)) << c.total;
        EXPECT_EQ(card.isMaxExp(), c.level == 3);
    }
    characterlevelSplit.clear();
    CharacterCard card;
    card.addExp(1000);
    EXPECT_EQ(std::tie(card.level, card.exp), std::tuple(1, 1000));
}

TEST_F(CardsTest, AccessoryLevelsAndPreviews) {
    struct Case {
        int total, level, exp, bar;
    };
    // One point is enough to leave level 1, and it already counts towards the 20 of level 2. After
    // that a bar must be passed: 20 is still level 2, while 51 = 20 + 30 + 1 is level 4 with 1.
    for (const Case c :
         {Case{0, 1, 0, 20}, {1, 2, 1, 20}, {20, 2, 20, 20}, {21, 3, 1, 30}, {50, 3, 30, 30}, {51, 4, 1, 43}}) {
        Accessory jewel;
        EXPECT_EQ(jewel.addExpLevel(c.total), c.level);
        EXPECT_EQ(jewel.previewLevel(c.total), (Accessory::Bar{c.exp, c.bar}));
        jewel.setTotalExp(c.total);
        EXPECT_EQ(std::tuple(jewel.level, jewel.exp, jewel.expMax()), std::tuple(c.level, c.exp, c.bar)) << c.total;
    }
    Accessory jewel = *jewels.getTemplate(kBeads);
    EXPECT_EQ(jewel.previewBuild(30), 60);
    jewel.setTotalExp(9'999'999);
    EXPECT_EQ(std::tie(jewel.level, jewel.exp), std::tuple(59, 5610));

    // Level 3 covers the totals 21 to 50. With 3 as a limit, 49 stands at 29 of 30 and gives true,
    // while 50 fills the bar and gives false.
    jewel.levelLimits = {3};
    jewel.setTotalExp(49);
    EXPECT_TRUE(jewel.isUpgradeSkill());
    jewel.setTotalExp(50);
    EXPECT_FALSE(jewel.isUpgradeSkill());

    EXPECT_EQ(jewels.calculateAmount(100, 0, 2, 2), 1);
    EXPECT_EQ(jewels.calculateAmount(7, 0, 2, 2), 2);
    EXPECT_EQ(jewels.calculateAmount(10, 0, 2, 3), 6);
    EXPECT_EQ(jewels.calculateAmount(10, 0, 3, 2), 0);
}

TEST_F(CardsTest, AnAccessoryIsWornUpgradedAndTakenOff) {
    CharacterCard& card = addCard(7);
    card.build = 400;
    // operator[] creates these entries, which leaves 3 as the lowest free id for the accessory
    // that is put on below.
    for (const int id : {1, 2, 4}) {
        jewels.owned[id];
    }
    fill({{kWood, 1}, {kBeads, 1}, {44001, 3}}, 3);
    EXPECT_FALSE(card.equipAccessory(bag().at(0)));
    EXPECT_TRUE(card.equipAccessory(bag().at(1)));
    EXPECT_EQ(card.wornAccessory()->id, 3);
    EXPECT_EQ(card.build, 500);
    EXPECT_DOUBLE_EQ(card.getBuildCoefficient(), 0.12) << "the bonus counts twice";

    // Wood is no upgrade material, so this call sends nothing. The 0169 frame checked at the end
    // comes from slot 2, written as 3 because the frames count slots from 1.
    jewels.upgradeAccessory(3, 0);
    jewels.upgradeAccessory(3, 2);
    jewels.upgradeSkillAccessory(3, {{0, 1}, {2, 2}});
    // A total of 21 is level 3, hence the toast. The new build replaces the old bonus in the
    // card's sum: 400 + 150 = 550.
    receive(R"(0363 {"id": 3, "exp": {"value": 21}, "build": 150, "skill": {"level": 2}})");
    receive(R"(0169 {"id": 8})");
    EXPECT_EQ(card.build, 550);
    EXPECT_THAT(takeToasts(), ElementsAre("升到了3级"));
    EXPECT_FALSE(jewels.checkData(8));

    bag().setUsableSlots(0);
    EXPECT_FALSE(card.unequipAccessory());
    bag().setUsableSlots(1);
    EXPECT_TRUE(card.unequipAccessory());
    // The bonus taken away is the current one, 550 - 150 = 400. portalId ties the bag item to
    // entry 3, which stays owned with -1 for no wearer.
    EXPECT_EQ(std::tie(card.build, bag().at(0)->portalId, jewels.owned[3].ownerCardId), std::tuple(400, 3, -1));
    EXPECT_EQ(sent(), (Frames{"0166 7,2", "0169 3,3", "0363 3,1:1-3:2", "0167 7"}));
}

TEST_F(CardsTest, TheLoginListsBuildCardsSquadsAndTheAvatar) {
    // The accessories arrive before the cards, whose treasureId refers to them: card 5 ends with
    // build 1 + 9 = 10.
    receive(R"(0170 [{"id": 6, "itemId": 45001, "build": 9, "exp": {"value": 21}}, {"id": 7, "itemId": 777}])");
    receive(
        R"(0016 [{"id": 5, "exp": {"value": 11}, "stamina": 25, "spMax": 100, "hpMax": 50, "build": 1, "treasureId": 6,
                      "talkProgress": 12, "taskType": "CardSleep", "statsSwitchList": [0, 1], "skill": {"level": 1}},
                     {"id": 3, "treasureId": 7}, {"id": 3}, {"id": 777}, {}])");
    receive("0017 3,-1,8:5,3,-1,5");
    receive("0074 5,1");
    receive("0380 [3, 8]");
    EXPECT_EQ(sent(), Frames{"0380 "});

    EXPECT_THAT(ids(cards().getCards()), ElementsAre(5, 3));
    CharacterCard* five = cards().getById(5);
    CharacterCard* three = cards().getById(3);
    EXPECT_EQ(std::tie(five->level, five->effectiveSpMax, five->effectiveHpMax, five->build),
              std::tuple(2, 102, 51, 10));
    EXPECT_EQ(five->taskKind, CardTaskKind::Sleeping);
    EXPECT_THAT(five->workSwitches, ElementsAre(0, 1, 0, 0));
    // Talk progress is stored under the card id plus 10000. Card 3 sent none, so it gets no entry.
    EXPECT_THAT(ScriptSystem::instance->talkProgressMap, Contains(std::pair(10005, 12)));
    EXPECT_FALSE(ScriptSystem::instance->talkProgressMap.contains(10003));
    EXPECT_FALSE(three->accessory);
    EXPECT_THAT(cards().getAllSquads()[0]->cards, ElementsAre(three, nullptr, nullptr));
    EXPECT_EQ(cards().getCurrentCard(), five);

    cards().setCurrent(3, true);
    receive("0074 5,9");
    EXPECT_EQ(cards().getCurrentCard(), five) << "card 3 has left, and there is no squad 9";
    // The frame carries the card's own build, so the accessory's 9 has to be added again: 20 + 9 =
    // 29.
    receive(R"(0070 {"id": 5, "build": 20, "exp": {"value": 31}, "skill": {"level": 2}})");
    EXPECT_EQ(std::tie(five->level, five->build, five->skillLevel), std::tuple(3, 29, 2));

    cards().removeCardFromAllSquads(three);
    cards().saveSquadList();
    EXPECT_EQ(sent(), Frames{"0018 -1,-1,-1:5,-1,-1,1"});

    receive("0195 [3, 8]");
    EXPECT_THAT(StageController::getInstance()->getStageCardList(), ElementsAre(three));
    cards().clear();
    EXPECT_THAT(StageController::getInstance()->getStageCardList(), ElementsAre());
}

TEST_F(CardsTest, WhoIsOfferedForWorkAndForBed) {
    Building& house = build(kCottage, 1);
    playAs(1);
    addCard(2).taskId = 9;
    CharacterCard& sleeper = addCard(3);
    sleeper.taskId = 4;
    sleeper.taskKind = CardTaskKind::Sleeping;
    addCard(4).setCraftadable(true);
    addCard(5).setCardLeaveSquad(true);
    addCard(6).sp = 10;
    // Cards 1 to 6 get a stamina maximum and a house. Card 7 is added after the loop, so it has no
    // house and appears in none of the lists below.
    for (CharacterCard* card : cards().getCards()) {
        card->effectiveSpMax = 10;
        card->setHouse(&house);
    }
    addCard(7);

    // The avatar and the cards with a task are not offered. The switch set on card 4 keeps it out
    // of crafting, while building still takes it.
    EXPECT_THAT(ids(cards().getCardsAvailableForWork(WorkKind::Craft)), ElementsAre(6));
    EXPECT_THAT(ids(cards().getCardsAvailableForWork(WorkKind::Build)), ElementsAre(4, 6));
    // Card 3 is listed although sleeping is a task, unlike card 2 with its other task. Card 6 is
    // left out because its stamina is full, 10 of 10.
    EXPECT_THAT(ids(cards().getWakeCardsWithHouse()), ElementsAre(3, 4, 5));
    EXPECT_THAT(ids(cards().getCardsUnWidthSquad()), ElementsAre(2, 3, 4, 5, 6));
    EXPECT_EQ(sent(), Frames{"0361 0,0,0,1,4"});

    // The visit makes card 6 the avatar, which frees card 1 for work. Stamina spent during the
    // visit does not count: card 6 has its 10 afterwards.
    cards().startVisit(6);
    EXPECT_THAT(ids(cards().getCardsAvailableForWork(WorkKind::Craft)), ElementsAre(1));
    cards().getCurrentCard()->useStamina(4);
    cards().stopVisit();
    EXPECT_EQ(cards().getById(6)->sp, 10);

    // Removing a house must also clear it from its residents, or they would keep a pointer to a
    // building that is gone.
    game().getMapById(kHomeFarmMapId)->removeBuildingById(1);
    EXPECT_THAT(cards().getCardsWithHouse(), ElementsAre());
}

TEST_F(CardsTest, TheStoryCardMovesIntoTheHomeAndThenGivesFragments) {
    cards().parseGradeUpShardJson(Json::parse(R"([{"type": 9, "values": [10, 20]}])"));
    cards().parseCardTemplatesJson(Json::parse(R"([{"id": 2, "rarity": 9, "stamina": 95}])"));
    build(kCottage, 1);
    Building& home = build(kHome, 4);
    // The first call creates card 2 and houses it; the second finds it owned, gives fragments and
    // sends no further request.
    cards().unLockJiangYueYa();
    cards().unLockJiangYueYa();

    const CharacterCard& card = *cards().getById(2);
    EXPECT_EQ(std::tuple(card.sp, card.fragments, card.getHouseBuilding()), std::tuple(159, 10, &home));
    EXPECT_EQ(sent(), Frames{"0058 2,4,5,1"});
    EXPECT_THAT(cards().getTemplate(2)->classUpFragments, ElementsAre(10, 20));
    EXPECT_EQ(cards().getUnownedCardList().size(), cards().templates().size() - 1);
}

TEST_F(CardsTest, RoomListsSeatOnlyWhatExists) {
    auto& house = dynamic_cast<House&>(build(kCottage, 2));
    build(kBed, 3);
    const CharacterCard& card = addCard(3);
    receive(R"(0082 {"mapIndex": 5, "id": 3, "npcRoom": [-1], "cardRoom": [3]})");
    receive(R"(0119 2,5,{"expire": [-1], "cardRoom": [3]})");
    EXPECT_FALSE(card.hasHouse());
    // The room is the index in cardRoom, so card 3 gets room 1 even though the unknown card 8
    // before it is dropped. Neither 8 nor NPC 12 counts as a resident.
    receive(R"(0082 {"mapIndex": 5, "id": 2, "npcRoom": [-1, -1, 12, -1], "cardRoom": [8, 3]})");
    EXPECT_EQ(std::tuple(card.getHouse(), card.room, house.residentCount), std::tuple(&house, 1, 1));
}

TEST_F(CardsTest, SleepersWakeOneAFrameOnceTheirBedIsThere) {
    SleepManager& sleep = *SleepManager::instance;
    // endTime carries a length in milliseconds, not a point in time: 90,000 less the 25 seconds
    // waited leaves 65,000.
    const auto record = [](int card, int duration) {
        return Json::object({{"id", card},
                             {"cardId", card},
                             {"mapIndex", 5},
                             {"buildingId", 2},
                             {"startTime", currentTimeMillis()},
                             {"endTime", duration}});
    };
    receive("0102 " + Json::array({record(1, 20'000), record(2, 20'000), record(3, 90'000)}).dump());
    for (const int id : {1, 2, 3}) {
        addCard(id).effectiveSpMax = 100;
    }
    wait(25s);
    sleep.update();
    EXPECT_EQ(sleep.getLeftWakeUp(3), 65'000);

    // Cards 1 and 2 were due after 20 seconds, but their wake requests wait until building 2
    // exists.
    dynamic_cast<Bed&>(build(kBed, 2)).berths = {1, 2, 3};
    sleep.update();
    EXPECT_EQ(sent(), Frames{"0101 5,2,1"});
    sleep.update();
    sleep.update();
    EXPECT_EQ(sent(), Frames{"0101 5,2,2"});

    sleep.wakeUpCard(3);
    EXPECT_EQ(cards().getById(3)->sp, 20) << "two whole intervals of ten";
    EXPECT_FALSE(sleep.getTimeData(3));
}

TEST_F(CardsTest, PoolsAndPortraitAnchors) {
    // An id that is no number is left out, and a pool without odds is kept with none; the log says so.
    expectLog("cardPool: pool 9 ");
    IAPManager::instance->parseCardPoolJson(
        Json::parse(R"([{"id": 9, "characterCardIdProbabilityMap": {"12": "0.015", "7x": "0.1", "3": "x", "": "1"}},)"
                    R"({"id": 9}])"));
    // A card without a name or rarity is kept, and told.
    expectLog("has no name or rarity");
    cards().parseCardTemplatesJson(Json::parse(R"([{"id": 91, "name": "甲", "rarity": 1}, {"id": 92, "rarity": 1},)"
                                               R"({"id": 93, "name": "丙", "rarity": "1"}])"));
    EXPECT_EQ(logCount("has no name or rarity"), 2);
    EXPECT_EQ(cards().getTemplate(93)->rarity, 0);
    // Both records have id 9, and the lookup returns the one with odds. Its key "3" stays with 0.0
    // because "x" is no number; "7x" and the empty key are the two logged.
    const auto& odds = IAPManager::instance->getCardPoolById(9)->probabilities;
    ASSERT_EQ(odds.size(), 2u);
    EXPECT_EQ(std::tie(odds[0].cardId, odds[0].probability, odds[1].probability), std::tuple(12, 0.015, 0.0));
    EXPECT_EQ(logCount("which is no card or item id"), 2);
    EXPECT_EQ(logCount("pool 9 lists no odds"), 1);

    SpinePosDataProvider& portraits = *SpinePosDataProvider::instance;
    portraits.loadJson(Json::parse(R"([{"id": 12, "type": 1, "AnchorPointMap": {"3": 150}}])"));
    // The stored anchor comes back with its sign turned, and a missing key gives 0. The type is
    // part of the lookup, so the same id finds nothing as a card.
    EXPECT_EQ(portraits.getPosY(SpineType::Npc, 12, 3), -150);
    EXPECT_EQ(portraits.getPosY(SpineType::Npc, 12, 4), 0);
    EXPECT_FALSE(portraits.getPosData(SpineType::Card, 12));
}

}  // namespace
}  // namespace kyv
