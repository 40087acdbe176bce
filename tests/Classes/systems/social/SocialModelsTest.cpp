/*
 * Checks the mailbox, friend and pet models by feeding them server frames or JSON tables and
 * reading back their lists, flags and requests. The three suites are aliases of one fixture, which
 * gives them the frame, event and log helpers. Several cases reach into a neighbouring system: the
 * mailbox passes new arrivals on to the collection, and pet requests advance mission objectives.
 */
#include "foundation/events/EventNames.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/friends/FriendModel.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/pets/AnimalModel.h"
#include "systems/pets/PetProvider.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;
using Mailbox = test::ModelTest;
using Friends = test::ModelTest;
using Pets = test::ModelTest;

TEST_F(Mailbox, OnlyTheMailLowersTheFlag) {
    MailBoxSystem& mailbox = *MailBoxSystem::instance;
    receive("0322 ");
    EXPECT_EQ(mailbox.getTypeList()[0].state, IconAndNumber::State::Something);
    // Clearing the daily mission resets its own entry but leaves the overall flag up. Only the
    // mail update below, with no new mail, brings that down.
    mailbox.setDailyMission(false);
    EXPECT_EQ(mailbox.getTypeList()[0].state, IconAndNumber::State::Nothing);
    EXPECT_TRUE(mailbox.anythingNew);
    mailbox.setSystemMail();
    EXPECT_FALSE(mailbox.anythingNew);

    EXPECT_FALSE(mailbox.isDispathCenter());
    EXPECT_EQ(mailbox.getTypeList().size(), 5u);

    // The mark reaches the collection system and survives a request for fresh data.
    mailbox.setNewArrival(true);
    mailbox.reqData();
    EXPECT_TRUE(CollectionSystem::instance->checkNewArrival());
}

TEST_F(Mailbox, CommissionsNeedAnNpcAndNoticesAlternate) {
    MailBoxSystem& mailbox = *MailBoxSystem::instance;
    // Each row is built to fail or pass one condition: 3 has no NPC, 5 lacks category 2, and 2 is
    // named only by the first answer, which the second replaces. That leaves 4 and 1, and not in
    // the order of the answer, which names 1 first.
    test::loadMissions(R"([{"missionId":4,"category":2,"npcId":1},{"missionId":3,"category":2},
        {"missionId":2,"category":2,"npcId":1},{"missionId":1,"category":2,"npcId":1},{"missionId":5,"npcId":1}])");
    receive(R"(0293 [{"id":2}])");
    receive(R"(0293 [{"id":1},{"id":3},{"id":4},{"id":5}])");
    EXPECT_EQ(test::idsOf(mailbox.getMissionList()), (std::vector{4, 1}));

    // Rows without any field still count, and left goes true, false, true by position. The time is
    // in milliseconds and needs 64 bits.
    mailbox.loadJsonNewArrival(Json::parse(R"([{},{"time":1767225600000},{}])"));
    ASSERT_EQ(mailbox.newArrivals.size(), 3u);
    EXPECT_TRUE(mailbox.newArrivals[0].left && !mailbox.newArrivals[1].left && mailbox.newArrivals[2].left);
    EXPECT_EQ(mailbox.newArrivals[1].time, 1767225600000);
}

TEST_F(Friends, RepliesFillTheLists) {
    FriendModel& friends = *FriendModel::getInstance();
    const auto& searches = listen(FriendEvent::UPDATE_FRIEND_REQ_ADD_LIST_VIEW);
    // The first uid lies beyond 32 bits, so a narrower type anywhere on the way would lose the
    // friend looked up below.
    receive(R"(0120 [{"uid":5000000000,"username":"阿青","haveTeamBuilding":true},{"uid":2,"haveTeamBuilding":1}])");
    // User 2 is already listed and gets no second row, while 3 is new, which makes 3 friends.
    // Requests to be added are not matched by uid: the same user 4 sent twice gives 2 rows.
    receive(R"(0205 {"uid":2})");
    receive(R"(0205 {"uid":3})");
    receive(R"(0122 {"uid":4})");
    receive(R"(0122 {"uid":4})");
    receive(R"(0193 [{"uid":6}])");
    // An error in answer to a search empties the result of the search before it.
    receive("0193 ERROR");
    receive("0216 3");
    receive(R"(0210 {"uid":9,"playerLevel":4})");

    EXPECT_EQ(friends.getFriendListData().size(), 3u);
    ASSERT_EQ(friends.getHaveTeamBuildingList().size(), 1u);
    EXPECT_EQ(friends.getFriendData(5000000000)->username, "阿青");
    EXPECT_EQ(friends.getReqAddFriendListData().size(), 2u);
    EXPECT_TRUE(friends.getSearchUserData().empty());
    EXPECT_EQ(searches.size(), 1u);
    EXPECT_EQ(friends.getFriendCoinGetNum(), 3);
    EXPECT_EQ(friends.getUsesrInfo()->playerLevel, 4);

    receive("0126 ERROR");
    receive("0204 OK");
    EXPECT_EQ(sent(), (Frames{"0120 ", "0127 ", "0216 "}));
}

TEST_F(Friends, APushOfNoUserIsLoggedAndChangesNothing) {
    FriendModel& friends = *FriendModel::getInstance();
    receive(R"(0205 {"uid":2})");
    receive(R"(0210 {"uid":9,"username":"阿青"})");
    // Listening starts after the two good pushes, so any event counted here would come from a
    // rejected frame.
    const auto& lists = listen(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
    for (const std::string_view frame : {"0205 [1]", "0205 null", "0122 ERROR", "0122 7", "0210 {", "0210 []"}) {
        receive(frame);
    }
    EXPECT_EQ(friends.getFriendListData().size(), 1u);
    EXPECT_TRUE(friends.getReqAddFriendListData().empty());
    EXPECT_EQ(friends.getUsesrInfo()->username, "阿青");
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(logCount("rejected 0205"), 2);
    EXPECT_EQ(logCount("rejected 0122"), 2);
    EXPECT_EQ(logCount("rejected 0210"), 2);
}

TEST_F(Pets, RequestsReportToTheMissions) {
    // Both objectives ask for data 2, the type given to pet 12 below. The amount of 9 keeps them
    // from completing, so the progress can be read as a plain count.
    MissionSystem& missions = test::loadMissions(R"([{"missionId":1,"objectives":[
        {"completeType":81,"data":2,"amount":9},{"completeType":80,"data":2,"amount":9}]}])");
    missions.forceMissionStart(1);
    AnimalModel& model = *AnimalModel::getInstance();
    // Feeding and placing name house 30, through which the model finds the pet and its type. The
    // first round moves each objective to 1. After clear() the house and the pet are gone, so the
    // second round has no type to report and the progress stays at 1.
    const auto feedAndPlace = [&] {
        model.reqPetEatItem(30, 5, 4, 1);
        model.reqPlacePet(5, 30);
    };
    model.petHouses[30].petId = 12;
    model.pets[12].petType = 2;
    model.followPets = {model.pets[12]};
    EXPECT_TRUE(model.checkHasAnimalIn(30));
    feedAndPlace();
    model.reqGetPetHouseData(30, 5);
    EXPECT_EQ(sent(), (Frames{"0182 30,5,4,1", "0187 5,30", "0217 30,5"}));

    model.clear();
    EXPECT_FALSE(model.checkHasAnimalIn(30));
    feedAndPlace();
    EXPECT_EQ(missions.getMissionById(1)->objectives[0].progress, 1);
    EXPECT_EQ(missions.getMissionById(1)->objectives[1].progress, 1);
}

TEST_F(Pets, ALaterRowOfTheTableReplacesAnEarlier) {
    // The pet rows below refer to items 3 and 4, so the item table is filled first.
    ItemProvider::instance->loadJson(Json::parse(R"([{"itemId": 3}, {"itemId": 4}])"));
    PetProvider table;
    table.loadPetJson(Json::parse(R"([{"petId":1,"supportFoodList":[3]},
        {"petId":1,"price":7,"petGiftMap":[{"needFavorAbility":50,"itemList":[{"itemId":4,"amount":2}]}]}])"));
    EXPECT_EQ(table.getById(2), nullptr);
    // The rows are not merged: the food list of the first is gone because the second names none.
    EXPECT_TRUE(table.getById(1)->supportFoodList.empty());
    EXPECT_EQ(table.getById(1)->petGiftMap.at(0).itemList.at(0).itemId, 4);
}

}  // namespace
}  // namespace kyv
