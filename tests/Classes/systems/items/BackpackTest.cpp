/*
 * Checks the bag as both the player's actions and the server's frames change it. Slots count from
 * zero in the code and from one in the frames, so slot 0 is sent and received as 1. Putting and
 * taking are all or nothing, and the held item is tracked through moves, sorting and new lists.
 * The later tests follow frames that reach beyond the bag, into chests, the team's recycle list
 * and rewards, where an entry that cannot be applied is skipped and the rest still count.
 */
#include "net/WSManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

using BackpackTest = Holdings;
using testing::ElementsAre;

TEST_F(BackpackTest, Stacking) {
    struct Case {
        std::vector<ItemAmount> before;
        int usable;
        ItemAmount put;
        bool fits;
        std::string after;
    };
    // {0, 0} stands for an empty slot. Wood stacks to 99 and axes to 1, and open stacks are topped
    // up before an empty slot is used: putting 5 into 99, empty, 98 sends 1 to the third slot and
    // 4 to the second. A put that does not fit whole changes nothing, as with 90 wood and one free
    // slot, which have room for 9 + 99 = 108 and not for 109. In the last case the wood lies
    // beyond the one usable slot, so it cannot be topped up.
    const Case cases[] = {
        {{{kWood, 60}}, 4, {kWood, 150}, true, "0:12001x99 1:12001x99 2:12001x12"},
        {{{kWood, 98}}, 1, {kWood, 1}, true, "0:12001x99"},
        {{{kWood, 99}, {0, 0}, {kWood, 98}}, 4, {kWood, 5}, true, "0:12001x99 1:12001x4 2:12001x99"},
        {{{0, 0}, {kWood, 10}}, 2, {kWood, 5}, true, "1:12001x15"},
        {{}, 1, {kWood, 99}, true, "0:12001x99"},
        {{{kAxe, 1}}, 3, {kAxe, 2}, true, "0:3001x1 1:3001x1 2:3001x1"},
        {{{kAxe, 1}}, 2, {kAxe, 2}, false, "0:3001x1 1:3001x1"},
        {{{kWood, 90}}, 2, {kWood, 109}, false, "0:12001x99 1:12001x99"},
        {{{kStone, 1}, {kWood, 1}}, 1, {kWood, 1}, false, "0:12002x1 1:12001x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        fill(c.before, c.usable);
        const auto item = stack(c.put.itemId, c.put.amount);
        // tryPut is asked first because put alters the bag, and both answers must be about the
        // same state.
        EXPECT_EQ(bag().tryPut(*item), c.fits);
        EXPECT_EQ(bag().put(*item), c.fits);
        EXPECT_EQ(slots(), c.after);
    }
}

TEST_F(BackpackTest, QualityKeepsStacksApartAndAServerIdOnlyFailsTheFitCheck) {
    fill({{kWood, 1}}, 1);
    const auto other = stack(kWood);
    other->setQuality(2);
    EXPECT_FALSE(bag().put(*other));

    other->setQuality(1);
    other->portalId = 4;
    waitOutThrottle();
    // A portalId makes tryPut refuse what put still merges into the wood stack, so for such an
    // item a false from tryPut does not mean that put would fail.
    EXPECT_FALSE(bag().tryPut(*other));
    EXPECT_THAT(takeToasts(), ElementsAre("包袱已满！"));
    EXPECT_TRUE(bag().put(*other));

    fill({}, 1);
    const auto axe = stack(kAxe);
    EXPECT_TRUE(bag().tryPutMultiple(std::vector<const Item*>(2, axe.get()))) << "each item is tried alone";
}

TEST_F(BackpackTest, TakingIsAllOrNothingInSlotOrder) {
    fill({{kWood, 5}, {kStone, 1}, {kWood, 7}, {kWood, 9}});
    bag().equip(0);
    EXPECT_FALSE(bag().consumeItem(kWood, 22, true));
    EXPECT_FALSE(bag().consumeItemByUniqueId(2, 8, true));
    EXPECT_FALSE(game().backpackCheckPending);

    // The 12 are taken as 5 and 7 from the first two wood stacks, and the 9 is not touched. Slot 0
    // runs empty on the way, which lets go of the held stack.
    EXPECT_TRUE(bag().consumeItem(kWood, 12, true));
    EXPECT_EQ(slots(), "1:12002x1 3:12001x9");
    EXPECT_TRUE(game().backpackCheckPending);
    bag().putAndClean(stack(kAxe));
    EXPECT_FALSE(bag().heldItem()) << "the hand is empty although its slot has been filled again";
}

TEST_F(BackpackTest, TheHeldItemStaysHeldThroughMovesAndSorting) {
    fill({{kAxe, 1}, {kWood, 5}}, 4);
    bag().equip(0);
    bag().moveItem(0, 3);
    bag().moveItem(1, 3);
    // Slot 4 lies past the four usable ones, and slot 0 was emptied by the first move, so neither
    // of the last two moves sends a frame. The move before them swapped axe and wood, and the hand
    // followed the axe to slot 1.
    bag().moveItem(1, 4);
    bag().moveItem(0, 2);
    EXPECT_EQ(sent(), (Frames{"0014 1,4", "0014 2,4"}));
    EXPECT_EQ(slots(), "1:3001x1 3:12001x5");
    EXPECT_EQ(bag().heldItem(), bag().at(1));

    receive(
        R"(0235 {"gridCount": 4, "list": [{"id": 1, "itemId": 3001, "amount": 1}, {"id": 2, "itemId": 12001, "amount": 5}]})");
    EXPECT_EQ(bag().heldSlot(), 0);
    receive(R"(0024 {"gridCount": 4, "list": [{"id": 1, "itemId": 12001, "amount": 5}]})");
    EXPECT_FALSE(bag().heldItem());
}

TEST_F(BackpackTest, DestroyingRefundsAFifthUnlessThePurseIsFull) {
    templateOf(kWood).sellPrice.money = 7;
    fill({{kWood, 3}, {kWood, 3}});
    bag().destroyItem(0);
    // Three wood at 7 make 21, and a fifth of that, 4.2, is paid out as 4.
    EXPECT_EQ(game().money, 4);

    game().moneyCap = 4;
    bag().destroyItem(1);
    bag().destroyItem(2);
    EXPECT_EQ(slots(), "1:12001x3");
    EXPECT_EQ(sent(), Frames{"0060 1"});
    EXPECT_THAT(takeToasts(), ElementsAre("铜钱已达到当前等级的上限，请提升等级。", "格子为空！"));
}

TEST_F(BackpackTest, BaitGoesOnARodAndTheOldBaitComesBack) {
    fill({{kRod, 1}, {kWorm, 5}, {46002, 8}, {kWood, 1}}, 4);
    EXPECT_THAT(bag().at(1)->getAttachableItems(), ElementsAre(bag().at(0)));
    bag().at(3)->attachTo(bag().at(0));
    bag().at(1)->attachTo(bag().at(0));
    // Changing bait takes two frames in a fixed order: 0207 brings the worms back into the bag,
    // then 0010 puts the new bait on. The attempt with wood sent nothing.
    bag().at(2)->attachTo(bag().at(0));
    EXPECT_EQ(sent(), (Frames{"0010 2,1", "0207 1", "0010 3,1"}));
    EXPECT_EQ(slots(), "0:5001x1 1:46001x5 3:12001x1");

    bag().putAndClean(stack(kAxe));
    EXPECT_FALSE(bag().at(0)->detach());
    EXPECT_EQ(bag().at(0)->attachedItem->amount, 8);
}

TEST_F(BackpackTest, AListWithSeveralKeysNamesAStackOnceForEach) {
    fill({{kRod, 1}, {kWood, 1}});
    EXPECT_THAT(bag().getItemListByTypeIdMulti({ItemType::FishingRod, ItemType::Any}),
                ElementsAre(bag().at(0), bag().at(0), bag().at(1)));
}

TEST_F(BackpackTest, TheServersListReplacesTheSlotsAndSkipsWhatCannotBe) {
    fill({{kStone, 1}, {kStone, 1}, {kStone, 1}, {kStone, 1}});
    const std::vector<int>& layouts = listen(GameCustomEvent::UPDATE_BACKPACK_LAYOUT);
    const std::vector<int>& screens = listen(GameCustomEvent::UPDATE_BACK_PACK);
    // Id 3 lands in slot 2. Four rows are skipped: the unknown item 777, an amount of 0, id 121,
    // and the row without an id. The stones are not in the list and are gone afterwards.
    receive(R"(0024 {"gridCount": 30, "list": [
        {"id": 1, "type": 4, "itemId": 4001, "amount": 1, "quality": 1, "hp": 12, "portalId": null, "enable": true},
        {"id": 3, "type": 5, "itemId": 5001, "amount": 1, "hp": 9, "objectId": 6, "filler": {"itemId": 46001, "amount": 4}},
        {"id": 5, "itemId": 777, "amount": 1}, {"id": 6, "itemId": 12001, "amount": 0},
        {"id": 121, "itemId": 12001, "amount": 1}, {"itemId": 12001, "amount": 1}]})");
    EXPECT_EQ(slots(), "0:4001x1 2:5001x1");
    EXPECT_EQ(bag().usableSlotCount(), 30);
    const Item& can = *bag().at(0);
    const Item& rod = *bag().at(2);
    EXPECT_EQ(std::tie(can.useLeft, can.portalId, can.locked), std::tuple(12, -1, false));
    // The rod's hp of 9 is not taken over as uses left, unlike the can's 12.
    EXPECT_EQ(std::tie(rod.useLeft, rod.objectId, rod.locked), std::tuple(0, 6, true));
    EXPECT_EQ(rod.attachedItem->amount, 4);
    EXPECT_EQ(logCount("is skipped"), 4);
    // Without the HUD only the layout is told.
    EXPECT_EQ(layouts.size(), 1u);
    EXPECT_THAT(screens, ElementsAre());

    // A stack that a list put beyond the usable slots goes with the next list that leaves it out.
    receive(
        R"(0024 {"gridCount": 30, "list": [{"id": 1, "itemId": 4001, "amount": 1}, {"id": 40, "itemId": 12001, "amount": 2}]})");
    EXPECT_EQ(slots(), "0:4001x1 39:12001x2");
    receive(R"(0024 {"gridCount": 30, "list": [{"id": 1, "itemId": 4001, "amount": 1}]})");
    EXPECT_EQ(slots(), "0:4001x1");
}

TEST_F(BackpackTest, AReplyThatIsNotValidOnlyEndsTheCheck) {
    fill({{kWood, 5}}, 40);
    game().diamond = 100;
    for (const char* frame : {"0024 ERROR", "0235 {}", R"(0024 {"gridCount": 121, "list": []})"}) {
        // The flag is raised by hand for each frame, since a reply that cannot be used must still
        // lower it.
        WSManager::instance->backpackChecking = true;
        receive(frame);
        EXPECT_FALSE(WSManager::instance->backpackChecking) << frame;
    }
    receive("0234 ERROR");
    receive("0234 121");
    EXPECT_EQ(slots(), "0:12001x5");
    EXPECT_EQ(bag().usableSlotCount(), 40);
    EXPECT_THAT(takeToasts(), ElementsAre());

    receive("0234 41");
    EXPECT_EQ(bag().usableSlotCount(), 41);
    EXPECT_EQ(game().diamond, 50);
}

TEST_F(BackpackTest, ChestRepliesFillAndEmptySingleSlots) {
    const Ref<Box> box = make<Box>();
    box->slots.resize(3);
    box->slots[1] = stack(kStone, 2);
    game().boxTable[4] = box;
    // operator[] creates the entry, so that checkData(9) turning false at the end shows the
    // jewel's data going together with its chest slot.
    AccessoriesManager::instance->owned[9];

    // Unlike a bag list, a chest reply fills single slots: the stone in slot 1 stays although no
    // row names it. Id 4 is past the three slots, and chest 5 is not in the table.
    receive(
        R"(0161 4,[{"id": 1, "itemId": 45001, "amount": 1, "portalId": 9}, {"id": 4, "itemId": 12001, "amount": 1}])");
    receive(R"(0161 5,[{"id": 3, "itemId": 12001, "amount": 1}])");
    EXPECT_FALSE(box->at(0)->locked);
    EXPECT_EQ(box->at(1)->itemId, kStone);
    EXPECT_FALSE(box->at(2));

    fill({{kAxe, 1}});
    bag().equip(0);
    EXPECT_TRUE(box->get(1));
    EXPECT_EQ(bag().heldSlot(), 0);

    receive("0061 4,4");
    receive("0061 4,1");
    EXPECT_FALSE(box->at(0));
    EXPECT_FALSE(AccessoriesManager::instance->checkData(9));
}

TEST_F(BackpackTest, RecyclingAndTheTeamsRecycleList) {
    fill({{kWood, 5}, {0, 0}, {kStone, 2}, {kCarrot, 1}});
    // Slot 4 holds one carrot, too few for the 2 asked, so it is left alone, while the 120 copper
    // is still paid in full.
    receive(R"(0324 120,{"3": 2, "1": 1, "4": 2})");
    EXPECT_EQ(game().money, 120);
    EXPECT_EQ(slots(), "0:12001x4 3:10005x1");

    const std::string list = R"([{"id": 8, "sourceId": 3, "item": {"itemId": 12001, "amount": 6, "quality": 1}}])";
    receive("0280 " + list);
    EXPECT_EQ(SocializeSystem::instance->getRecycleItem(8)->amount, 6);
    receive("0282 " + list);
    EXPECT_TRUE(SocializeSystem::instance->recycleEntries.empty());
    EXPECT_EQ(slots(), "0:12001x10 3:10005x1");
}

TEST_F(BackpackTest, ARewardIsAppliedInOrderAndUnknownPartsAreSkipped) {
    fill({});
    CharacterCard& card = addCard(2);
    receive(R"(0089 {"money": 30, "rechargeableCoin": 5,
        "itemList": [{"itemId": 777, "amount": 1}, {"itemId": 12001, "amount": 100}],
        "cardApproveMap": [{"targetId": 2, "value": 3}], "npcApproveMap": [{"targetId": 1, "value": 3}],
        "cardExpMap": [{"targetId": 9, "value": 1}, {"targetId": 2, "value": 0}, {"targetId": 2, "value": 7}]})");
    EXPECT_EQ(std::tie(game().money, game().diamond, card.exp, card.favour), std::tuple(30, 5, 7, 3));
    EXPECT_EQ(slots(), "0:12001x99 1:12001x1");
    // The order of the toasts does not follow the frame: experience is told before favour,
    // although the frame names favour first. The unknown card 9 and the gain of 0 say nothing.
    EXPECT_THAT(takeToasts(), ElementsAre("获得了5宝玉！", "卡2获得了7经验！", "卡2好感度+3！"));
}

}  // namespace
}  // namespace kyv
