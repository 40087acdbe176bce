/*
 * Drives the CraftManager singleton from both sides: by direct calls such as craft and
 * finishQueue, and by server frames handed to receive. An order first takes materials and copper
 * and sends a frame; the job enters the queue when the reply brings its task id. update() then
 * marks it done once its time is up, and the reply to finishQueue delivers the output. The
 * fixture's small recipe table, 100 copper and 21 wood set the figures that the tests count with.
 */
#include "systems/crafting/CraftManager.h"

#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;

class CraftTest : public Holdings {
protected:
    static constexpr int kFlour = 1;
    static constexpr int kChest = 40;
    static constexpr int kBetterWell = 31;
    static constexpr int kMill = 22008;
    static constexpr int kWell = 22004;

    // Recipes 950 and 951 are there to be turned away: 950 makes item 777 and 951 consumes it, and
    // no such item is known. The wood lies in stacks of 5, 7 and 9 so that a test can see which
    // ones an order draws from.
    CraftTest() {
        crafts.loadJson(Json::parse(R"([
            {"id": 1, "type": 2, "require_id": [22008], "output": {"itemId": 42001, "amount": 2}, "recipe": "12001:4",
             "money": 10, "time": 60000, "expchr": 3, "exptown": 5, "amountLimitList": "1:2,5:9"},
            {"id": 40, "type": 2, "output": {"itemId": 35001, "amount": 1}, "recipe": "12002:1,12001:2", "time": 2700000},
            {"id": 31, "type": 9, "require_id": [22004], "output": {"itemId": 22005, "amount": 1}, "time": 1000},
            {"id": 950, "output": {"itemId": 777, "amount": 1}},
            {"id": 951, "output": {"itemId": 35001, "amount": 1}, "recipe": "777:1"}])"));
        townLevelSplit = {1000, 1000};
        game().money = 100;
        fill({{kWood, 5}, {kWood, 7}, {kWood, 9}, {kStone, 1}});
    }

    CraftManager& crafts = *CraftManager::instance;
};

TEST_F(CraftTest, TheRecipeBook) {
    EXPECT_FALSE(crafts.getRecipe(950) || crafts.getRecipe(951));
    EXPECT_EQ(crafts.getRecipe(kChest)->summary, "石料×1 木材×2 　　2700秒");
    EXPECT_EQ(crafts.getRecipe(kFlour)->amountLimitList[1].maxCount, 9);
    constexpr std::string_view kNotALimit = "which is not a town level and a count";
    // expectLog comes before the load that provokes the message. Of the five entries only 1:2 can
    // stand; three, 5:x, 7:1:1 and -2:1 are each logged and dropped, while the recipe itself is
    // kept.
    expectLog(kNotALimit);
    crafts.loadJson(Json::parse(R"([{"id": 952, "type": 3, "output": {"itemId": 22008, "amount": 1},
                                      "amountLimitList": "1:2,three,5:x,7:1:1,-2:1"}])"));
    EXPECT_EQ(logCount(kNotALimit), 4);
    ASSERT_EQ(crafts.getRecipe(952)->amountLimitList.size(), 1);
    EXPECT_EQ(crafts.getRecipe(952)->amountLimitList[0].maxCount, 2);
    constexpr std::string_view kNoSuchBuilding = "recipe 953 is made in the unknown building 22999";
    expectLog(kNoSuchBuilding);
    crafts.loadJson(Json::parse(R"([{"id": 953, "type": 8, "require_id": [22999, 22008],
                                      "output": {"itemId": 42001, "amount": 1}}])"));
    EXPECT_EQ(logCount(kNoSuchBuilding), 1);
    ASSERT_TRUE(crafts.getRecipe(953));
    EXPECT_THAT(crafts.getRecipeBybuildingId(kMill), Contains(crafts.getRecipe(953)));
    EXPECT_EQ(crafts.getUpgradeRecipe(kWell), crafts.getRecipe(kBetterWell));
    EXPECT_FALSE(crafts.getUpgradeRecipe(kMill));

    const auto known = [this] {
        return std::array{crafts.checkRecipeCraftable(kFlour, 1), crafts.checkRecipeCraftable(kChest, 1),
                          crafts.checkRecipeCraftable(kBetterWell, 1)};
    };
    EXPECT_THAT(known(), ElementsAre(true, false, true));
    crafts.clear();
    // clear() forgets flour, yet the well upgrade stays craftable without being unlocked again.
    // The 0197 list then unlocks 40 and passes over 99, which no recipe has.
    EXPECT_THAT(known(), ElementsAre(false, false, true));
    receive("0197 [40, 99]");
    EXPECT_THAT(known(), ElementsAre(false, true, true));

    expectLog(R"(rejected 0176 GET_MAKE_LIMIT_LIST: {"recipeId":99,"count":1})");
    receive(R"(0176 [{"recipeId": 99, "count": 1}, {"recipeId": 40, "count": 2}])");
    EXPECT_EQ(logCount(R"(rejected 0176 GET_MAKE_LIMIT_LIST: {"recipeId":99,"count":1})"), 1);
    receive(R"(0208 {"777": 1, "35001": 4})");
    EXPECT_EQ(std::tie(crafts.getRecipe(kChest)->madeCount, templateOf(35001).craftedTotal), std::tuple(2, 4));
}

TEST_F(CraftTest, AJobFromOrderToCollection) {
    Building& mill = build(kMill, 6);
    Building& well = build(kWell, 7);
    CharacterCard& card = addCard(2);
    card.craft = 1000;
    crafts.unlockRecipe(kChest);
    // Each refusal has its own cause: six rounds need 24 wood where the bag has 21, flour needs a
    // building, the well is the wrong one, and the chest, unlocked above so that this cannot be
    // the reason, names no building.
    EXPECT_FALSE(crafts.craft(kFlour, 6, &card, &mill));
    EXPECT_FALSE(crafts.craft(kFlour, 3, &card, nullptr));
    EXPECT_FALSE(crafts.craft(kFlour, 3, &card, &well));
    EXPECT_FALSE(crafts.craft(kChest, 1, &card, &mill));
    EXPECT_EQ(crafts.findCraftBuilding(kFlour), &mill);

    EXPECT_TRUE(crafts.craft(kFlour, 3, &card, &mill));
    EXPECT_FALSE(crafts.craft(kFlour, 1, nullptr, &mill));
    EXPECT_TRUE(crafts.craft(kBetterWell, 1, nullptr, &well));
    EXPECT_EQ(sent(), (Frames{"0008 2,1,3,5,6", "1008 7,0035 ", "0021 -1,31,5,7,1", "1008 7,0035 "}));
    EXPECT_EQ(slots(), "2:12001x9 3:12002x1");
    EXPECT_EQ(game().money, 70);
    EXPECT_THAT(crafts.getQueueList(), ElementsAre());

    receive("0008 101");
    receive("0021 102");
    EXPECT_EQ(crafts.checkCraftQueueTaskByRecipeId(kBetterWell), 102);
    EXPECT_EQ(card.taskId, 101);
    const CraftQueue& job = *crafts.getCraftQueueByTaskId(101);
    // Three rounds of 60000 ms make 180000. With the card's craft of 1000 the job is a fifth
    // shorter, 144000, plus one second; the restored job further down shows the same extra second.
    EXPECT_EQ(job.endTime - job.startTime, 145'000);
    wait(144'999ms);
    crafts.update();
    EXPECT_FALSE(job.done);
    wait(1ms);
    crafts.update();
    EXPECT_TRUE(job.done);

    bag().setUsableSlots(0);
    EXPECT_FALSE(crafts.finishQueue(101));
    bag().setUsableSlots(4);
    EXPECT_TRUE(crafts.finishQueue(101));
    EXPECT_TRUE(crafts.finishQueue(102));
    EXPECT_EQ(sent(), (Frames{"0009 101", "0022 102"}));
    receive("0009 ERROR");
    receive("0009 101,more");
    EXPECT_EQ(slots(), "0:42001x6 2:12001x9 3:12002x1");
    // Town experience counts rounds, 3 times 5, and so does craftedTotal: it grows by 3 although 6
    // pieces went into the bag.
    EXPECT_EQ(std::tie(game().townExp, templateOf(42001).craftedTotal), std::tuple(15, 3));
    EXPECT_FALSE(mill.busy || card.isBusy() || card.job.lock() || mill.currentJob.lock());
}

TEST_F(CraftTest, AJobThatCostsMoreCopperThanThePlayerHasIsRefused) {
    Building& mill = build(kMill, 6);
    game().money = 29;
    EXPECT_FALSE(crafts.craft(kFlour, 3, nullptr, &mill));
    EXPECT_THAT(sent(), ElementsAre());
    EXPECT_EQ(game().money, 29);
    EXPECT_EQ(slots(), "0:12001x5 1:12001x7 2:12001x9 3:12002x1");
    EXPECT_FALSE(mill.busy);

    game().money = 30;
    EXPECT_TRUE(crafts.craft(kFlour, 3, nullptr, &mill));
    EXPECT_EQ(game().money, 0);
}

TEST_F(CraftTest, ARefusedJobIsUndoneAndLaterRepliesStayPaired) {
    Building& mill = build(kMill, 6);
    CharacterCard& card = addCard(2);
    crafts.unlockRecipe(kChest);
    // The cap of 10 lies far below the purse, so the return to 100 copper shows that a refund is
    // not cut off by the cap.
    game().moneyCap = 10;
    crafts.craft(kFlour, 2, &card, &mill);
    crafts.craft(kChest, 1, nullptr, nullptr);
    sent();

    receive("0008 ERROR");
    receive("0008 5");
    receive("0008 6");
    // Replies are matched to orders by their sequence. ERROR undoes the flour order and has the
    // bag listed anew, 5 goes to the chest order, and 6 finds no order waiting and is dropped.
    EXPECT_EQ(sent(), Frames{"0024 "});
    EXPECT_EQ(game().money, 100);
    EXPECT_FALSE(mill.busy || card.taskKind != CardTaskKind::Idle);
    ASSERT_EQ(crafts.getQueueList().size(), 1u);
    EXPECT_EQ(crafts.checkCraftQueueTaskByRecipeId(kChest), 5);
}

TEST_F(CraftTest, RestoredJobsOutliveTheirCardAndBuilding) {
    const Building& mill = build(kMill, 6);
    addCard(2);
    receive(R"(0035 [{"id": 1, "recipe": 99, "count": 1}, {"id": 2, "recipe": 1, "count": 4, "startTime": 5000,
                      "cardId": 2, "mapIndex": 5, "buildingId": 6, "spendTime": 3000000000}])");
    ASSERT_EQ(crafts.getQueueList().size(), 1u);
    // 240000 - 12000000000, told in 32 bits.
    EXPECT_EQ(logCount("TASKID 2: LOCALNEEDTIME 240000, SERVERNEEDTIME: 12000000000, diff 885141888"), 1);
    const CraftQueue& job = *crafts.getQueueList()[0];
    // For four rounds townExp is already the total, 4 times 5, while cost and cardExp stay at the
    // recipe's 10 and 3. The end follows the local 240000 ms and not the server's figure: 5000 +
    // 240000 + 1000.
    EXPECT_EQ(std::tie(job.cost, job.cardExp, job.townExp, job.endTime), std::tuple(10, 3, 20, 246'000));
    EXPECT_TRUE(mill.busy && cards().getById(2)->isBusy());

    cards().clear();
    game().getMapById(kHomeFarmMapId)->eradicate();
    step();
    receive("0009 2");
    EXPECT_EQ(bag().getItemAmountByItemId(42001), 8);
}

TEST_F(CraftTest, SpeedingUpCostsJadeOnce) {
    game().diamond = 100;
    const CraftQueue& job = *crafts.addQueue(kChest, 1, currentTimeMillis(), 7, 0, 0, 0);
    EXPECT_EQ(crafts.getSpeedUpPrice(job), 18);
    wait(16min);
    // The new figure takes effect for a job that is already running: with about 29 of its 45
    // minutes left the price is now 20.
    crafts.loadJsonDynamicCost(Json::parse("20"));
    EXPECT_EQ(crafts.getSpeedUpPrice(job), 20);

    for (const char* frame : {"0174 OK", "0174 ERROR", "0174 7", "0174 8,20", "0174 7,20", "0174 7,20"}) {
        receive(frame);
    }
    // The toasts answer the malformed OK, then ERROR, then the unknown job 8. The frame for job 7
    // comes twice, but the second finds it done: jade falls once, from 100 to 80, and accelerated
    // names 7 once.
    EXPECT_THAT(takeToasts(), ElementsAre("参数错误", "加速失败，宝玉不足？", "加速失败！不存在的合成任务ID-8！"));
    EXPECT_EQ(game().diamond, 80);
    EXPECT_TRUE(job.done);
    EXPECT_THAT(crafts.accelerated, ElementsAre(7));
}

}  // namespace
}  // namespace kyv
