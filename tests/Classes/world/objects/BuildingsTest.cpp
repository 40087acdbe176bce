/*
 * Places buildings on a test map and drives them through server messages, direct calls and passing
 * time, then checks their sprites, the messages sent back and the shared game state. Messages
 * carry a map index as well as an object id, because ids repeat between maps. Since sent() empties
 * what it returns, tests call it once to discard the setup traffic before the part they check.
 * Lists and providers are shared by the tests, so a test that extends a list takes its entry out
 * again at the end.
 */
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/Classes/world/objects/MapObjects.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/Box.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/Hotel.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/buildings/Sign.h"
#include "world/objects/props/Wall.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCottage = 22001;
constexpr int kMill = 22008;
constexpr int kVase = 62001;

// The character system takes ownership; the returned pointer is only borrowed.
CharacterCard* addCard(int id) {
    auto card = std::make_unique<CharacterCard>();
    card->id = id;
    card->effectiveSpMax = 100;
    return CharacterSystem::instance->addCard(std::move(card));
}

TEST_F(MapObjects, BuildingPartsCycleTheirFramesAndOneWithoutFramesIsStatic) {
    BuildingDataProvider::instance->setJson(R"([
        {"id": 26002, "mapOccupyWidth": 1, "mapOccupyHeight": 1, "partList": [
            {"name": "grass_1", "hasAnimation": true, "fps": 8, "frameList": ["grass_1_1", "grass_1_2"]},
            {"name": "rock_1", "hasAnimation": true, "fps": 8, "posZ": 65000, "absoluteZ": true}]},
        {"id": 77, "mapOccupyWidth": 65536, "mapOccupyHeight": 65536}])");
    BuildingDataProvider::instance->loadJson();
    EXPECT_EQ(BuildingDataProvider::instance->getById(77), nullptr);

    // The references keep the sprites alive after they leave the map, so their parent can still be
    // checked at the end.
    const std::vector<Ref<Sprite>> parts = build(26002, 3, 3).getPartSprites();
    step(9);
    EXPECT_EQ(parts[0]->frame()->name, "grass_1_2");
    EXPECT_EQ(parts[0]->localOrder(), 522);
    // This part claims an animation but lists no frames, so it stays on the frame it is named
    // after.
    EXPECT_EQ(parts[1]->frame()->name, "rock_1");
    EXPECT_EQ(parts[1]->z(), 64000);
    EXPECT_EQ(parts[1]->localOrder(), 545);
    // With absoluteZ the part hangs directly on the map, so it has to be removed separately when
    // the building goes out of view.
    EXPECT_EQ(parts[1]->parent(), map);
    window.left = 2000;
    step();
    EXPECT_EQ(parts[1]->parent(), nullptr);
}

TEST_F(MapObjects, ABusyBuildingIsStillBusyWhenItComesBackIntoView) {
    Building& mill = build(kMill, 3, 5);
    // Moves the left edge of the window past the building and back, with a step each time so that
    // the map notices.
    const auto leaveAndReturn = [&] {
        window.left = 3000;
        step();
        window.left = 0;
        step();
    };
    mill.setBusy(true, ItemType::MillProduct);
    leaveAndReturn();
    EXPECT_EQ(mill.spine->animation(), "level1_produce");
    mill.setBusy(true, ItemType::Building);
    leaveAndReturn();
    EXPECT_EQ(mill.spine->children().size(), 2u) << "the workers";
    mill.setBusy(false, ItemType::None);
    EXPECT_THAT(mill.spine->children(), IsEmpty());
    EXPECT_EQ(mill.spine->animation(), "level1");
}

TEST_F(MapObjects, WallsJoinTheirNeighbours) {
    const auto wallAt = [&](int col, int row) { return map->spawnWall(23001, col, row, true, GameMap::kNewId, true); };
    Wall* corner = wallAt(4, 5);
    EXPECT_EQ(corner->frame()->name, "wall_1_18");
    Wall* across = wallAt(5, 5);
    Wall* post = wallAt(4, 6);
    wallAt(6, 5);
    wallAt(4, 7);
    // Walls placed earlier change their frames as neighbours arrive. The corner now touches 5,5
    // and 4,6, the one across has a wall on either side, and the post has one above and one below
    // in row number.
    EXPECT_EQ(corner->frame()->name, "wall_1_5");
    EXPECT_EQ(across->frame()->name, "wall_1_19");
    EXPECT_EQ(post->frame()->name, "wall_1_4");
    wallAt(9, 0);
    // The frame is the one a lone wall shows, although there is a wall at 9,0.
    EXPECT_EQ(wallAt(9, 1)->frame()->name, "wall_1_18") << "the top row is no neighbour";
}

TEST_F(MapObjects, ACardThatFindsNoRoomKeepsItsOldOne) {
    // The last value is the price of a room for a day, as the sums below show.
    ItemProvider::instance->getTemplate(26001)->values = {0, 2, 100};
    House& first = build<House>(kCottage, 1, 4);
    House& second = build<House>(kCottage, 8, 4);
    const Ref<Hotel> hotel = Hotel::create();
    hotel->setParentMap(map);
    hotel->setId(9);
    hotel->setBuildingId(26001);
    CharacterCard* card = addCard(7);
    sent();

    first.placeCard(card);
    second.placeCard(card);
    EXPECT_THAT(sent(), ElementsAre("0058 7,1,5,0", "0058 7,2,5,0"));
    EXPECT_EQ(first.residentCount, 0);

    // No room has been rented yet, so the hotel sends nothing and the card can still settle in the
    // second house.
    hotel->placeCard(card);
    second.setCard(card, 3, true);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(card->getHouse(), &second);
    EXPECT_EQ(second.residentCount, 1);

    game().money = 1000;
    hotel->rentRoom(1, 3);
    hotel->placeCard(card);
    EXPECT_EQ(card->room, 1);
    // The hotel was created by hand rather than built on the map, so it is registered here to
    // receive the passing time.
    game().addUpdate(hotel);
    pass(3 * 86'400'000);
    EXPECT_THAT(sent(), ElementsAre("0109 9,5,1,3", "0058 7,9,5,1", "0109 9,5,1,1"));
    // Three days cost 300 and the automatic renewal for one more day costs 100: 1000 - 400 = 600.
    EXPECT_EQ(game().money, 600);
    hotel->removeCard(card, false);
    // With nobody lodging there the room is not renewed, and it locks once the paid day is over.
    pass(86'400'001);
    EXPECT_EQ(hotel->rooms[1].kind, RoomKind::LOCKED);
}

TEST_F(MapObjects, ASleeperWokenEarlyGainsStaminaForWholeIntervals) {
    Bed& bed = build<Bed>(36001, 3, 5);
    bed.berthCount = 2;
    // Card 5 holds the first berth. The second entry has the same bed id on map 6, so it must not
    // touch this bed.
    receive(R"(0377 [{"mapIndex":5,"id":1,"cardBerthsList":[5,0]},{"mapIndex":6,"id":1}])");
    CharacterCard* card = addCard(7);
    sent();
    // No card 8 exists, so nothing is sent for it and card 7 gets the free berth, index 1.
    bed.sleep(8);
    bed.sleep(7);
    EXPECT_TRUE(card->isBusy());
    // One millisecond short of thirty seconds: the unfinished interval adds nothing to the
    // stamina.
    bed.wakeUpInProgress(7, 29'999);
    EXPECT_EQ(card->sp, 20);
    EXPECT_FALSE(card->isBusy());
    EXPECT_THAT(sent(), ElementsAre("0100 5,1,7,1", "0101 5,1,7"));
}

TEST_F(MapObjects, ATableGivesBackOnlyWhatItHasARecordOf) {
    auto& table = build<PlaceableTable>(36002, 10, 20);
    receive(R"(0242 {"mapIndex":5,"id":1,"tableMapData":[{"itemId":0,"mapPosition":{"x":0,"y":0}}]})");
    sent();
    ASSERT_TRUE(table.checkMapBlock(12, 20));
    table.playerPlaceItem(kVase, 1, 0);
    EXPECT_FALSE(table.checkMapBlock(10, 19));
    // The vase is on the table, but the server has not yet sent a tableItems record for it, so
    // taking it is refused and it stays put.
    EXPECT_FALSE(table.takeTableBox(1));
    EXPECT_FALSE(table.isEmpty());
    EXPECT_EQ(game().beauty, 3);

    receive(R"(0242 {"mapIndex":5,"id":1,"tableMapData":[{"itemId":62001,"mapPosition":{"x":0,"y":0}}],
        "tableItems":[{"itemId":1,"firstPosition":{"x":4}},{"itemId":62001,"jewelryBoxId":-1}]})");
    EXPECT_TRUE(map->childByName("111"));
    EXPECT_TRUE(table.takeTableBox(1));
    // The first take used up the record, so a second one fails and sends no message.
    EXPECT_FALSE(table.takeTableBox(1));
    EXPECT_THAT(sent(), ElementsAre("0239 1,1,1,0,0,1", "0239 2,1,1,0,0,1"));
    EXPECT_FALSE(map->childByName("111"));
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kVase), 1);
    EXPECT_EQ(game().beauty, 0);
}

TEST_F(MapObjects, ASignShowsAsManyCharactersAsFit) {
    Sign& sign = build<Sign>(26003, 3, 5);
    // Only the first two commas separate fields; the one in the text belongs to it and counts
    // towards the four characters that fit.
    receive("0095 1,5,小满,的农场");
    // Neither an empty text in this message nor an error reply changes the label.
    receive("0094 1,5,");
    receive("0095 ERROR");
    EXPECT_EQ(sign.signLabel->getString(), "小满,的");
    sign.signVertical = true;
    sign.setContent("农场");
    // Vertical text puts a line break after each character, the last one included.
    EXPECT_EQ(sign.signLabel->getString(), "农\n场\n");
}

TEST_F(MapObjects, AMuseumRefusesSlotsAndCellsThatHaveNoStand) {
    Museum::loadJson(Json::parse(R"([{"itemId":26001,"orders":[{"pos":1,"x":12,"y":7},{"pos":1024,"x":3,"y":3}]}])"));
    GameMap* hall = addMap(20001, 16, 12);
    // The portal leads to the hall, and through inPortalId the museum finds the map on which to
    // show its exhibits.
    game().addPortal(1, 20001, 0, 0, 2, true);
    const Ref<Museum> museum = Museum::create();
    museum->setBuildingId(26001);
    museum->inPortalId = 1;
    const std::size_t bare = hall->children().size();

    // Slot 1024 is refused even though the layout lists it; slot 3 is refused because the layout
    // has no such slot.
    EXPECT_EQ(museum->putArtifact(39001, 1024), -1);
    EXPECT_EQ(museum->putArtifact(39001, 3, 3), -1);
    EXPECT_TRUE(museum->checkDisplayEmpty(12, 7));
    EXPECT_EQ(museum->putArtifact(39001, 1), 1);
    EXPECT_FALSE(museum->checkDisplayEmpty(12, 7));
    EXPECT_EQ(hall->children().size(), bare + 1);
    museum->destroy();
    EXPECT_EQ(hall->children().size(), bare);
}

TEST_F(MapObjects, AMuseumShowsTheListedExhibitsByTheirSlotsAndSkipsUnknownItems) {
    Museum::loadJson(Json::parse(R"([{"itemId":26001,"orders":[{"pos":2,"x":1,"y":1},{"pos":3,"x":2,"y":1},
                                                               {"pos":4,"x":3,"y":1},{"pos":5,"x":4,"y":1}]}])"));
    museumList.push_back(26001);
    const Museum& museum = build<Museum>(26001, 2, 2);
    const int earlier = logCount("ejected");
    // List positions count from 0 and slots from 1, so the vases at positions 1 and 3 fill slots 2
    // and 4. The -1 leaves slot 3 empty, and the unknown item leaves slot 5 empty.
    receive(fmt::format("0067 {},{},[0,{},-1,{},99999]", museum.getId(), kMapId, kVase, kVase));
    EXPECT_EQ(logCount("ejected"), earlier + 1) << "for the unknown item";
    EXPECT_EQ(std::tuple(museum.checkDisplayEmpty(1, 1), museum.checkDisplayEmpty(2, 1), museum.checkDisplayEmpty(3, 1),
                         museum.checkDisplayEmpty(4, 1)),
              std::tuple(false, true, false, true));
    std::erase(museumList, 26001);
}

TEST_F(MapObjects, AStandTakesNoClothesOfAnUnknownItem) {
    clothesStandList.push_back(26001);
    const ClothesStand& stand = build<ClothesStand>(26001, 2, 2);
    const int earlier = logCount("ejected");
    receive(fmt::format(R"(0111 {},{{"{}":{{"itemId":99999}}}})", kMapId, stand.getId()));
    EXPECT_EQ(logCount("ejected"), earlier + 1);
    // The unknown item is logged and the stand keeps the value for no clothes.
    EXPECT_EQ(stand.clothesId, 0);
    std::erase(clothesStandList, 26001);
}

TEST_F(MapObjects, TheChestListMovesAndRemovesChestsButAnErrorDoesNot) {
    GameMap* other = addMap(6, 8, 8);
    receive(R"(0172 [{"bid":1,"itemId":35001,"mapIndex":5,"mapPosition":{"x":2,"y":2}},
                     {"bid":2,"itemId":35001,"mapIndex":5,"mapPosition":{"x":4,"y":2}}])");
    step();
    const Box* moved = game().getBox(1);
    // A weak reference, so the test can tell that the picture is freed along with its chest.
    const Weak<Sprite> picture = game().getBox(2)->getPartSprites().front();
    receive("0172 ERROR");
    EXPECT_EQ(game().boxTable.size(), 2u);

    // The list is taken as complete: chest 1 moves to map 6 as the same object, and chest 2, which
    // is absent, is removed.
    receive(R"(0172 [{"bid":1,"itemId":35001,"mapIndex":6,"mapPosition":{"x":3,"y":4}}])");
    step();
    EXPECT_EQ(other->getObject(MapObjectKind::Box, 1), moved);
    EXPECT_EQ(moved->getPartSprites().front()->parent(), other);
    EXPECT_THAT(map->objectsOf(MapObjectKind::Box), IsEmpty());
    EXPECT_EQ(game().getBox(2), nullptr);
    EXPECT_FALSE(picture);
}

}  // namespace
}  // namespace test
