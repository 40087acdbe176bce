/*
 * Feeds server frames to a game with one map, one house and one player, and checks what the pets
 * on the map, the pet model, the backpack and the toasts make of them. The fixture builds the map
 * first, then puts the player and the house on it, and the tests send frames through `receive`.
 * Frames of one test build on each other, so their order matters: a later one often shows that a
 * refused one before it changed nothing.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "actors/animals/PetObj.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "core/MainGame.h"
#include "foundation/events/EventNames.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/AnimalModel.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kMapId = 21;
constexpr int kCatHouse = 22007;
constexpr int kCarp = 16001;

class PetsOnMaps : public test::MapTest {
protected:
    PetsOnMaps() {
        map = &addMap(kMapId, {".........", ".........", ".........", ".........", "........."});
        game().currentMap = map;
        player->setMap(map);
        player->setPos(reach::centreOf({8, 4}));
        // The player stands in the last cell of the nine by five map, away from the house at the
        // left.
        const PlaceData place{1, 2, 2, 2, {0xa0, 0xa0, 0xa0, 0xa0}};
        house = map->spawnBuilding(kCatHouse, kTileSize, 3 * kTileSize, &place, GameMap::kNewId, -1, false)->getId();
    }
    // This body runs before the members and the base are destroyed, so the player leaves the map
    // while the fixture is still whole.
    ~PetsOnMaps() override { player->setMap(nullptr); }

    PetObj* petOnMap(int id) const { return dynamic_cast<PetObj*>(map->getObject(MapObjectKind::Pet, id)); }
    // Two houses: the one on the map with the given pet, where 0 means that it is empty, and house
    // 77, which names no pet at all.
    std::string houseList(int petId) const {
        return fmt::format(R"(0183 {},[{{"id":{},"petId":{},"petDataId":1,"guardianRange":1,"maxFodder":24}},
            {{"id":77,"petHouseType":2}}])",
                           kMapId, house, petId);
    }

    AnimalModel& model = *AnimalModel::getInstance();
    // Made by its initializer, so that it exists when the constructor's body puts it on the map.
    const Ref<Player> player = [] {
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();
    GameMap* map = nullptr;
    int house = 0;
};

TEST_F(PetsOnMaps, TheHouseListPutsEachPetAtItsHouseAgain) {
    receive(houseList(12));
    // The reference keeps this pet alive after the second list, so a new pet cannot get its
    // address and pass for it in the comparison below.
    const Ref<PetObj> first = petOnMap(12);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isState(PETSTATE::AtHome));
    EXPECT_EQ(first->getPathfindingId(), 0x4000000 + 12);
    EXPECT_NE(first->petData, nullptr);
    // Left of the house, above and below it, within a tile.
    EXPECT_GE(first->mapCol, 0);
    EXPECT_LE(first->mapCol, 2);
    // The pet stands in the centre of its cell: column 2 gives x = 2 * 128 + 64 = 320.
    EXPECT_EQ(first->getPos(), Vec2(first->mapCol * 128 + 64, first->mapRow * 128 + 64));
    EXPECT_TRUE(model.checkHasAnimalIn(house));
    // 77 is in the list without a pet and 78 is not in the list; both count as empty.
    EXPECT_FALSE(model.checkHasAnimalIn(77));
    EXPECT_FALSE(model.checkHasAnimalIn(78));

    receive(houseList(12));
    EXPECT_TRUE(petOnMap(12));
    EXPECT_NE(petOnMap(12), first.get()) << "made anew";

    expectLog("rejected 0183");
    // A list for another map and one that breaks off are both refused whole: house 5 is not added
    // and pet 12 stays.
    receive(R"(0183 99,[{"id":5,"petId":3}])");
    receive(fmt::format("0183 {},[", kMapId));
    EXPECT_FALSE(model.petHouses.contains(5));
    EXPECT_TRUE(petOnMap(12));

    receive(houseList(0));
    EXPECT_FALSE(petOnMap(12)) << "the house is empty now";
    EXPECT_FALSE(model.checkHasAnimalIn(house));
}

TEST_F(PetsOnMaps, TheFollowListLinesPetsUpBehindTheAvatarUpToItsLimit) {
    // Four pets are sent and three follow, so the fourth, 7, gets no object on the map. Pet 6
    // names a kind without data and still takes its place in the row, with a null `petData`.
    receive(R"(0192 [{"id":4,"petId":1},{"id":5,"petId":2},{"id":6,"petId":9},{"id":7,"petId":1}])");
    ASSERT_EQ(model.followPets.size(), 4u) << "the model keeps what the server sent";
    ASSERT_EQ(player->followPets.size(), 3u);
    // The index in the row counts from 1.
    EXPECT_EQ(player->followPets[0]->followIndex, 1);
    EXPECT_EQ(player->followPets[2]->petData, nullptr);
    EXPECT_GT(player->followPets[0]->localOrder() - static_cast<int>(player->followPets[0]->getPos().y),
              player->followPets[1]->localOrder() - static_cast<int>(player->followPets[1]->getPos().y));
    EXPECT_FALSE(petOnMap(7));

    receive("0192 []");
    EXPECT_TRUE(player->followPets.empty());
    EXPECT_FALSE(petOnMap(4));
}

TEST_F(PetsOnMaps, StatesHideAndShowAPetWhereItStands) {
    const Ref<PetObj> pet = PetObj::create();
    // A cell is packed with its row in the upper 16 bits and its column in the lower: 3 << 16 | 2
    // is column 2, row 3, centred on (320, 448). With a single cell in the list, the place is
    // certain.
    pet->wanderCells = {3u << 16 | 2u};
    pet->setState(PETSTATE::AtHome);
    EXPECT_EQ(pet->getPos(), Vec2(2 * 128 + 64, 3 * 128 + 64));
    // Not the centre of a cell, so a pet that went back to its cell when shown would be noticed.
    pet->setPos({500, 600}, true);
    pet->setState(PETSTATE::Hidden);
    EXPECT_FALSE(pet->isVisible());
    pet->setState(PETSTATE::Shown);
    EXPECT_TRUE(pet->isVisible());
    EXPECT_EQ(pet->getPos(), Vec2(500, 600));
}

TEST_F(PetsOnMaps, HouseDataReplacesTheCurrentRecordsAndARefreshKeepsWhatItLacks) {
    const auto& redraws = listen(AnimalEvent::UPDATE_ANIMAL_VIEW);
    receive(R"(0217 {"petHouse":{"id":3,"fodder":2,"maxFodder":24,"petDataId":9},"keepSatietyTime":90061000,
        "pet":{"id":12,"name":"阿花","satiety":40,"supportFoodList":[16002,16001],"mapIndex":5}})");
    ASSERT_TRUE(model.getPetHouseData() && model.getPetData());
    EXPECT_EQ(model.getPetHouseData()->keepSatietyTime, 90'061'000);
    EXPECT_EQ(model.getPetHouseData()->petDataId, 0) << "217 does not carry it";
    // The order is the server's; the list is not sorted.
    EXPECT_EQ(model.getPetData()->supportFoodList, (std::vector{16002, 16001}));
    EXPECT_EQ(model.getPetData()->mapIndex, 0);

    // Without a "pet" the frame leaves the current pet alone, while the explicit null in the 0217
    // below clears it.
    receive(R"(0219 {"petHouse":{"id":3,"fodder":5}})");
    EXPECT_EQ(model.getPetHouseData()->fodder, 5);
    EXPECT_EQ(model.getPetData()->name, "阿花");
    receive(R"(0217 {"petHouse":{"id":3},"pet":null})");
    EXPECT_EQ(model.getPetData(), nullptr);
    expectLog("rejected 0217");
    receive("0217 ERROR");
    EXPECT_EQ(model.getPetHouseData(), nullptr);
    // One redraw for each of the four frames, the refused one included, since it clears the house
    // as well.
    EXPECT_EQ(redraws.size(), 4u);
}

TEST_F(PetsOnMaps, RepliesTakeFoodMoneyAndNamesAsTheServerSays) {
    Backpack::instance->exchange(3, ItemProvider::instance->spawnItemWithAmount(kCarp, 5));
    const auto& again = listen(AnimalEvent::UPDATE_EAT_TOUCH_LONG);
    expectLog("rejected 0182");
    expectLog("rejected 0181");
    // The frames count slots from 1, so 4 is slot 3 here. The two sound ones take 2 and 1 of the 5
    // carps and leave 2; the error, the amount 0 and the slot 121 take nothing.
    receive(R"(0181 {"itemId":4,"amount":2})");
    receive(R"(0182 {"itemId":4,"amount":1})");
    receive("0182 ERROR");
    receive(R"(0182 {"itemId":4,"amount":0})");
    receive(R"(0181 {"itemId":121,"amount":1})");
    EXPECT_EQ(Backpack::instance->at(3)->amount, 2);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(takeToasts(), Texts{"投喂成功。"});

    game().setMoney(700);
    expectLog("rejected 0186");
    // The amount is a price: 700 - 600 leaves 100. Neither the error nor the negative price, which
    // would add money, changes it.
    receive("0186 600");
    receive("0186 ERROR");
    receive("0186 -5");
    EXPECT_EQ(game().getMoney(), 100);
    // Empties the record of sent frames, so that the comparisons below see just what the next
    // replies cause.
    sent();
    receive("0187 ERROR");
    receive("0190 OK");
    EXPECT_EQ(sent(), test::Frames{"0192 "});
    receive("0187 OK");
    EXPECT_EQ(sent(), (test::Frames{"0192 ", "0184 ", fmt::format("0183 {}", kMapId)}));

    // The list of toasts is compared whole, so one of the three replies to 0221 and one of the two
    // to 0185 must pass without a toast.
    receive("0221 ERROR");
    receive("0221 0");
    receive("0221 1");
    receive("0185 OK");
    receive("0185 ERROR");
    EXPECT_EQ(takeToasts(), (Texts{"名字不合法。", "名字修改成功。", "抚摸成功。"}));
}

}  // namespace
}  // namespace kyv
