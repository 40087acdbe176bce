/*
 * Checks the life of a pet on a LocalServer: buying it, housing it, feeding it by trough and by
 * hand, naming it, and losing its house. The fixture looks up the cat house and the dog house by
 * their tags, and the tests address them by building and map id. Time stands still until a test
 * advances the driven clock, so hunger and favour can be worked out to the hour. Levels, copper
 * and items are set directly through act, while the behaviour under test goes through frames.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;

constexpr int kCat = 1;
constexpr int kDog = 2;
constexpr int kCarp = 16001;
constexpr int kBread = 14003;

class PetRules : public testing::Test {
protected:
    PetRules() {
        // The clock counts microseconds and is set before the server is made, so the server starts
        // at the driven time.
        engine::Clock::drive(1'767'578'400'000'000);
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
        act([&](Request& request) {
            catHouse = buildingsTagged(request, kCatHouseTag).at(0);
            dogHouse = buildingsTagged(request, kDogHouseTag).at(0);
        });
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    template <class... Args>
    Frames ask(fmt::format_string<Args...> format, Args&&... args) {
        return server->ask("ann", fmt::format(format, std::forward<Args>(args)...));
    }
    // Some requests are answered with two frames, and index picks which one to parse, without its
    // code and space.
    static Json json(const Frames& frames, std::size_t index = 0) { return Json::parse(frames.at(index).substr(5)); }
    void act(const std::function<void(Request&)>& rule) { server->act("ann", rule); }

    void reachLevel(int level, int copper) {
        act([&](Request& request) {
            // Experience is added in steps of 50 until the level is reached, so a town already at
            // that level is left as it is. Copper is written last, which makes it exactly the sum
            // the caller named.
            while (townLevel(request) < level) {
                addTownExp(request, 50);
            }
            request.edit<Town>().copper = copper;
        });
    }
    int copper() {
        int left = 0;
        act([&](Request& request) { left = request.read<Town>().copper; });
        return left;
    }
    /// Gives the items, and returns their slot as a request names it.
    int hold(int itemId, int amount) {
        int slot = 0;
        act([&](Request& request) {
            give(request, itemId, amount);
            const Backpack& backpack = request.read<Backpack>();
            // The loop has no bound of its own: it relies on give having put the item into the
            // backpack. It stops at the first stack of that item.
            while (!backpack.at(slot) || backpack.at(slot)->itemId != itemId) {
                ++slot;
            }
        });
        return slot + 1;
    }
    int owned(int itemId) {
        int count = 0;
        act([&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    /// Buys a cat and puts it into the farm's cat house.
    void houseACat() {
        // Level 3 and 600 copper cover the cat's price of 400. The purchase must come first,
        // because 0187 houses the pet that follows.
        reachLevel(3, 600);
        ask("0186 {}", kCat);
        ask("0187 {},{}", catHouse.mapId, catHouse.buildingId);
    }
    Json houseData() { return json(ask("0217 {},{}", catHouse.buildingId, catHouse.mapId)); }

    test::TemporaryFolder folder;
    // Optional, so that the constructor can set the clock and the options before it builds the
    // server.
    std::optional<LocalServer> server;
    Site catHouse;
    Site dogHouse;
};

TEST_F(PetRules, APetIsBoughtAtItsLevelForItsPriceAndOnlyOneFollows) {
    EXPECT_EQ(ask("0186 {}", kDog), Frames{"0186 ERROR"}) << "the town is at level 1";
    // One copper short of the dog's price of 600, with the level now high enough.
    reachLevel(3, 599);
    EXPECT_EQ(ask("0186 {}", kDog), Frames{"0186 ERROR"});
    EXPECT_EQ(ask("0186 9"), Frames{"0186 ERROR"});
    reachLevel(3, 700);
    EXPECT_EQ(ask("0186 {}", kDog), Frames{"0186 600"});
    EXPECT_EQ(copper(), 100);
    // Fills the purse again, so that the refusal below can only come from the pet that already
    // follows, and the unchanged 700 shows that nothing was charged.
    reachLevel(3, 700);
    EXPECT_EQ(ask("0186 {}", kCat), Frames{"0186 ERROR"}) << "a pet follows already";
    EXPECT_EQ(copper(), 700);

    const Json followers = json(ask("0192 "));
    ASSERT_EQ(followers.size(), 1u);
    EXPECT_EQ(followers[0]["petId"].asInt(), kDog);
    // The id is the pet's own number, 1 for the first one bought, while petId is its kind, here 2
    // for the dog.
    EXPECT_EQ(followers[0]["id"].asInt(), 1);
    EXPECT_EQ(followers[0]["satiety"].asInt(), 100);
    EXPECT_EQ(json(ask("0184 "))[0]["name"].asString(), "小黄狗");
}

TEST_F(PetRules, ANewAccountAffordsTheCatAtTheFirstLevel) {
    EXPECT_EQ(ask("0186 {}", kCat), Frames{"0186 400"});
    // The cat costs 400 and 100 is left, so a new account starts with 500.
    EXPECT_EQ(copper(), 100);
}

TEST_F(PetRules, ACatMovesIntoTheEmptyCatHouseOfTheMapAndIsListedThere) {
    reachLevel(3, 600);
    ask("0186 {}", kCat);
    EXPECT_EQ(ask("0187 {},{}", dogHouse.mapId, dogHouse.buildingId), Frames{"0187 ERROR"}) << "a cat";
    // Frame 0187 takes the map before the building, the reverse of 0181, 0182, 0185 and 0217.
    EXPECT_EQ(ask("0187 {},{}", catHouse.buildingId, catHouse.mapId), Frames{"0187 ERROR"}) << "map first";

    const Frames placed = ask("0187 {},{}", catHouse.mapId, catHouse.buildingId);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0], "0187 OK");
    EXPECT_EQ(json(placed, 1)["pet"]["id"].asInt(), 1);
    EXPECT_EQ(json(ask("0192 ")).size(), 0u);
    EXPECT_EQ(ask("0187 {},{}", catHouse.mapId, catHouse.buildingId), Frames{"0187 ERROR"}) << "nobody follows";

    const Frames list = ask("0183 {}", catHouse.mapId);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0].starts_with(fmt::format("0183 {},", catHouse.mapId)));
    // The reply repeats the map id before the list, so parsing starts at the first bracket and not
    // at index 5.
    const Json houses = Json::parse(list[0].substr(list[0].find('[')));
    ASSERT_EQ(houses.size(), 2u);
    for (const Json& house : houses.items()) {
        const bool cats = house["id"].asInt() == catHouse.buildingId;
        EXPECT_EQ(house["petHouseType"].asInt(), cats ? 1 : 2);
        // Here petId is the housed pet's own id and petDataId its kind, unlike in the follower
        // list. Both are 1 for this cat, and 0 marks the empty dog house.
        EXPECT_EQ(house["petId"].asInt(), cats ? 1 : 0);
        EXPECT_EQ(house["petDataId"].asInt(), cats ? kCat : 0);
        EXPECT_EQ(house["maxFodder"].asInt(), 24);
        EXPECT_EQ(house["guardianRange"].asInt(), 1);
    }
    const Json pet = json(ask("0184 "))[0];
    EXPECT_EQ(pet["petHouseId"].asInt(), catHouse.buildingId);
    EXPECT_EQ(pet["mapIndex"].asInt(), catHouse.mapId);
    // An unknown map gives an empty list, not an error.
    EXPECT_EQ(ask("0183 999"), Frames{"0183 999,[]"});
}

TEST_F(PetRules, TheTroughKeepsThePetFedHourByHourAndFavourFades) {
    houseACat();
    // Thirty carp are more than the trough's 24, so the refusal of 25 below comes from the trough
    // and not from a lack of fish.
    const int carp = hold(kCarp, 30);
    const int bread = hold(kBread, 1);
    EXPECT_EQ(ask("0181 {},{},{},1", catHouse.buildingId, catHouse.mapId, bread), Frames{"0181 ERROR"})
        << "a cat eats no bread";
    EXPECT_EQ(ask("0181 {},{},{},25", catHouse.buildingId, catHouse.mapId, carp), Frames{"0181 ERROR"})
        << "the trough holds 24";
    const Frames filled = ask("0181 {},{},{},3", catHouse.buildingId, catHouse.mapId, carp);
    ASSERT_EQ(filled.size(), 2u);
    // The itemId of this reply carries the backpack slot that the request named, not the item's id
    // 16001.
    EXPECT_EQ(json(filled), Json::parse(fmt::format(R"({{"itemId":{},"amount":3}})", carp)));
    EXPECT_EQ(json(filled, 1)["petHouse"]["fodder"].asInt(), 3);
    // One carp keeps the cat for an hour, and the time is told in milliseconds.
    EXPECT_EQ(json(filled, 1)["keepSatietyTime"].asInt64(), 3 * Pet::kHour);
    EXPECT_EQ(json(filled, 1)["pet"]["supportFoodList"].asInts(), (std::vector{16001, 16002}));
    EXPECT_EQ(owned(kCarp), 27);

    EXPECT_EQ(ask("0185 {},{}", catHouse.buildingId, catHouse.mapId), Frames{"0185 OK"});
    // Stops in the middle of an hour on purpose: 90 of the 180 minutes are used up. Were the odd
    // half hour dropped at this read, only four hours would count below and satiety would end at
    // 96.
    engine::Clock::advance(90min);
    EXPECT_EQ(houseData()["keepSatietyTime"].asInt64(), 3 * Pet::kHour - 90 * 60'000);
    engine::Clock::advance(210min);
    // Three hours fed from the trough, two hungry at 4 an hour; favour falls by 1 an hour throughout.
    const Json data = houseData();
    EXPECT_EQ(data["petHouse"]["fodder"].asInt(), 0);
    EXPECT_EQ(data["keepSatietyTime"].asInt64(), 0);
    // 90 and 210 minutes make five hours. The trough covers three, and the other two cost 4 each:
    // 100 - 8 = 92.
    EXPECT_EQ(data["pet"]["satiety"].asInt(), 92);
    EXPECT_EQ(data["pet"]["favorAbility"].asInt(), 0);

    // Feeding by hand fills the pet itself, from 92 back to 100, and does not go through the
    // trough.
    const Frames fed = ask("0182 {},{},{},1", catHouse.buildingId, catHouse.mapId, carp);
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(json(fed, 1)["pet"]["satiety"].asInt(), 100);
    EXPECT_EQ(ask("0182 {},{},{},1", catHouse.buildingId, catHouse.mapId, carp), Frames{"0182 ERROR"})
        << "a full pet eats no more";
    // 30 less 3 for the trough and 1 by hand: the refused meal took no carp.
    EXPECT_EQ(owned(kCarp), 26);
    EXPECT_EQ(ask("0182 {},{},{},1", dogHouse.buildingId, dogHouse.mapId, carp), Frames{"0182 ERROR"})
        << "nobody lives there";
}

TEST_F(PetRules, ANameIsTheLastFieldAndNeitherEmptyNorLong) {
    houseACat();
    EXPECT_EQ(ask("0221 1,"), Frames{"0221 ERROR"});
    // Nine characters are too many. The name accepted below has five, its comma included.
    EXPECT_EQ(ask("0221 1,一二三四五六七八九"), Frames{"0221 ERROR"});
    EXPECT_EQ(ask("0221 2,阿花"), Frames{"0221 ERROR"});
    // The request is split at its first comma only, so a comma inside the name belongs to the
    // name.
    EXPECT_EQ(ask("0221 1,阿花,小白"), Frames{"0221 1"}) << "the cat's petType";
    EXPECT_EQ(json(ask("0184 "))[0]["name"].asString(), "阿花,小白");
}

TEST_F(PetRules, AHouseTakenDownLetsItsPetFollowAgain) {
    houseACat();
    // Takes the house down through the rule itself. The pet is not lost with it: it joins the
    // followers, and a petHouseId of 0 means no house.
    act([&](Request& request) { removeBuilding(request, catHouse); });
    EXPECT_EQ(json(ask("0192 ")).size(), 1u);
    EXPECT_EQ(json(ask("0184 "))[0]["petHouseId"].asInt(), 0);
}

}  // namespace
}  // namespace server
