/*
 * Tests residents from their JSON table to their life on a map: creation by id, favour and gifts,
 * walking to a new building, idle bubbles and the server messages about them. The Townsfolk
 * fixture refills the shared template, shop, progress and item tables before each test, while
 * TalkBubble works on the residents of the sample data. Some tests call the NPC directly and
 * others feed a server frame through receive(); both then read the result from the NPC, the
 * backpack, the sent frames or the log. Slots count from 0 in the backpack but from 1 in the
 * frames, which many of the expected strings depend on.
 */
#include <map>

#include "actors/npc/BehaviorController.h"
#include "actors/npc/NPCBehavior.h"
#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/shops/ShopSystem.h"
#include "tests/support/game/MapTest.h"

namespace test {
namespace {

using kyv::Npc;
using kyv::NpcGiftableItem;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kFlower = 90001;
constexpr int kBread = 90002;
constexpr int kWeed = 90003;
constexpr int kHammer = 90004;
constexpr std::int64_t kDay = Npc::kDayMillis;

/// A resident with a few tastes, rewards and scripts, and items to give it.
class Townsfolk : public MapTest {
public:
    Townsfolk() {
        // These maps are shared by the whole process, so entries of an earlier test would
        // otherwise show up in the checks on shops and progress.
        Npc::npcTemplateMap.clear();
        kyv::ShopSystem::instance->npcShopEntries.clear();
        kyv::ScriptSystem::instance->talkProgressMap.clear();
        kyv::ItemProvider& items = *kyv::ItemProvider::instance;
        // Type 72 is not presentable, which makes the hammer an item that residents refuse despite
        // its addLike of 4.
        items.loadItemTypeJson(engine::Json::parse(R"([
            {"type": 71, "description": "礼物", "presentable": 1}, {"type": 72, "description": "家伙", "presentable": 0}])"));
        items.loadJson(engine::Json::parse(R"([
            {"itemId": 90001, "type": 71, "name": "花", "addLike": 10, "stackable": true},
            {"itemId": 90002, "type": 71, "name": "饼", "addLike": 10, "stackable": true},
            {"itemId": 90003, "type": 71, "name": "草", "addLike": 5, "stackable": true},
            {"itemId": 90004, "type": 72, "name": "锤", "addLike": 4},
            {"itemId": 26027, "type": 71, "name": "信物", "addLike": 30, "stackable": true}])"));
        // The tastes cover each outcome: the flower is liked, the weed disliked, and bread is in
        // neither list and counts as normal. Shop item 12345 has no item row, and the second
        // reward has no items, to show how the loader treats both.
        Npc::loadJson(engine::Json::parse(R"([{"npcId": 5, "name": "阿青", "gender": 1, "defaultScript": 501,
            "likeItemList": [90001], "dislikeItemList": [90003], "shopItemList": [90002, 12345],
            "approveGiftMap": [{"approve": 100, "itemList": [{"itemId": 90002, "amount": 2}]}, {"approve": 300}],
            "giftScriptList": [510, 511], "giftReactionScriptList": {"like": [520], "normal": [530], "dislike": [540]},
            "npcGeneralDialogue": ["早。"], "npcFavorabilityName": "初识-相熟-知交"}])"));
        // The reactions play on the talk screen, which stays open over them.
        kyv::ScriptSystem::instance->loadJson(engine::Json::parse(R"([
            {"scriptId": 520, "message": [{"side": 1, "chrId": 5, "message": "好。"}]},
            {"scriptId": 530, "message": [{"side": 1, "chrId": 5, "message": "嗯。"}]},
            {"scriptId": 540, "message": [{"side": 1, "chrId": 5, "message": "哦。"}]}])"));
    }

    // Sets nothing but favour. A test that asks for the resident repeatedly has to reset the gift
    // count and gift time itself.
    Npc& resident(int favor) {
        Npc* npc = kyv::MainGame::instance->addNewNpc(5);
        npc->favor = favor;
        return *npc;
    }

    // Replaces what the slot held, so a loop can start each case with a fresh stack.
    static void carry(int slot, int itemId, int amount) {
        kyv::Backpack::instance->exchange(slot, kyv::ItemProvider::instance->spawnItemWithAmount(itemId, amount));
    }
};

TEST_F(Townsfolk, TheTableMakesTemplatesShopsAndTalkProgress) {
    const kyv::NpcTemplate& five = Npc::npcTemplateMap.at(5);
    EXPECT_EQ(five.name, "阿青");
    // The single string "初识-相熟-知交" is split at its hyphens into one name per level.
    EXPECT_THAT(five.npcFavorabilityName, ElementsAre("初识", "相熟", "知交"));
    EXPECT_THAT(five.npcGeneralDialogue, ElementsAre("早。"));
    ASSERT_EQ(five.approveGiftMap.size(), 2U);
    EXPECT_EQ(five.approveGiftMap[0].approve, 100);
    // The item list is kept as two parallel lists, so an id and its amount share an index.
    EXPECT_THAT(five.approveGiftMap[0].itemIds, ElementsAre(kBread));
    EXPECT_THAT(five.approveGiftMap[0].amounts, ElementsAre(2));
    // A reward without an item list still takes its place in the order, with both lists empty.
    EXPECT_THAT(five.approveGiftMap[1].itemIds, IsEmpty());
    EXPECT_THAT(five.like, ElementsAre(520));
    EXPECT_THAT(five.dislike, ElementsAre(540));

    // Bound by reference, so the same name shows the state after the second reading further down.
    // Item and type names are copied from the item tables while the NPC table loads, which is why
    // the items have to be loaded first.
    const auto& shops = kyv::ShopSystem::instance->npcShopEntries;
    ASSERT_EQ(shops.at(5).size(), 1U) << "the unknown item gets no entry";
    EXPECT_EQ(shops.at(5)[0].name, "饼");
    EXPECT_EQ(shops.at(5)[0].typeName, "礼物");

    // A second reading, as a game started after another in the same process makes, replaces the templates of the first.
    Npc::loadJson(engine::Json::parse(R"([{"npcId": 7, "name": "甲", "shopItemList": [90002]},
        {"npcId": 7, "name": "乙", "shopItemList": [90001], "npcFavorabilityName": "一-二"},
        {"npcId": 100000, "npcGeneralDialogue": ["不说"], "npcFavorabilityName": "a-b"}])"));
    EXPECT_FALSE(Npc::npcTemplateMap.contains(5)) << "kept from the reading before";
    EXPECT_FALSE(shops.contains(5)) << "kept from the reading before";
    EXPECT_EQ(Npc::npcTemplateMap.at(7).name, "乙") << "the later row replaces the earlier";
    // For id 100000 the dialogue and the level names are dropped, although the row supplies both.
    EXPECT_THAT(Npc::npcTemplateMap.at(100000).npcGeneralDialogue, IsEmpty());
    EXPECT_THAT(Npc::npcTemplateMap.at(100000).npcFavorabilityName, IsEmpty());

    ASSERT_EQ(shops.at(7).size(), 2U) << "both rows' entries stay, the first row's first";
    EXPECT_EQ(shops.at(7)[0].itemId, kBread);
    EXPECT_EQ(shops.at(7)[1].itemId, kFlower);

    const auto& progress = kyv::ScriptSystem::instance->talkProgressMap;
    // Progress for 5 survives the second reading even though its template is gone. Resident 7 has
    // no default script and gets 0.
    EXPECT_EQ(progress.at(5), 501);
    EXPECT_EQ(progress.at(7), 0);
}

TEST_F(Townsfolk, CreationFollowsTheIdRange) {
    const engine::Ref<Npc> resident = Npc::createNpc(5);
    ASSERT_TRUE(resident);
    // A resident exists once per id and is handed out again, whereas a card id such as 10005 makes
    // a new object on each call and is not entered in npcList.
    EXPECT_EQ(Npc::createNpc(5), resident);
    EXPECT_TRUE(resident->wanderEnabled);
    EXPECT_EQ(resident->wanderRadius, 5);
    EXPECT_EQ(resident->getPathfindingId(), 16777216 + 5);
    EXPECT_FALSE(resident->partyIcon->isVisible());

    const engine::Ref<Npc> card = Npc::createNpc(10005);
    ASSERT_TRUE(card);
    EXPECT_NE(Npc::createNpc(10005), card);
    EXPECT_FALSE(card->wanderEnabled);
    EXPECT_FALSE(Npc::npcList.contains(10005));

    const engine::Ref<Npc> player = Npc::createNpc(30007);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->wanderEnabled);
    EXPECT_EQ(player->frame(), nullptr);

    // The bounds 0, 10000 and 30000 belong to no range, and neither does 20001; creation gives an
    // empty reference for them.
    for (const int invalid : {0, 10000, 20001, 30000}) {
        EXPECT_FALSE(Npc::createNpc(invalid)) << invalid;
    }
}

TEST_F(Townsfolk, TheRewardIsReadyOnceItsFavourIsReached) {
    Npc& npc = resident(99);
    EXPECT_FALSE(npc.isGiftReady());
    npc.favor = 100;
    EXPECT_TRUE(npc.isGiftReady());
    // The index equals the number of rewards, so there is no row left to compare with, however
    // high the favour.
    npc.approveGiftIndex = 2;
    npc.favor = 1000;
    EXPECT_FALSE(npc.isGiftReady()) << "all handed out";
}

TEST_F(Townsfolk, AddingFavourStopsAt800AndEndsAt1000) {
    // 800 is a stop on the way up: 798 + 5 ends at 800, and from 800 itself nothing is added.
    // Beyond it favour grows again until 1000, so 995 + 5 arrives there and 1000 stays.
    const std::pair<int, int> cases[] = {{0, 5}, {798, 800}, {800, 800}, {1000, 1000}, {995, 1000}, {790, 795}};
    for (const auto& [before, after] : cases) {
        Npc& npc = resident(before);
        npc.addFavor(5);
        EXPECT_EQ(npc.favor, after) << before;
    }
}

TEST_F(Townsfolk, TheGiftListSortsTheBackpackByTaste) {
    carry(0, kWeed, 1);
    carry(1, kHammer, 1);
    carry(2, kBread, 1);
    carry(3, kFlower, 1);
    carry(4, Npc::kStopGiftItemId, 1);
    // Reduces each candidate to its taste and item id, so that a mismatch prints as plain numbers.
    const auto listed = [](const Npc& npc) {
        std::vector<std::pair<int, int>> result;
        for (const NpcGiftableItem& candidate : npc.getGiftableList()) {
            result.emplace_back(candidate.giftType, candidate.item->itemId);
        }
        return result;
    };
    using P = std::pair<int, int>;
    // Taste runs from 3 for liked over 2 for normal and 1 for disliked to 0 for refused, and the
    // list is sorted from high to low. At 300 the stop item is left out altogether.
    EXPECT_THAT(listed(resident(300)), ElementsAre(P{3, kFlower}, P{2, kBread}, P{1, kWeed}, P{0, kHammer}));
    // At 600 just the liked flower keeps its taste. Bread and weed drop to 0 but are still listed,
    // with bread ahead of the weed although its slot comes later.
    EXPECT_THAT(listed(resident(600)), ElementsAre(P{3, kFlower}, P{0, kBread}, P{0, kWeed}, P{0, kHammer}));
    // At the stop of 800 the special item leads with taste 3. The presentable rest is refused and
    // follows in slot order, and the hammer is no longer listed.
    EXPECT_THAT(listed(resident(800)),
                ElementsAre(P{3, Npc::kStopGiftItemId}, P{0, kWeed}, P{0, kBread}, P{0, kFlower}));
}

TEST_F(Townsfolk, AGiftFollowsTheFavourRules) {
    struct Case {
        int favor;
        int gender;
        int itemId;
        int favorAfter;  ///< Unchanged when refused.
    };
    // A liked gift counts double, so the flower's 10 turns 600 into 620; bread gives its plain 10,
    // and the weed 2 of its 5. The flower at 790 would reach 810 but is held at 800. There, with
    // gender 1, the stop item opens the way with its 30, while with gender 2 ordinary bread
    // already leads to 810. The stop item is refused at both 300 and 900.
    const Case cases[] = {
        {600, 1, kFlower, 620},
        {600, 1, kBread, 600},
        {600, 1, kWeed, 600},
        {300, 1, kWeed, 302},
        {300, 1, kBread, 310},
        {300, 1, kHammer, 300},
        {790, 1, kFlower, 800},
        {800, 1, kBread, 800},
        {800, 1, Npc::kStopGiftItemId, 830},
        {800, 2, kBread, 810},
        {300, 1, Npc::kStopGiftItemId, 300},
        {900, 1, Npc::kStopGiftItemId, 900},
    };
    for (const Case& c : cases) {
        Npc::npcTemplateMap.at(5).gender = c.gender;
        carry(0, c.itemId, 2);
        Npc& npc = resident(c.favor);
        // Count and time are cleared so that gifts taken in earlier cases do not use up this one's
        // daily allowance.
        npc.giftCount = 0;
        npc.lastSendGiftTime = 0;
        // Throws away frames left from the setup, so the comparison below sees this gift alone.
        sent();
        npc.sendGift(kyv::Backpack::instance->at(0));
        EXPECT_EQ(npc.favor, c.favorAfter) << c.favor << " " << c.itemId;
        // A refusal must leave the stack at 2 and send nothing. An accepted gift takes one item
        // and sends "0013 1,5", slot 0 counted from 1 and then the resident.
        const bool taken =
            c.favorAfter != c.favor || (c.favor == 800 && c.itemId != kBread) || (c.favor == 800 && c.gender == 2);
        EXPECT_EQ(kyv::Backpack::instance->at(0)->amount, taken ? 1 : 2) << c.favor << " " << c.itemId;
        EXPECT_EQ(sent(), taken ? Frames{"0013 1,5"} : Frames{}) << c.favor << " " << c.itemId;
    }
}

TEST_F(Townsfolk, TenGiftsADayAndTheLastOfAStackIsReportedWhole) {
    // Keeps what each gift event carries; the list fills when deliverEvents() runs, not while the
    // gift is being given.
    const auto& given = listen(kyv::GameCustomEvent::SEND_NPC_GIFT);
    Npc& npc = resident(0);
    // Whole division cuts the time of day off, which leaves the start of the day.
    const std::int64_t today = kyv::currentTimeMillis() / kDay * kDay;
    carry(6, kBread, 11);
    // Eleven attempts on eleven pieces: the tenth is the last to be accepted, so one piece stays
    // behind.
    for (int i = 0; i < 11; ++i) {
        npc.sendGift(kyv::Backpack::instance->at(6));
    }
    EXPECT_EQ(npc.giftCount, 10);
    EXPECT_EQ(npc.lastSendGiftTime, today);
    EXPECT_EQ(kyv::Backpack::instance->at(6)->amount, 1);
    EXPECT_EQ(sent().size(), 10U);

    // Moves the clock exactly to the first millisecond of the next day, the earliest moment at
    // which the count may start over.
    engine::Clock::advance(std::chrono::milliseconds(today + kDay - kyv::currentTimeMillis()));
    npc.sendGift(kyv::Backpack::instance->at(6));
    EXPECT_EQ(npc.giftCount, 1) << "a new day";
    // The last piece empties the slot before the checks run, so the slot number has to be kept for
    // the frame, where 6 is written as 7.
    EXPECT_EQ(kyv::Backpack::instance->at(6), nullptr) << "the emptied stack is gone";
    EXPECT_EQ(sent(), Frames{"0013 7,5"}) << "sent with the slot it had";
    deliverEvents();
    // The event carries the slot counted from 0, unlike the frame.
    EXPECT_EQ(given.back(), 6);
}

TEST_F(Townsfolk, TheNpcListPlacesAndSetsEachResident) {
    // The map has to exist before the list arrives, since a record that names an unknown map is
    // skipped.
    addMap(6, 30, 30);
    // The approveGiftMap of a record holds the rewards still to come, keyed by favour. One of the
    // template's two is left here, so the index becomes 2 - 1 = 1.
    receive(R"(0037 [{"id": 5, "approve": 120, "talkProgress": 512, "count": 3, "lastTalkTime": 86400000,
        "lastSendGiftTime": 172800000, "npcPosition": {"mapIndex": 6, "mapPosition": {"x": 4, "y": 9}},
        "approveGiftMap": {"300": {}}}])");
    Npc* npc = kyv::MainGame::instance->getNpcById(5);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->favor, 120);
    EXPECT_EQ(npc->giftCount, 3);
    EXPECT_EQ(npc->lastTalkTime, kDay);
    EXPECT_EQ(npc->lastSendGiftTime, 2 * kDay);
    EXPECT_EQ(npc->mapIndex, 6);
    EXPECT_EQ(npc->approveGiftIndex, 1);
    EXPECT_EQ(npc->mapCol, 4);
    EXPECT_EQ(npc->mapRow, 9);
    EXPECT_EQ(kyv::ScriptSystem::instance->talkProgressMap.at(5), 512);

    // This record has neither approveGiftMap nor talkProgress. No reward left gives index 2 - 0 =
    // 2, and the missing progress must not overwrite 512.
    receive(R"(0037 [{"id": 5, "npcPosition": {"mapIndex": 6, "mapPosition": {"x": 5, "y": 9}}}])");
    EXPECT_EQ(kyv::MainGame::instance->getNpcById(5), npc) << "the same object again";
    EXPECT_EQ(npc->approveGiftIndex, 2) << "without the member every reward is handed out";
    EXPECT_EQ(kyv::ScriptSystem::instance->talkProgressMap.at(5), 512) << "progress 0 leaves it";
}

TEST_F(Townsfolk, ANewBuildingsResidentWalksBelowItsDoorAndMovesOnWhenThere) {
    using kyv::AutoMover;
    kyv::GameMap& meadow = addMap(6, 30, 30);
    kyv::GameMap& street = addMap(7, 20, 20);
    Npc* npc = meadow.spawnNpc(5, 4, 9);
    ASSERT_NE(npc, nullptr);
    // Wandering is off so that the walk to the building is the one movement measured here.
    npc->wanderEnabled = false;
    kyv::NPCBehavior& moves = *kyv::BehaviorController::getInstance()->getNPCBehavior();
    // The entry tells where the resident goes once it has arrived: map 7, column 3, row 4.
    moves.add({.npcId = 5, .mapId = 7, .x = 3, .y = 4});
    // The door is at row 8, and the walk ends one row below it.
    npc->moveToNewBuilding(10, 8);
    // The search runs on a thread of its own, in real time.
    ASSERT_TRUE(waitInRealTime([] { return AutoMover::searchesRunning() == 0; }, std::chrono::seconds(5)));
    // The finished search is picked up in a map step, so the state is checked after one step and
    // not right after the wait.
    stepMap(meadow);
    ASSERT_EQ(npc->moverState, AutoMover::MoverState::WalkToBuilding);
    EXPECT_EQ(npc->targetCol, 10);
    EXPECT_EQ(npc->targetRow, 9) << "the cell in front of the door";

    npc->setVisible(false);
    // Kept from before the hidden phase and used for both checks: 30 hidden steps must add
    // nothing, and the next 30, half a second, about 67 px.
    const kyv::Vec2 stood = npc->mapPos;
    stepMap(meadow, 30);
    EXPECT_EQ(npc->mapPos, stood) << "hidden, it stands still";
    npc->setVisible(true);
    stepMap(meadow, 30);
    EXPECT_NEAR(npc->mapPos.x - stood.x, 135 * 0.5f, 1) << "135 px a second along the way";
    // Start and goal are both in row 9, so the way is level.
    EXPECT_EQ(npc->mapPos.y, stood.y);

    // Six columns of 128 px at 135 px a second take under six seconds, so 600 frames are ample,
    // and the limit ends the loop if the resident never leaves.
    for (int frame = 0; frame < 600 && npc->parentMap.get() == &meadow; ++frame) {
        stepMap(meadow);
    }
    EXPECT_EQ(npc->parentMap.get(), &street) << "it arrived and moved";
    EXPECT_EQ(npc->mapCol, 3);
    EXPECT_EQ(npc->mapRow, 4);
    EXPECT_FALSE(moves.isInside(5));
}

/// The sample's residents, for their idle bubbles.
class TalkBubble : public MapTest {};

TEST_F(TalkBubble, EveryIdleLineStaysInsideTheBubbleAndClearOfItsIcon) {
    kyv::GameMap& map = addMap(6, 30, 30);
    std::vector<std::pair<int, std::string>> lines;
    for (const auto& [id, entry] : Npc::npcTemplateMap) {
        for (const std::string& line : entry.npcGeneralDialogue) {
            lines.emplace_back(id, line);
        }
    }
    ASSERT_GT(lines.size(), 10U) << "the sample's residents have their lines";
    // Two full lines, which the bubble has room for.
    lines.emplace_back(lines.front().first, "村里的事，大伙儿商量着办。村里的事，大伙儿商量着办。");
    std::map<int, Npc*> residents;
    for (const auto& [id, line] : lines) {
        // A reference into the map, so a resident spawned for its first line is stored and used
        // again for its others.
        Npc*& npc = residents[id];
        npc = npc ? npc : map.spawnNpc(id, 4, 9);
        ASSERT_NE(npc, nullptr) << id;
        npc->showTalkFrame({line});
        kyv::Node* bubble = npc->childByTag(1);
        ASSERT_NE(bubble, nullptr);
        // The label has to be the bubble's sole child, as the checks below take the first child
        // for the text.
        ASSERT_EQ(bubble->children().size(), 1U);
        const kyv::Node& label = *bubble->children().front();
        ASSERT_EQ(dynamic_cast<const kyv::PLabel&>(label).getString(), line);
        // Where the picture draws its body, inside the stroke and above the tail, and its icon, in the lower right
        // corner of the body.
        const kyv::Size size = bubble->size();
        // The body starts 21 px up, above the tail, and keeps 5 px from the other three sides: 21
        // + height - 26 ends at height - 5.
        const kyv::Rect body(5, 21, size.width - 10, size.height - 26);
        const kyv::Rect icon(size.width - 48, 26, 32, 32);
        const kyv::Rect text = label.boundingBox();
        // The overlap equals the text exactly when the text lies wholly inside the body.
        EXPECT_EQ(body.intersection(text), text) << line << ": " << text << " in " << size;
        EXPECT_FALSE(icon.intersects(text)) << line << ": " << text;
        // Taken away so that looking up tag 1 for the next line finds the new bubble and not this
        // one.
        bubble->removeFromParent();
    }
}

TEST_F(Townsfolk, ABadNpcRecordIsLoggedAndChangesNothing) {
    addMap(6, 30, 30);
    // One defect per record: an id without a template, the id 100000, a map that was not added,
    // and three open rewards where the template has two, which would put the index at -1.
    for (const std::string_view record : {
             R"({"id": 99, "npcPosition": {"mapIndex": 6}})",
             R"({"id": 100000, "npcPosition": {"mapIndex": 6}})",
             R"({"id": 5, "npcPosition": {"mapIndex": 8}})",
             R"({"id": 5, "npcPosition": {"mapIndex": 6}, "approveGiftMap": {"1": 0, "2": 0, "3": 0}})",
         }) {
        // The log keeps growing over the loop, so each record is measured against the count before
        // it.
        const int before = logCount("the NPC list skips");
        receive(fmt::format("0037 [{}]", record));
        EXPECT_EQ(logCount("the NPC list skips"), before + 1) << record;
        EXPECT_EQ(kyv::MainGame::instance->getNpcById(5), nullptr) << record;
    }
}

TEST_F(Townsfolk, PresentsArriveAndACardGiftTakesOneFromItsSlot) {
    // The hp of a record becomes useLeft for the type 4 item but is ignored for the gift, whose 9
    // ends as 0.
    receive(R"(0043 [{"type": 71, "itemId": 90002, "amount": 3, "quality": 2},
        {"type": 4, "itemId": 4001, "amount": 1, "hp": 30}, {"type": 71, "itemId": 90001, "hp": 9, "amount": 1}])");
    const std::vector<kyv::Item*> bread = kyv::Backpack::instance->getItemListByItemId(kBread);
    ASSERT_EQ(bread.size(), 1U);
    EXPECT_EQ(bread[0]->amount, 3);
    EXPECT_EQ(bread[0]->quality, 2);
    EXPECT_EQ(kyv::Backpack::instance->getItemListByItemId(4001).at(0)->useLeft, 30);
    EXPECT_EQ(kyv::Backpack::instance->getItemListByItemId(kFlower).at(0)->useLeft, 0);
    EXPECT_TRUE(kyv::MainGame::instance->backpackCheckPending);

    carry(2, kWeed, 2);
    // Slot 3 of the frame is slot 2 of the backpack, where one of two weeds is taken.
    receive("0041 3,5");
    EXPECT_EQ(kyv::Backpack::instance->at(2)->amount, 1);
    // Neither 121 nor 9 leads to a stack, so both messages are rejected and logged.
    receive("0041 121,5");
    receive("0041 9,5");
    EXPECT_EQ(logCount("rejected 0041"), 2);
}

TEST_F(Townsfolk, ACardsPresentsArriveAndTheLastOfAStackGoesToACard) {
    receive(R"(0042 [{"type": 71, "itemId": 90001, "amount": 2, "quality": 1}])");
    EXPECT_EQ(kyv::Backpack::instance->getItemAmountByItemId(kFlower), 2);

    carry(4, kBread, 1);
    // The last bread leaves, which clears the slot, and the success toast appears.
    receive("0041 5,1001");
    EXPECT_EQ(kyv::Backpack::instance->at(4), nullptr);
    EXPECT_EQ(logCount("toast: 送礼成功。"), 1);
    // The same message again now meets an empty slot; the others give slot 0, no slot, and nothing
    // at all. Each adds a rejection and none a second toast.
    for (const char* payload : {"0041 5,1001", "0041 0,1001", "0041 ,1001", "0041 "}) {
        receive(payload);
    }
    EXPECT_EQ(logCount("rejected 0041"), 4);
    EXPECT_EQ(logCount("toast: 送礼成功。"), 1);
}

TEST_F(Townsfolk, APresentOfAnUnknownItemOrOfNothingIsLoggedAndTheRestArrive) {
    // Announced before the message is received, because the skipped stacks are logged while it is
    // handled.
    expectLog("is skipped");
    // The good stack comes last on purpose: it arrives only if the two bad ones before it do not
    // end the loop.
    receive(R"(0043 [{"type": 71, "itemId": 99999, "amount": 1}, {"type": 71, "itemId": 90002, "amount": 0},
        {"type": 71, "itemId": 90001, "amount": 2}])");
    EXPECT_EQ(logCount("a stack of 1 of item 99999 is skipped"), 1);
    EXPECT_EQ(logCount("a stack of 0 of item 90002 is skipped"), 1);
    EXPECT_TRUE(kyv::Backpack::instance->getItemListByItemId(kBread).empty());
    EXPECT_EQ(kyv::Backpack::instance->getItemAmountByItemId(kFlower), 2);
}

}  // namespace
}  // namespace test
