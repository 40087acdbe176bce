/*
 * Throws crab cages and hunting traps, answers for the server, and checks the map, the backpack,
 * the toasts and the frames sent. A throw takes the item from its slot and sends a request; the
 * object gets its id when the reply arrives. Such replies do not name the throw they answer, so
 * they are matched through queues in `WSManager`, first in, first out. Some tests fill a queue or
 * occupy a cell by hand to start in the middle of that path.
 */
#include "actors/animals/HuntingTrap.h"
#include "actors/animals/UnconsciousAnimalDataProvider.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "actors/weather/WeatherController.h"
#include "engine/core/Clock.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/props/Crabcage.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCage = 6001, kTrap = 65001, kWorm = 46001, kNuts = 66001, kCrab = 17001;
constexpr int kRight = 1, kDown = 2;

/// The avatar on a map of its own, with cages and traps to throw.
class Snares : public test::MapTest {
public:
    // The player leaves the map here, before the members and the base are destroyed.
    ~Snares() override {
        player->setMap(nullptr);
        // The weather lives as long as the process: the tests after this one meet a clear sky again.
        WeatherController::getInstance()->WeatherTimeMsg(0, WeatherType::Clear, 0);
    }

    // The map gets the id 21, which the frames name as their `mapIndex`. A cell is given as
    // column, then row, and `~` in the rows is water, so from {1, 0} a player facing right looks
    // at the third character of the first row.
    GameMap& standOn(const std::vector<std::string>& rows, MapCell cell, int facing) {
        GameMap& map = addMap(21, rows);
        game().currentMap = &map;
        player->setMap(&map);
        player->setPos(player->lastCheckPos = reach::centreOf(cell));
        player->setPlayerFaceTo(facing);
        play(2);
        return map;
    }

    // Updates the player alone, by the fixed frame time; nothing else on the map moves on.
    void play(int frames) {
        for (; frames > 0; --frames) {
            player->update(Stage::kFrameTime);
        }
    }

    /// Puts the item with its bait into the slot.
    Item* baited(int slot, int itemId, int baitId, int bait) {
        std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, 1);
        item->uniqueId = slot;
        // A `bait` of 0 leaves `attachedItem` null, which is how the tests make an item without
        // bait.
        if (bait > 0) {
            item->attachedItem = ItemProvider::instance->spawnItemWithAmount(baitId, bait);
            // The bait lies in no slot of its own, hence no slot number.
            item->attachedItem->uniqueId = -1;
        }
        // The backpack owns the item from here on. The pointer returned is borrowed and must not
        // be used once a throw has emptied the slot.
        Backpack::instance->exchange(slot, std::move(item));
        return Backpack::instance->at(slot);
    }

    /// The frames sent since the last call, without the position reports.
    test::Frames requests() {
        // `sent` empties its record, so the position reports dropped here are gone for later calls
        // too.
        test::Frames found = sent();
        std::erase_if(found, [](const std::string& frame) { return frame.starts_with("0001 "); });
        return found;
    }

    const Ref<Player> player = [] {
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();
};

TEST_F(Snares, TwoCagesThrownBeforeAnyReplyTakeTheirOwnIdsAndCells) {
    GameMap& map = standOn({"..~", ".~."}, {1, 0}, kRight);
    game().bootState = BootState::Running;
    // These three frames leave the player with a current card, whose stamina and experience are
    // compared later.
    receive(R"(0016 [{"id": 1, "exp": {"value": 0}, "stamina": 100, "spMax": 100, "hpMax": 50}])");
    receive("0017 1,-1,-1");
    receive("0074 1,0");
    ASSERT_NE(CharacterSystem::instance->getCurrentCard(), nullptr);
    CharacterCard& card = *CharacterSystem::instance->getCurrentCard();
    card.sp = 100;
    // Forgets what the login frames made the game send.
    sent();
    player->crabcage(baited(0, kCage, kWorm, 1));
    // The slot counted from 1, then the cell: slot 0 and the water at (2, 0). The second throw
    // below is slot 1 and (1, 1).
    EXPECT_THAT(requests(), ElementsAre("0003 1,2,0,3"));
    EXPECT_EQ(Backpack::instance->at(0), nullptr) << "the cage goes with its throw";
    EXPECT_NEAR(player->coolDown, 0.5f, 0.01f);
    // Lets the cool-down of the first throw run out, or the second could not follow.
    play(40);
    player->setPlayerFaceTo(kDown);
    play(1);
    player->crabcage(baited(1, kCage, kWorm, 2));
    EXPECT_THAT(requests(), ElementsAre("0003 2,1,1,1"));
    EXPECT_EQ(map.objectsOf(MapObjectKind::Crabcage).size(), 0u) << "not before the server has given the ids";

    const std::string now = std::to_string(currentTimeMillis());
    // The reply gives an id but no cell, so only the order of the throws can tell that 21 belongs
    // to (2, 0) and 22 to (1, 1).
    receive(R"(0033 {"id":21,"mapIndex":21,"tool":{"type":3,"filler":{"itemId":46001,"amount":1}},"time":)" + now +
            R"(,"result":null})");
    receive(R"(0033 {"id":22,"mapIndex":21,"tool":{"type":3,"filler":null},"time":)" + now + R"(,"result":1})");
    EXPECT_EQ(map.getMapBlock(2, 0)->tileType, TileType::Crabcage);
    EXPECT_EQ(map.getMapBlock(2, 0)->objectId, 21);
    EXPECT_EQ(map.getMapBlock(1, 1)->objectId, 22);
    const auto& second = dynamic_cast<Crabcage&>(*map.getObject(MapObjectKind::Crabcage, 22));
    EXPECT_EQ(second.catchAmount, 3);
    EXPECT_EQ(second.resultAmount, 1);
    // The reply carries a tool type and no item id, yet the cage must know which item it was.
    EXPECT_EQ(second.itemId, kCage);

    // Taken out: the cage comes back into its slot with the bait that is left, and the card gains once.
    EXPECT_EQ(card.sp, 100) << "a throw costs no stamina";
    const int experience = card.exp;
    // Registers the cage as waiting for an answer; the frame that follows names its id and is
    // matched with it.
    WSManager::instance->finishCatching(21, dynamic_cast<Crabcage*>(map.getObject(MapObjectKind::Crabcage, 21)));
    // The first element's id 1 is slot 0 counted from 1, and its filler becomes the attached bait.
    // The crabs come without an id, so they are looked up by item and not by slot.
    receive(
        R"(0012 21,[{"itemId":6001,"amount":1,"quality":1,"id":1,"filler":{"itemId":46001,"amount":1,"quality":1}},)"
        R"({"itemId":17001,"amount":2,"quality":1}])");
    ASSERT_NE(Backpack::instance->at(0), nullptr);
    EXPECT_EQ(Backpack::instance->at(0)->itemId, kCage);
    ASSERT_NE(Backpack::instance->at(0)->attachedItem, nullptr);
    EXPECT_EQ(Backpack::instance->at(0)->attachedItem->amount, 1);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kCrab), 2);
    EXPECT_EQ(card.exp, experience + 6);
    EXPECT_EQ(map.getMapBlock(2, 0)->tileType, TileType::None);
    EXPECT_EQ(map.getObject(MapObjectKind::Crabcage, 21), nullptr);

    // A refusal leaves the cage, and the next reply is the next request's.
    WSManager::instance->finishCatching(22, &const_cast<Crabcage&>(second));
    receive("0012 ERROR");
    EXPECT_NE(map.getObject(MapObjectKind::Crabcage, 22), nullptr);
    EXPECT_TRUE(WSManager::instance->cageRetrieveReplyQueue.empty());
}

// In a teammate's home the fishing grant sets cages, so it also takes them out; the gathering grant does neither.
TEST_F(Snares, ATeammatesGuestTakesOutACageWithTheGrantThatSetsIt) {
    GameMap& map = standOn({"..~", "..."}, {1, 0}, kRight);
    game().bootState = BootState::Running;
    receive(R"(0034 [{"id":21,"mapIndex":21,"mapPosition":{"x":2,"y":0},"tool":{"itemId":6001},"result":null}])");
    ASSERT_NE(map.getObject(MapObjectKind::Crabcage, 21), nullptr);
    // Marks the cell by hand, so that the harvest finds cage 21 in front of the player.
    map.getMapBlock(2, 0)->setOccupant(TileType::Crabcage, 21);
    SocializeSystem& team = *SocializeSystem::instance;
    team.initGuest(7);
    // Both records are emptied, so that what follows counts the harvests alone.
    takeToasts();
    requests();

    // LEVEL_2 is the grant that does not cover cages: the harvest ends in a toast and sends
    // nothing.
    team.setHomePermissions({"LEVEL_2"});
    player->harvest(0);
    // The harvest takes a while to act, so the outcome is read after some frames.
    play(40);
    EXPECT_THAT(takeToasts(), testing::Contains("主人没有对你开放权限。"));
    EXPECT_THAT(requests(), IsEmpty());

    team.setHomePermissions({"LEVEL_3"});
    player->harvest(0);
    play(40);
    // Other toasts are allowed here; just the refusal must be missing.
    EXPECT_THAT(takeToasts(), testing::Not(testing::Contains("主人没有对你开放权限。")));
    EXPECT_THAT(requests(), ElementsAre("0012 21"));
}

TEST_F(Snares, ACageOrTrapIsThrownOnlyWhereItBelongsWithItsBait) {
    GameMap& map = standOn({"..~.", "...."}, {0, 0}, kRight);
    // The scope lets a trap stand at (1, 1), where the last one is accepted, but not at (3, 1),
    // where the fifth toast comes from.
    map.scopes[1] = {{0, 0}, {2, 1}, {1, 2}};
    const auto standAt = [&](MapCell cell, int facing) {
        player->setPos(reach::centreOf(cell));
        player->setPlayerFaceTo(facing);
        play(1);
    };
    // Six refusals, in the order of the toasts: a cage without bait, a cage facing land, a trap
    // without bait, a trap facing water, a trap outside the scope and a trap in the rain. The
    // first cage faces land as well, so its toast also shows that the bait is checked before the
    // ground.
    player->crabcage(baited(0, kCage, kWorm, 0));
    player->crabcage(baited(0, kCage, kWorm, 1));
    player->putHuntingTrap(baited(1, kTrap, kNuts, 0));
    standAt({1, 0}, kRight);
    player->putHuntingTrap(baited(1, kTrap, kNuts, 1));
    standAt({2, 1}, kRight);
    player->putHuntingTrap(baited(1, kTrap, kNuts, 1));
    standAt({1, 0}, kDown);
    // The cell is one that accepts a trap, as the last attempt shows, so the weather alone
    // decides: 1 refuses and 2 does not.
    WeatherController::getInstance()->WeatherTimeMsg(INT64_MAX, 1, 0);
    player->putHuntingTrap(baited(1, kTrap, kNuts, 1));
    EXPECT_THAT(takeToasts(), ElementsAre("没有鱼饵！", "不能在陆地上抓蟹！", "没有诱饵！", "不能放置陷阱！",
                                          "这里不能放置陷阱。", "下雨了，无法打猎。"));
    WeatherController::getInstance()->WeatherTimeMsg(INT64_MAX, 2, 0);
    player->putHuntingTrap(baited(1, kTrap, kNuts, 1));
    EXPECT_THAT(takeToasts(), IsEmpty()) << "heavy rain does not keep the animals in";
    // Nothing has emptied the record before in this test, so the single frame also shows that the
    // six refused throws sent nothing.
    EXPECT_THAT(requests(), ElementsAre("0003 2,1,1,1"));
    EXPECT_EQ(Backpack::instance->at(1), nullptr);
    EXPECT_TRUE(map.getMapBlock(1, 1)->blocked) << "the trap stands in the way at once";
}

TEST_F(Snares, ATrapCountsDownToItsLastCatchAndThenShowsTheCount) {
    GameMap& map = addMap(21, 4, 4);
    const Ref<HuntingTrap> trap = map.plantHuntingTrap(1, 1, kTrap);
    // Stands for the throw: the 0257 reply below takes the trap from this queue.
    WSManager::instance->trapPlaceReplyQueue.push(trap.get());
    const std::int64_t now = currentTimeMillis();
    receive(fmt::format(R"(0257 21,{{"id":5,"mapIndex":21,"result":[{{"animalId":1,"time":{}}},)"
                        R"({{"animalId":2,"time":{}}}],"fillerAmount":{{"itemId":66001,"amount":1}}}})",
                        now + 60'000, now + 180'000));
    EXPECT_EQ(map.getMapBlock(1, 1)->tileType, TileType::HuntingTrap);
    // The later of the two catches ends the countdown, and the duration is measured from the
    // arrival of the reply.
    EXPECT_EQ(trap->endTime, now + 180'000);
    EXPECT_EQ(trap->totalDuration, 180'000);
    ASSERT_NE(trap->bait, nullptr);
    trap->update(0);
    EXPECT_EQ(trap->label->getString(), "3分0秒");
    // Half a second later 179.5 seconds are left, and the fraction is cut: 2 minutes 59.
    runFor(0.5f);
    trap->update(0);
    EXPECT_EQ(trap->label->getString(), "2分59秒");
    EXPECT_TRUE(trap->checkWildAnimalTime(5));
    EXPECT_TRUE(trap->checkAllWildAnimalTime());

    WeatherController::getInstance()->WeatherTimeMsg(INT64_MAX, 1, 0);
    trap->update(0);
    EXPECT_FALSE(trap->frameSprite->isVisible());
    WeatherController::getInstance()->WeatherTimeMsg(INT64_MAX, 2, 0);
    trap->update(0);
    EXPECT_TRUE(trap->frameSprite->isVisible());

    // 3,725,000 ms, or 1 hour, 2 minutes and 5 seconds. `showSpr` is called directly, so that the
    // label is drawn from this value; an update would work out the remaining time anew.
    trap->remaining = 3'600'000 + 2 * 60'000 + 5'000;
    trap->showSpr(true);
    EXPECT_EQ(trap->label->getString(), "2分5秒") << "the whole hour is dropped";
    // With the half second from before, 180.5 seconds have passed since the reply, so both catches
    // are over and the label gives their number.
    engine::Clock::advance(std::chrono::seconds(180));
    trap->update(0);
    EXPECT_EQ(trap->label->getString(), "×2");
    EXPECT_FALSE(trap->progressBar->isVisible());
    const Size bubble = trap->frameSprite->size();
    EXPECT_EQ(trap->label->position(), (Vec2{bubble.width / 2 + 20, bubble.height / 2 + 15}))
        << "on the bubble from its first frame";
}

TEST_F(Snares, TheTrapListAddsWhatIsMissingAndATakenTrapLeavesItsCell) {
    GameMap& map = addMap(21, 4, 4);
    const std::string list =
        R"(0254 [{"id":3,"mapIndex":21,"mapPosition":{"x":2,"y":1},"tool":{"itemId":65001},"result":[],)"
        R"("fillerAmount":null},{"id":4,"mapIndex":99,"mapPosition":{"x":0,"y":0},"tool":{"itemId":65001}}])";
    // The same list twice must leave one trap: id 3 is known the second time, and id 4 belongs to
    // another map.
    receive(list);
    receive(list);
    ASSERT_EQ(map.objectsOf(MapObjectKind::HuntingTrap).size(), 1u);
    auto* trap = dynamic_cast<HuntingTrap*>(map.getObject(MapObjectKind::HuntingTrap, 3));
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->bait, nullptr);
    // Occupies the cell by hand, so that the checks at the end show that taking the trap clears
    // it.
    map.getMapBlock(2, 1)->setOccupant(TileType::HuntingTrap, 3);

    // Two requests, because the first is answered with an error and the second with success. The
    // error leaves the trap standing, and "0255 3" removes it.
    trap->retrieve();
    trap->retrieve();
    EXPECT_THAT(sent(), ElementsAre("0255 3", "0255 3"));
    receive("0255 ERROR");
    EXPECT_NE(map.getObject(MapObjectKind::HuntingTrap, 3), nullptr);
    receive("0255 3");
    EXPECT_EQ(map.getObject(MapObjectKind::HuntingTrap, 3), nullptr);
    EXPECT_EQ(map.getMapBlock(2, 1)->tileType, TileType::None);
    EXPECT_FALSE(map.getMapBlock(2, 1)->blocked);
}

TEST_F(Snares, MeatIsExchangedForWhatEachPartOfTheSecondValueSays) {
    UnconsciousAnimalDataProvider& table = *UnconsciousAnimalDataProvider::instance;
    // A product named twice keeps its last amount: 15001 is first 2, then 4.
    table.addValuesData(64901, {"1", "15001:2;15003:1;15001:4"});
    table.addValuesData(64902, {"1", ""});
    // Each part is judged by itself. The first three are malformed and log one line each, and the
    // sound 15002:3 after them is still taken.
    table.addValuesData(64903, {"1", "15001:x;15002;15003:1:2;15002:3"});
    EXPECT_EQ(table.exchangeTable.at(64901), (std::map<int, int>{{15001, 4}, {15003, 1}}));
    EXPECT_FALSE(table.exchangeTable.contains(64902));
    EXPECT_EQ(table.exchangeTable.at(64903), (std::map<int, int>{{15002, 3}}));
    EXPECT_EQ(logCount("is no product id and amount"), 3);
    EXPECT_EQ(table.exchangeTable.at(64003), (std::map<int, int>{{15001, 1}, {15003, 2}})) << "the sample's own";

    receive(R"(0238 [{"itemId":15002,"amount":3},{"itemId":4,"amount":1},{"itemId":15001,"amount":0}])");
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(15002), 3);
    // One toast for the whole frame, not one for each item in it.
    EXPECT_THAT(takeToasts(), ElementsAre("兑换成功。"));
}

TEST_F(Snares, UnsoundRepliesAreLoggedAndChangeNothingElse) {
    GameMap& map = addMap(21, 3, 3);
    // The references keep the cage and the trap alive, so the cage can still be asked at the end,
    // after it has left the map.
    const Ref<Crabcage> cage = map.plantCrabcage(0, 0);
    const Ref<HuntingTrap> trap = map.plantHuntingTrap(1, 1, kTrap);
    WSManager& link = *WSManager::instance;
    // Taken after both objects are planted, so any change by a refused frame shows as a difference
    // in this text.
    const std::string before = describe(map);
    // `arrange` queues a cage or trap where the reply needs one waiting; without it, a placement
    // reply arrives that nobody asked for. The cases also cover broken JSON, a cell beyond the
    // three by three map, and items that are no cage or trap.
    const struct {
        std::function<void()> arrange;
        std::string frame;
    } kCases[] = {
        {{}, R"(0033 {"id":1,"mapIndex":21,"tool":{"type":1}})"},
        {[&] { link.cagePlaceReplyQueue.push(cage.get()); }, R"(0033 {"id":1,"mapIndex":98,"tool":{"type":1}})"},
        {[&] { link.cagePlaceReplyQueue.push(cage.get()); }, R"(0033 {"id":70000,"mapIndex":21,"tool":{}})"},
        {[&] { link.cagePlaceReplyQueue.push(cage.get()); }, "0033 [1,2"},
        {{}, R"(0034 [{"id":2,"mapIndex":21,"mapPosition":{"x":9,"y":9},"tool":{"itemId":6001}}])"},
        {{}, R"(0034 [{"id":2,"mapIndex":21,"mapPosition":{"x":1,"y":1},"tool":{"itemId":4}}])"},
        {{}, R"(0034 [7,{"id":-2}])"},
        {{}, "0012 1,[]"},
        {{}, R"(0257 21,{"id":2,"mapIndex":21})"},
        {[&] { link.trapPlaceReplyQueue.push(trap.get()); }, R"(0257 9,{"id":2,"mapIndex":98})"},
        {{}, R"(0254 [{"id":0,"mapIndex":21,"tool":{"itemId":65001}},{"id":5,"mapIndex":21,"tool":{"itemId":3}}])"},
        {{}, "0255 OK"},
        {{}, "0238 {"},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.frame);
        // An empty `std::function` throws when called, and most cases have none.
        if (each.arrange) {
            each.arrange();
        }
        // Frames are refused at different stages, with different words in the log, so the three
        // counts are added. The log keeps growing from case to case, hence the comparison with the
        // earlier sum.
        const int earlier = logCount("rejected") + logCount("a reply names") + logCount("refused");
        receive(each.frame);
        EXPECT_GT(logCount("rejected") + logCount("a reply names") + logCount("refused"), earlier);
        EXPECT_EQ(describe(map), before);
        // A refused reply still uses up its request. An entry left here would be matched with the
        // reply to a later throw.
        EXPECT_TRUE(link.cagePlaceReplyQueue.empty());
        EXPECT_TRUE(link.trapPlaceReplyQueue.empty());
    }
    // Not JSON, still the cage's answer: it leaves the water with nothing.
    link.finishCatching(9, cage.get());
    receive("0012 9,{not");
    EXPECT_FALSE(cage->isAttached());
}

}  // namespace
}  // namespace kyv
