/*
 * Checks CollectionSystem, which tracks what the player holds, which entries were looked at and
 * which rewards were claimed. Progress frames say what is held, and marks, sent by the server or
 * set locally, say what was seen; page warnings combine the two. The system is a singleton, so the
 * frames and marks in a test add up in the order given.
 */
#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/events/EventNames.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;
using Page = CollectionChildType;
using State = CollectionSystem::EntryState;

class Codex : public test::ModelTest {
protected:
    CollectionSystem& codex = *CollectionSystem::instance;
};

TEST_F(Codex, TheServersMarksReplaceOurs) {
    codex.addCardUnread(1, 1);
    // Keys are kind and id joined by a colon, and the meaning of a value depends on the kind. For
    // an item even 0 means seen; for guide tips and 12 it means unread, and for talk 2 does. The
    // key "2" has no id and must not be taken for NPC 0. Card 1 is new again because the frame
    // does not list it.
    receive(R"(0321 {"3:7":0,"7:42":1,"7:43":2,"8:2":0,"12:10005":0,"12:5":1,"10:0":0,"2":1})");
    EXPECT_TRUE(codex.checkNewCard(1));
    EXPECT_FALSE(codex.checkNewCollection(UnReadType::Item, 7)) << "any mark means seen";
    EXPECT_TRUE(codex.checkNewNpc(0));
    EXPECT_FALSE(codex.checkTalkUnreadByUid(42));
    EXPECT_TRUE(codex.checkTalkUnreadByUid(43));
    EXPECT_FALSE(codex.checkTalkUnreadByUid(44));
    EXPECT_FALSE(codex.checkTalkUnread());
    EXPECT_TRUE(codex.checkGuideTipsUnread(2));
    EXPECT_FALSE(codex.checkGuideTipsUnread(3));
    EXPECT_TRUE(codex.checkNewLicheng(5, 2));
    EXPECT_FALSE(codex.checkNewLicheng(5, 1));
    EXPECT_TRUE(codex.checkNewLicheng(6, 1));
    EXPECT_EQ(MailBoxSystem::instance->entries[MailBoxEntry::NewArrival].state, IconAndNumber::State::Something);
}

TEST_F(Codex, ATableOfPlacesLoadedAgainReplacesTheOneBefore) {
    loadSampleData();
    const Json places = Json::parse(
        R"([{"itemId": 12001, "mapPosition": [{"mapId": 5, "mapX": 55, "mapY": 23, "description": "枫树"},
                                               {"mapId": 9, "mapX": 16, "mapY": 25, "description": "松林"}]}])");
    // Loading twice must leave two places for the item, not four.
    codex.loadNavigatableDataJson(places);
    codex.loadNavigatableDataJson(places);
    ASSERT_EQ(codex.navigation.size(), 1u);
    ASSERT_EQ(codex.navigation.at(12001).size(), 2u);
    EXPECT_EQ(codex.navigation.at(12001)[1].description, "松林");
}

TEST_F(Codex, MarksAreWrittenThrough) {
    codex.setMissionUnread(5, 1);
    codex.setCardUnread(5, 1);
    codex.setNpcUnread(5, 1);
    codex.setItemUnread(5, 0);
    codex.setPetUnread(5, 1);
    codex.setAnimalUnread(5, 1);
    // Talk and guide tips take an unread flag but write the opposite: true goes out as 0 and false
    // as 1.
    codex.setTalkUnread(5, true);
    codex.setGuideTipsUnread(5, false);
    codex.setBackpackItemId(5, 1);
    codex.setNewArrival(0);
    codex.setVudIzeCardUnread(5, 1);
    // The second argument is folded into the key: 5 with 2 becomes 10005, while 5 with 1 stays 5.
    codex.setLichengUnread(5, 2, 1);
    // The add form changes the local mark and sends nothing, so the list below has no frame for 6.
    codex.addMisssionUnread(6, 1);
    EXPECT_EQ(sent(),
              (Frames{"0320 0:5,1", "0320 1:5,1", "0320 2:5,1", "0320 3:5,0", "0320 4:5,1", "0320 5:5,1", "0320 7:5,0",
                      "0320 8:5,1", "0320 9:5,1", "0320 10:0,0", "0320 11:5,1", "0320 12:10005,1"}));
    EXPECT_TRUE(codex.checkTalkUnread());
    EXPECT_TRUE(codex.checkNewArrival());
    EXPECT_FALSE(codex.checkNewLicheng(5, 2));
    EXPECT_FALSE(codex.checkNewMission(6));
}

TEST_F(Codex, APageWarnsUntilItsEntriesAreSeen) {
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":5,"10002":1,"10003":1}},
                     "2":{"type":3,"displayGroup":6,"require":{"2":1}}})");
    const auto& refreshes = listen(GameCustomEvent::UPDATE_PLAYER_INFORMATION_VIEW);
    receive(R"(0260 {"itemMap":{"10003":1}})");
    EXPECT_TRUE(refreshes.empty());
    receive(R"(0260 {"itemMap":{"10005":1,"10002":9,"12001":1},"petMap":{"2":1},"cardList":[4]})");
    EXPECT_EQ(refreshes.size(), 1u);

    // Entries are counted once held, whatever amount is required: 10005 counts with 1 against 5.
    // The second progress frame replaced the first, so 10003 is no longer held.
    EXPECT_EQ(codex.checkMissionFinshAmount(Page::Plant, CollectionType::Item, 1), 2);
    EXPECT_EQ(codex.checkMissionFinshAmount(Page::Food, CollectionType::Item, 1), 0);
    // The ids keep the order of the mission's JSON text and are not sorted.
    EXPECT_EQ(codex.getCollectionMission(CollectionType::Item), (std::vector{10005, 10002, 10003}));
    EXPECT_FALSE(codex.checkCollectionItemChildtype(12001));

    codex.setItemUnread(10005, 0);
    // A mark does not make up for an entry that is not held: 10003 stays Missing.
    codex.setItemUnread(10003, 0);
    EXPECT_EQ(codex.checkItemType(10005), State::Seen);
    EXPECT_EQ(codex.checkItemType(10002), State::New);
    EXPECT_EQ(codex.checkItemType(10003), State::Missing);
    EXPECT_TRUE(codex.checkTagListWarning({Page::Food, Page::Plant}));
    codex.setItemUnread(10002, 1);
    // This marks item 2, not pet 2. Marks are kept by kind, so the pet still warns until
    // setPetUnread() below.
    codex.setItemUnread(2, 1);
    EXPECT_FALSE(codex.checkTagWarning(Page::Plant));
    EXPECT_TRUE(codex.checkAllTagWarning());
    codex.setPetUnread(2, 1);
    // The overall check leaves out the card page, which still warns for card 4.
    EXPECT_FALSE(codex.checkAllTagWarning());
    EXPECT_TRUE(codex.checkTagWarning(Page::Card)) << "cards warn without a mission";

    Npc& npc = *(MainGame::instance->npcTable[3] = make<Npc>());
    npc.npcId = 3;
    npc.favor = 99;
    EXPECT_FALSE(codex.checkTagWarning(Page::Resident));
    // A resident starts to warn at a favor of 100; 99 is not enough.
    npc.favor = 100;
    EXPECT_TRUE(codex.checkTagWarning(Page::Resident));
    codex.setNpcUnread(3, 1);
    EXPECT_FALSE(codex.checkTagWarning(Page::Resident));
}

TEST_F(Codex, RewardsAreRememberedForOneAccount) {
    receive(R"(0325 [{"id":1,"itemId":5,"count":10},{"id":2,"itemId":5,"count":1},{"id":3,"itemId":5,"count":5}])");
    std::vector<int> order;
    for (const CollectionSingleMission& mission : codex.getSingleRewardData(5)) {
        order.push_back(mission.id);
    }
    // The rewards for an item are sorted by count, 1, 5 and 10, not by id.
    EXPECT_EQ(order, (std::vector{2, 3, 1}));

    receive(R"(0310 {"4":true})");
    // A refusal must not be read as mission 0, which is checked below. Missions and single
    // missions keep separate records, so claiming 5 in one says nothing about the other.
    receive("0309 ERROR");
    receive("0309 5");
    receive("0327 2");
    EXPECT_TRUE(codex.checkMissionReward(4) && codex.checkMissionReward(5) && codex.checkSingleMissionReward(2));
    EXPECT_FALSE(codex.checkMissionReward(0) || codex.checkMissionReward(2) || codex.checkSingleMissionReward(5));

    // The full list replaces what was remembered, so an empty one clears mission 4.
    receive("0310 {}");
    EXPECT_FALSE(codex.checkMissionReward(4));
}

TEST_F(Codex, GainsQueueForTheHud) {
    codex.pushBackObtainExpQueue(50);
    codex.pushBackObtainExpQueue(60);
    codex.pushBackObtainMoneyQueue(0);
    codex.pushBackObtainMoneyQueue(8);
    codex.pushBackObtainCardExpQueue(30, 7);
    // A second gain of the same kind replaces the waiting one: 60 follows 50 and the queue holds
    // 60, not 110.
    EXPECT_EQ(codex.obtainQueue, (std::deque<ItemAmount>{{-2, 60}, {-1, 8}, {-10, 30}}));

    collectionTagItemList = {10005};
    Item item;
    for (int id : {12001, 10005, 10005}) {
        item.itemId = id;
        codex.pushBackNewItemQueue(item);
    }
    // An item must be in collectionTagItemList to be queued, and a repeat is not queued twice.
    EXPECT_EQ(codex.newItemQueue, std::deque{10005});
    EXPECT_EQ(codex.checkItemType(12001), State::Missing);
}

TEST_F(Codex, ANewLevelAsksWhatItUnlocks) {
    loadSampleData();                   // the prompt opens its window
    MainGame::instance->townLevel = 8;  // where no building unlocks, so that the HUD stays shut
    // The refusal must send nothing; both requests below come from the valid level 8.
    receive("0318 ERROR");
    receive("0318 8");
    EXPECT_EQ(sent(), (Frames{"0323 8", "0378 8"}));
    receive(R"(0323 {"hint":{"0":"8002,8006","4":""}})");
    // Kind 4 has an empty list and gets no prompt.
    EXPECT_EQ(codex.levelPrompts, (decltype(codex.levelPrompts){{CollectionType::Item, {8002, 8006}}}));
    receive("0323 ");
    EXPECT_TRUE(codex.levelPrompts.empty());
}

}  // namespace
}  // namespace kyv
