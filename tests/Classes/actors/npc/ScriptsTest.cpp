/*
 * Tests how talk scripts are looked up and what their actions do to favour, backpack, talk
 * progress and outgoing frames. The fixture loads item types, items, one resident and four scripts
 * as JSON into process-wide singletons, and each test then acts on those same objects. Most tests
 * set favour, the reward index or backpack slots directly, call the script system, and compare the
 * state left behind with the frames from sent(). Since sent() hands over what gathered since its
 * last call, the order of the checks within a test matters.
 */
#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/MapTest.h"

namespace test {
namespace {

using kyv::Npc;
using kyv::ScriptAction;
using kyv::ScriptEntry;
using kyv::ScriptSystem;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kBread = 90002;
constexpr int kReward = 90001;

/// A resident with two rewards, and a few scripts.
class Scripts : public MapTest {
public:
    Scripts() {
        // Both maps outlive a single test, so they are emptied before the tables load. Loading the
        // resident then writes its default script into the talk progress.
        Npc::npcTemplateMap.clear();
        ScriptSystem::instance->talkProgressMap.clear();
        kyv::ItemProvider& items = *kyv::ItemProvider::instance;
        items.loadItemTypeJson(engine::Json::parse(R"([{"type": 71, "description": "礼物", "presentable": 1}])"));
        items.loadJson(engine::Json::parse(R"([
            {"itemId": 90001, "type": 71, "name": "花", "addLike": 10, "stackable": true},
            {"itemId": 90002, "type": 71, "name": "饼", "addLike": 10, "stackable": true}])"));
        // Rewards and gift scripts pair up by position: the reward at favour 100 goes with script
        // 510. The empty dislike list provides the case of a reaction with no script.
        Npc::loadJson(engine::Json::parse(R"([{"npcId": 5, "defaultScript": 501,
            "approveGiftMap": [{"approve": 100, "itemList": [{"itemId": 90001, "amount": 2}]}],
            "giftScriptList": [510], "giftReactionScriptList": {"like": [520], "normal": [530], "dislike": []}}])"));
        // The rows differ on purpose in what they leave out or write loosely: 501 has the number 1
        // for needComplete, its second action has no autoexec or data, and its second line has a
        // null action.
        scripts().loadJson(engine::Json::parse(R"([
            {"scriptId": 501, "needComplete": 1, "message": [
                {"side": 1, "chrId": 5, "emotion": 2, "end": false, "message": "早。", "selectCount": 2, "action": [
                    {"message": "好", "needStar": 1, "autoexec": true, "action": 8, "data": [3]},
                    {"message": "不", "action": 6}]},
                {"side": 0, "chrId": 7, "end": true, "message": "走了。", "action": null}]},
            {"scriptId": 510, "needComplete": true, "message": [{"chrId": 5, "message": "拿着。"}]},
            {"scriptId": 520, "message": []}, {"scriptId": 530, "message": []}])"));
    }

    static ScriptSystem& scripts() { return *ScriptSystem::instance; }

    // Favour is assigned directly, which goes round the limits that addFavor applies.
    static Npc& resident(int favor) {
        Npc* npc = kyv::MainGame::instance->addNewNpc(5);
        npc->favor = favor;
        return *npc;
    }

    // Naming the slot lets a test decide in which order the stacks are found.
    static void carry(int slot, int itemId, int amount) {
        kyv::Backpack::instance->exchange(slot, kyv::ItemProvider::instance->spawnItemWithAmount(itemId, amount));
    }

    // The entry is the table's own object, so the seq an action leaves stays until the test resets
    // it.
    void run(ScriptEntry& entry, int type, std::vector<int> data, int context = 0) {
        scripts().executeScript(entry, ScriptAction{.action = type, .data = std::move(data)}, context);
    }
};

TEST_F(Scripts, TheTableGivesLinesAndActions) {
    const ScriptEntry* entry = scripts().getScript(501);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->needComplete) << "only the literal true counts";
    EXPECT_TRUE(scripts().getScript(510)->needComplete);
    ASSERT_EQ(entry->messages.size(), 2U);
    const kyv::ScriptMessage& first = entry->messages[0];
    EXPECT_EQ(std::tie(first.side, first.chrId, first.emotion, first.selectCount), std::tuple(1, 5, 2, 2));
    EXPECT_EQ(first.message, "早。");
    ASSERT_EQ(first.actions.size(), 2U);
    EXPECT_TRUE(first.actions[0].autoexec);
    EXPECT_EQ(first.actions[0].needStar, 1);
    EXPECT_THAT(first.actions[0].data, ElementsAre(3));
    EXPECT_FALSE(first.actions[1].autoexec) << "missing is false";
    EXPECT_TRUE(entry->messages[1].end);
    EXPECT_THAT(entry->messages[1].actions, IsEmpty());
    // An unknown id gives null, so callers have to check before they use the result.
    EXPECT_EQ(scripts().getScript(999), nullptr);
}

TEST_F(Scripts, AnNpcTalksWithItsRewardsScriptWhileTheRewardIsReady) {
    Npc& npc = resident(99);
    // Favour 99 is one short of the reward's 100, so the lookup falls back to the talk progress,
    // which is the default script 501.
    EXPECT_EQ(scripts().getScriptByNPC(5)->scriptId, 501);
    npc.favor = 100;
    EXPECT_EQ(scripts().getScriptByNPC(5)->scriptId, 510);
    npc.approveGiftIndex = 1;
    EXPECT_EQ(scripts().getScriptByNPC(5)->scriptId, 501) << "all handed out";

    npc.approveGiftIndex = 0;
    // The second argument picks the list: 0 like, 1 normal, 2 dislike.
    EXPECT_EQ(scripts().getGiftReactionScriptByNpc(5, 0)->scriptId, 520);
    EXPECT_EQ(scripts().getGiftReactionScriptByNpc(5, 1)->scriptId, 530);
    EXPECT_EQ(scripts().getGiftReactionScriptByNpc(5, 2), nullptr) << "past the end of its list";
    // With no reward left there is no reaction script either, although the like list still holds
    // 520.
    npc.approveGiftIndex = 1;
    EXPECT_EQ(scripts().getGiftReactionScriptByNpc(5, 0), nullptr);

    // A second reward without its script: a row without an id must not stand in for it.
    Npc::npcTemplateMap.at(5).approveGiftMap.push_back({.approve = 100});
    scripts().loadJson(engine::Json::parse(R"([{"message": [{"message": "无主。"}]}])"));
    ASSERT_TRUE(npc.isGiftReady());
    // Index 1 now points at the added reward, and favour 100 reaches it, but the gift scripts end
    // at index 0. The result is null and not the default script.
    EXPECT_EQ(scripts().getScriptByNPC(5), nullptr) << "past the end of the gift scripts";
}

TEST_F(Scripts, JumpsAndTalkProgress) {
    ScriptEntry& entry = *scripts().getScript(501);
    // The target is stored one lower: 3 leaves seq at 2.
    run(entry, ScriptAction::Jump, {3});
    EXPECT_EQ(entry.seq, 2) << "the next step shows line 3";

    // Ids above 10000 go out under another command with 10000 taken off, so 10007 becomes "0091
    // 7". The map keeps the full id, which holds the two apart.
    run(entry, ScriptAction::SetTalkProgress, {10007, 44});
    run(entry, ScriptAction::SetTalkProgress, {7, 45});
    EXPECT_EQ(sent(), (Frames{"0091 7,44", "0090 7,45"}));
    EXPECT_EQ(scripts().talkProgressMap.at(10007), 44);
    EXPECT_EQ(scripts().talkProgressMap.at(7), 45);
}

TEST_F(Scripts, AHandInTakesAllOrSendsTheTalkToItsBranch) {
    ScriptEntry& entry = *scripts().getScript(501);
    loadMissions(R"([{"missionId": 40}])");
    carry(0, kBread, 1);
    entry.seq = 0;
    // One bread is carried and two are asked for, so nothing is taken or sent, and branch 5 is
    // stored as seq 4, one lower as with a jump.
    run(entry, ScriptAction::SubmitItem, {40, 5, kBread, 2});
    EXPECT_EQ(entry.seq, 4);
    EXPECT_EQ(kyv::Backpack::instance->at(0)->amount, 1);
    EXPECT_EQ(sent(), Frames{});

    carry(3, kBread, 1);
    carry(5, kBread, 1);
    // Reset so that a seq still at 0 afterwards proves that the successful hand-in did not branch.
    entry.seq = 0;
    run(entry, ScriptAction::SubmitItem, {40, 5, kBread, 2});
    EXPECT_EQ(sent(), Frames{"0063 90002,2,1,5,40"});
    EXPECT_EQ(kyv::Backpack::instance->at(0), nullptr);
    EXPECT_EQ(kyv::Backpack::instance->at(3), nullptr);
    EXPECT_EQ(kyv::Backpack::instance->at(5)->amount, 1) << "two of three are taken, from the first stacks";
    EXPECT_EQ(entry.seq, 0);
}

TEST_F(Scripts, TheDailyChatRaisesFavourOnceADay) {
    Npc& npc = resident(10);
    for (int i = 0; i < 2; ++i) {
        scripts().addNpcFavor(5);
    }
    // Both chats are sent, but favour rises from 10 to 11 once, as the second falls on the same
    // day.
    EXPECT_EQ(sent(), (Frames{"0038 5", "0038 5"}));
    EXPECT_EQ(npc.favor, 11);
    const std::int64_t now = kyv::currentTimeMillis();
    // The time kept is the start of the day, not the moment of the talk.
    EXPECT_EQ(npc.lastTalkTime, now - now % Npc::kDayMillis);

    engine::Clock::advance(std::chrono::hours(24));
    scripts().addNpcFavor(5);
    EXPECT_EQ(npc.favor, 12);

    scripts().addNpcFavor(10003);
    EXPECT_EQ(sent(), (Frames{"0038 5", "0092 3"})) << "no card object: sent and reported all the same";
}

TEST_F(Scripts, ARewardIsCollectedOnlyWhenItFits) {
    Npc& npc = resident(100);
    // Collecting moves the reward index on and sends the request at once; the backpack waits for
    // the reply.
    scripts().collectNpcPresent(5);
    EXPECT_EQ(npc.approveGiftIndex, 1);
    EXPECT_EQ(sent(), Frames{"0043 5"});
    EXPECT_EQ(kyv::Backpack::instance->getItemAmountByItemId(kReward), 0) << "the server's reply brings it";

    npc.approveGiftIndex = 0;
    // The single usable slot is full of bread, so the two flowers of the reward have no place, and
    // neither the index nor the wire may change.
    kyv::Backpack::instance->setUsableSlots(1);
    carry(0, kBread, 99);
    expectLog("包袱已满");
    scripts().collectNpcPresent(5);
    EXPECT_EQ(npc.approveGiftIndex, 0);
    EXPECT_EQ(sent(), Frames{});

    scripts().collectNpcPresent(10005);
    EXPECT_EQ(sent(), Frames{}) << "cards give nothing here";
}

}  // namespace
}  // namespace test
