/*
 * Plays a poultry house and its interior map against scripted server messages. The fixture links
 * house, portal and interior, and stock() delivers the hens and then the house that lists them;
 * tests go on by running frames, moving the clock or handing in further replies. Results are read
 * from the hens, the house, the silos and the backpack, and from sent(), which also clears the
 * requests so far. Positions are in pixels with 128 to a cell, so a cell's centre is at 64.
 */
#include "foundation/Utilities.h"
#include "tests/Classes/world/objects/MapObjects.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/Poultry.h"
#include "world/objects/animals/PoultryHouse.h"

namespace test {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr int kHay = 12010;
constexpr int kEgg = 12011;

class FarmAnimals : public MapObjects {
protected:
    // The base class has already made the outdoor map, on which build places the house because no
    // other map is given.
    FarmAnimals() : coop(*addMap(20001, 14, 10)), house(build<PoultryHouse>(22002, 10, 10)) {
        game().addPortal(1, coop.mapId, 0, 0, 2, true);
        game().interiorMapBuildings[coop.mapId] = &house;
        house.inPortalId = 1;
        build(36020, 5, 2, &coop);
    }

    /// Hungry chicks with the ids 1 to `count`, and a trough for four units.
    void stock(int count) {
        // The animals go first, since the house's message names them only by id. Their update time
        // is now, so no growth has to be caught up.
        Json list = Json::array();
        Json ids = Json::array();
        for (int id = 1; id <= count; ++id) {
            list.push(Json::object({{"id", id},
                                    {"animalType", 1},
                                    {"lastUpdateTime", currentTimeMillis()},
                                    {"product", Json::object({{"id", 1}})}}));
            ids.push(id);
        }
        receive("0078 " + list.dump());
        receive(R"(0077 {"id":1,"mapIndex":5,"fodder":{},"maxFodderSize":{"12010":4},"animalList":)" + ids.dump() +
                "}");
        sent();
    }

    // An animal of another kind throws bad_cast here instead of giving a null pointer.
    Poultry& hen(int id) { return dynamic_cast<Poultry&>(*game().animalTable.at(id)); }

    GameMap& coop;
    PoultryHouse& house;
};

TEST_F(FarmAnimals, TheTroughRefillsFromTheNearestSiloAndEachHungryHenEatsOnce) {
    Granary& far = build<Granary>(22003, 1, 2);
    Granary& near = build<Granary>(22003, 15, 10);
    far.fodderStock[kHay] = 20;
    near.fodderStock[kHay] = 5;
    stock(2);
    step(5);
    EXPECT_FALSE(hen(1).feedNeeded());
    EXPECT_FALSE(hen(2).feedNeeded());
    // Six units are taken, two eaten and four left in the trough. The near silo gives its 5 first
    // and the far one the sixth, 20 - 1 = 19.
    EXPECT_EQ(house.getLeftFodder(kHay), 4);
    EXPECT_EQ(near.getFodderAmount(kHay), 0);
    EXPECT_EQ(far.getFodderAmount(kHay), 19);
    EXPECT_THAT(sent(), ElementsAre("0099 1,5", "0099 1,5"));
}

TEST_F(FarmAnimals, FodderOverflowsFromTheTroughIntoASiloUntilThatIsFull) {
    Granary& silo = build<Granary>(22003, 15, 10);
    silo.fodderStock[kHay] = 74;
    stock(0);
    house.fodderAmount[kHay] = 3;
    give(2, kHay, 12);
    give(4, kHay, 99);
    EXPECT_TRUE(house.putFodder(Backpack::instance->at(2)));
    EXPECT_TRUE(house.putFodder(Backpack::instance->at(2)));
    EXPECT_TRUE(silo.putFodder(kHay, 25));
    EXPECT_FALSE(house.putFodder(Backpack::instance->at(4)));
    // Slot 2 is emptied by 1 unit to the trough, which makes 4 of 4, and 1 + 10 to the silo. Of
    // the 25 then asked for, 15 come from slot 4 and bring the silo from 85 to 100, so the bag
    // keeps 12 + 99 - 27 = 84. Slots go out counted from one.
    EXPECT_THAT(sent(), ElementsAre("0049 1,5,3,1", "0059 2,5,3,1", "0059 2,5,3,10", "0059 2,5,5,15"));
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kHay), 84);
}

TEST_F(FarmAnimals, AKnockReplyTakesTheAnimalFromItsHouseAndItsMapAndABadOneChangesNothing) {
    stock(2);
    game().currentMap = &coop;
    expectLog("KNOCK_ANIMAL");
    // In turn: no id, an error, a number with a tail, and an id that no hen has.
    for (const char* bad : {"0231 ", "0231 ERROR", "0231 1x", "0231 9"}) {
        receive(bad);
        EXPECT_EQ(house.houseAnimals.size(), 2u) << bad;
    }
    receive("0231 1,whatever follows");
    ASSERT_EQ(house.houseAnimals.size(), 1u);
    EXPECT_EQ(house.houseAnimals[0]->getId(), 2);
    EXPECT_EQ(coop.getObject(MapObjectKind::Animal, 1), nullptr);
    EXPECT_FALSE(game().animalTable.contains(1));

    receive("0206 ERROR");
    EXPECT_THAT(takeToasts(), testing::IsEmpty());
    receive("0206 OK");
    EXPECT_THAT(takeToasts(), ElementsAre("抚摸成功。"));
}

TEST_F(FarmAnimals, AFedHenGrowsUpAndItsEggsAreCollectedAtItsNest) {
    stock(2);
    // One unit is enough for hen 1 alone, so hen 2 stays hungry and at stage 1 for comparison.
    house.fodderAmount[kHay] = 1;
    step();
    pass(120'000 + 90'000);
    EXPECT_EQ(hen(1).badgeCount(), 1);
    pass(90'000);
    EXPECT_EQ(hen(1).spineRes, "spine/domestic/1_3");
    EXPECT_EQ(hen(1).collisionRect.size(), Size(90, 90));
    EXPECT_EQ(hen(2).stage, 1);
    EXPECT_EQ(hen(1).badgeCount(), 2);

    house.harvestPoultry(3, 3);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kEgg), 0);
    house.harvestPoultry(1, 6);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kEgg), 2);
    EXPECT_THAT(sent(), Contains("0048 1"));
    step();
    EXPECT_EQ(hen(1).badgeCount(), 0);
}

TEST_F(FarmAnimals, AnAnimalWithoutAPlaceStandsOnAFreeCell) {
    coop.getMapBlock(2, 6)->blocked = true;
    coop.getMapBlock(6, 4)->blocked = true;
    stock(6);
    // The usual place, cell 2,6 with its centre at 320, 832, is blocked, so hen 1 stands two rows
    // lower, in 2,8.
    EXPECT_EQ(hen(1).getPos(), Vec2(320, 832 + 256));
    std::set<MapCell> cells;
    for (const Animal* animal : house.houseAnimals) {
        EXPECT_FALSE(coop.getMapBlock(animal->mapCol, animal->mapRow)->blocked);
        cells.insert({animal->mapCol, animal->mapRow});
    }
    EXPECT_EQ(cells.size(), 6u);
}

TEST_F(FarmAnimals, EggsGetTheirIdsInOrderAndARefusedOneIsDropped) {
    house.setLevel(2);
    sent();
    give(0, kEgg, 2);
    give(1, kEgg, 5);
    EXPECT_TRUE(house.incubateEgg(Backpack::instance->at(0)));
    EXPECT_TRUE(house.incubateEgg(Backpack::instance->at(0)));
    EXPECT_FALSE(house.incubateEgg(Backpack::instance->at(1)));
    EXPECT_THAT(sent(), ElementsAre("0051 1,1,5", "0051 1,1,5"));
    // Replies do not say which egg they answer and are matched in order: the error drops the first
    // egg, 12 goes to the second, and 13 finds none waiting.
    receive("0051 ERROR");
    receive(R"(0051 {"id":12})");
    receive(R"(0051 {"id":13})");
    ASSERT_EQ(house.incubator.size(), 1u);
    EXPECT_EQ(house.incubator[0]->id, 12);
    pass(120'000);
    EXPECT_EQ(house.incubator[0]->remaining, 0);
}

TEST_F(FarmAnimals, HensWanderWithoutEnteringWallsOrEachOther) {
    for (int row = 0; row < coop.height - 2; ++row) {
        coop.getMapBlock(7, row)->blocked = true;
    }
    stock(3);
    std::set<MapCell> visited;
    for (int frame = 0; frame < 6000; ++frame) {
        step();
        for (int id = 1; id <= 3; ++id) {
            const MAPBLOCK* cell = coop.getMapBlock(hen(id).mapCol, hen(id).mapRow);
            ASSERT_TRUE(cell && !cell->blocked);
            // id % 3 + 1 pairs 1 with 2, 2 with 3 and 3 with 1, which covers each pair once.
            ASSERT_FALSE(hen(id).collisionRect.intersects(hen(id % 3 + 1).collisionRect));
            visited.insert({hen(id).mapCol, hen(id).mapRow});
        }
    }
    EXPECT_GT(visited.size(), 15u);
}

TEST_F(FarmAnimals, AWalkEndsOnTheTargetsCentreAndWaitsForAnActionToEnd) {
    stock(1);
    Poultry& walker = hen(1);
    walker.wanderEnabled = false;
    walker.playAnimation(Direction::Up, ActionAnimation::Harvest);
    walker.moveToDest({600, 800});
    runFor(0.4f);
    EXPECT_EQ(walker.getPos(), Vec2(320, 832));
    runFor(4);
    // The target 600, 800 lies in cell 4,6, whose centre is at 4 * 128 + 64 = 576 and 6 * 128 + 64
    // = 832.
    EXPECT_EQ(walker.getPos(), Vec2(576, 832));
    EXPECT_EQ(walker.moverState, AutoMover::MoverState::Idle);
    EXPECT_EQ(walker.spine->animation(), "idle_right");
}

TEST_F(FarmAnimals, ATravellerWhoseActionIsCancelledOnTheWayStillFollowsLaterMoves) {
    struct Traveller : Poultry {
        bool isOtherPlayer() const override { return true; }
    };
    const Ref<Traveller> traveller = make<Traveller>();
    traveller->setAnimalId(1);
    house.addAnimal(traveller, 1);
    traveller->wanderEnabled = false;
    game().addUpdate(traveller);

    traveller->moveAndPlayAnimation({1200, 832}, Direction::Up, ActionAnimation::FishCast);
    step(2);
    traveller->cancelAnimation();
    traveller->moveToDest({800, 576});
    runFor(3);
    // Another player's mover ends near the point itself; the cell's centre, 832, 576, would be 32
    // away and fail.
    EXPECT_LT(traveller->getPos().distanceTo({800, 576}), 20);
    EXPECT_EQ(traveller->moverState, AutoMover::MoverState::Idle);
}

TEST_F(FarmAnimals, ASearchThatOutlivesItsMapChangesNothing) {
    stock(3);
    const Weak<Poultry> wanderer = &hen(1);
    wanderer->setMoverState(AutoMover::MoverState::ChooseTarget);
    // Runs the object pass alone, because frame would wait for the search to finish and leave
    // nothing for eradicate to end.
    game().objectPass().run(0);
    coop.eradicate();
    EXPECT_EQ(AutoMover::searchesRunning(), 0);
    house.houseAnimals.clear();
    game().animalTable.clear();
    step(2);
    EXPECT_TRUE(wanderer.gone());
}

}  // namespace
}  // namespace test
