/*
 * The mine's layers, entrance, stairs and lift are tested by sending commands and comparing the
 * replies with the stored state. A layer's reply carries its grid as base64, which sentLayer turns
 * back into cells that can be checked one by one. Getting down depends on state that builds up:
 * the rock over the stairs must be broken, the fifth stairs also need a finished mission, and the
 * lift needs the depth already reached. The tests set such state directly inside act, then try the
 * command before and after to show which condition decides.
 */
#include "server/rules/belongings/Belongings.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Records.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A function and not a fixed matcher, because the refusal repeats the number of the command that
// was turned down.
const auto kRefused = [](std::string_view command) { return ElementsAre(fmt::format("{} ERROR", command)); };

class Mining : public WorldTest {
protected:
    // Layer n lies on map 132 + n, so layer 1 is map 133 and layer 5 is map 137. Map 132 is the
    // hall.
    static constexpr int kFirstLayer = 133, kFifthLayer = 137, kTown = 7;

    /// The entrance in the town, whose door leads into the hall.
    Site entrance() {
        Site site;
        // The building's id is looked up through the interior it owns, and value() insists that
        // the hall has such an owner.
        act([&](Request& request) { site = ownerOfInterior(request, kMineHallMapId).value(); });
        return site;
    }
    Frames enter() { return ask(fmt::format("0284 {},{}", entrance().buildingId, kTown)); }
    // Setting hp to 0 is what makes a rock count as broken, so this bares the stairs without a
    // pickaxe or any stamina.
    void breakStairs(int mapId) {
        act([&](Request& request) {
            MineLayer& layer = editMineLayer(request, mapId);
            layer.at(layer.stairs)->hp = 0;
        });
    }
};

/// The layer's grid as the client is sent it.
MineLayer sentLayer(const Json& reply, int width, int height) {
    // The size comes from the caller, 20 by 14 at each call here, and is set before the bytes are
    // unpacked into the cells.
    MineLayer layer{.width = width, .height = height};
    EXPECT_TRUE(layer.setBytes(crypto::fromBase64(reply["data"].asString())));
    return layer;
}

TEST_F(Mining, ALayerStartsAsItsMapDescribesIt) {
    const Json first = get("0285 133");
    EXPECT_EQ(first["id"].asInt(), kFirstLayer);
    EXPECT_EQ(first["portalMapPosition"].dump(), R"({"x":6,"y":4})");
    EXPECT_EQ(first["lockValueId"].asInt(), 0);
    EXPECT_EQ(first["lockPortal"], Json(false));
    const MineLayer layer = sentLayer(first, 20, 14);
    const MineCell& stairs = *layer.at({6, 4});
    EXPECT_TRUE(stairs.standing()) << "the stairs lie under a rock";
    EXPECT_EQ(stairs.itemId(), 29011);
    EXPECT_EQ(stairs.hp, 2) << "the rock item's first value";
    EXPECT_EQ(stairs.locked, 0);
    EXPECT_EQ(layer.at({8, 9})->trapType, 3);
    EXPECT_EQ(layer.at({3, 6})->itemId(), 29021) << "the chest";
    EXPECT_FALSE(layer.at({3, 3})->standing()) << "where one comes down";

    std::set<int> rockIds;
    for (const MineCell& cell : layer.cells) {
        // insert reports false for an id already in the set. Cells with nothing standing are
        // passed over first, so their ids may repeat.
        EXPECT_TRUE(!cell.standing() || rockIds.insert(cell.rockId).second) << "each rock has an id of its own";
    }
    EXPECT_EQ(blockAt({6, 4}, kFirstLayer).occupant, Occupant::Mine);
    EXPECT_TRUE(blockAt({6, 4}, kFirstLayer).blocked);
    EXPECT_EQ(blockAt({3, 3}, kFirstLayer).occupant, Occupant::None);
    EXPECT_EQ(blockAt({3, 3}, kFirstLayer).ground, Ground::Floor);

    const Json fifth = get("0285 137");
    // The same number is put into MissionLog::finished by the test that unlocks these stairs. The
    // first layer has 0 here and no lock.
    EXPECT_EQ(fifth["lockValueId"].asInt(), 164);
    EXPECT_EQ(fifth["lockPortal"], Json(true));
    EXPECT_EQ(sentLayer(fifth, 20, 14).at({7, 4})->locked, 1) << "the stairs wait for the lamps";
}

TEST_F(Mining, ACellKeepsWhatWasDoneToItAcrossARestart) {
    act([](Request& request) {
        MineCell& cell = editMineCell(request, kFirstLayer, {6, 4});
        cell.hp = 0;
        // A second layer is changed in another way, so the restart has to keep the state of both
        // layers apart.
        editMineLayer(request, kFifthLayer).gears[2] = true;
    });
    restart();
    EXPECT_FALSE(sentLayer(get("0285 133"), 20, 14).at({6, 4})->standing());
    EXPECT_EQ(blockAt({6, 4}, kFirstLayer).occupant, Occupant::None) << "the broken rock no longer blocks its cell";
    act([](Request& request) { EXPECT_TRUE(readMineLayer(request, kFifthLayer).gears.at(2)); });
}

TEST_F(Mining, OnlyALayerHasAGrid) {
    for (const std::string_view map : {"0285 5", "0285 132", "0285 150"}) {
        EXPECT_THAT(ask(map), IsEmpty()) << map;
    }
    act([](Request& request) {
        // The hall is layer 0 although it has no grid, which differs from a map outside the mines,
        // where there is no layer number at all.
        EXPECT_EQ(mineLayerOf(request, 132), 0);
        EXPECT_EQ(mineLayerOf(request, kFifthLayer), 5);
        EXPECT_EQ(mineLayerOf(request, 5), std::nullopt);
        EXPECT_EQ(mapOfMineLayer(request, 1), kFirstLayer);
        EXPECT_EQ(mapOfMineLayer(request, 6), std::nullopt);
    });
}

TEST_F(Mining, ATicketLetsThePlayerInAndTheExitLeadsOutByTheEntrance) {
    const Site site = entrance();
    goTo(kTown, {50, 23});
    EXPECT_THAT(enter(), kRefused("0284")) << "without a ticket";
    // Two tickets, so that one is left after entering and the later attempt from inside is not
    // refused for want of a ticket.
    act([](Request& request) { give(request, kMineTicketItemId, 2); });
    // The player holds tickets by now, so it is the building id that gets this refused.
    EXPECT_THAT(ask(fmt::format("0284 {},{}", site.buildingId + 1, kTown)), kRefused("0284")) << "another building";
    EXPECT_THAT(enter(), ElementsAre("0284 OK"));
    EXPECT_EQ(inBackpack(kMineTicketItemId), 1);
    EXPECT_THAT(ask("0025 "), ElementsAre("0025 132,960,1216")) << "where the hall's door lets one in";
    EXPECT_THAT(enter(), kRefused("0284")) << "from inside";
    EXPECT_EQ(inBackpack(kMineTicketItemId), 1);

    goTo(kFifthLayer, {3, 3});
    EXPECT_THAT(ask(fmt::format("0288 {}", site.buildingId + 1)), kRefused("0288"));
    // Positions are cell middles at 128 units a cell: 50 * 128 + 64 = 6464 and 23 * 128 + 64 =
    // 3008, which is cell (50, 23). The move is sent before the OK.
    EXPECT_THAT(ask(fmt::format("0288 {}", site.buildingId)), ElementsAre("0001 7,6464,3008", "0288 OK"))
        << "below the entrance's middle";
    EXPECT_THAT(ask(fmt::format("0288 {}", site.buildingId)), kRefused("0288")) << "outside the mines";
}

TEST_F(Mining, TheStairsOpenUnderTheirRockAndTheLiftGoesToEveryFifthLayerReached) {
    goTo(kFirstLayer, {3, 3});
    EXPECT_THAT(ask("0268 2"), kRefused("0268")) << "the stairs are still under their rock";
    breakStairs(kFirstLayer);
    // The stairs are open at this point, so the refusal comes from skipping layer 2.
    EXPECT_THAT(ask("0268 3"), kRefused("0268")) << "one layer at a time";
    EXPECT_THAT(ask("0268 2"), ElementsAre("0001 134,448,448", "0268 OK"));
    EXPECT_THAT(ask("0268 5"), kRefused("0268")) << "the lift has not been down there";
    EXPECT_THAT(ask("0268 0"), ElementsAre("0001 132,960,1216", "0268 OK"));
    EXPECT_THAT(ask("0268 1"), kRefused("0268")) << "from the hall the stairs are a portal";

    // Writing the depth directly stands in for walking down. The player is in the hall, and the
    // request for layer 5 that failed before now works.
    act([](Request& request) { request.edit<Mines>().deepest = 5; });
    EXPECT_THAT(ask("0268 5"), ElementsAre("0001 137,448,448", "0268 OK"));
    // 10 is a multiple of five as well, but the layers end at 5.
    EXPECT_THAT(ask("0268 10"), kRefused("0268")) << "no such layer";
    goTo(kFarm, {54, 29});
    EXPECT_THAT(ask("0268 0"), kRefused("0268")) << "outside the mines";
}

TEST_F(Mining, TheLampsMissionOpensTheFifthStairsAndTheLiftRemembersThem) {
    const Site site = entrance();
    const std::string unlock = fmt::format("0286 {},5,{}", site.buildingId, kTown);
    goTo(kFifthLayer, {3, 3});
    EXPECT_THAT(ask(unlock), kRefused("0286")) << "the stairs are not found yet";
    breakStairs(kFifthLayer);
    EXPECT_THAT(ask(unlock), kRefused("0286")) << "the lamps are not lit";
    act([](Request& request) { request.edit<MissionLog>().finished.insert(164); });
    // The rock is broken and the mission finished, so the map number is the one thing wrong with
    // this request.
    EXPECT_THAT(ask(fmt::format("0286 {},5,{}", site.buildingId, kFarm)), kRefused("0286")) << "the wrong map";
    EXPECT_THAT(ask(unlock), ElementsAre("0286 5"));
    const Json layer = get("0285 137");
    EXPECT_EQ(layer["lockPortal"], Json(false));
    // Unlocking shows in two places, the reply's lockPortal and the stairs cell's own locked
    // value, and both have to change.
    EXPECT_EQ(sentLayer(layer, 20, 14).at({7, 4})->locked, 0);

    restart();
    EXPECT_EQ(get(fmt::format("0308 {}", site.buildingId)).dump(), R"({"archiveLevel":5})");
    EXPECT_THAT(ask(fmt::format("0308 {}", site.buildingId + 1)), kRefused("0308"));
    goTo(kFirstLayer, {3, 3});
    // The rock is cleared first, so that the refusal cannot be due to stairs that are not found
    // yet.
    breakStairs(kFirstLayer);
    EXPECT_THAT(ask(fmt::format("0286 {},1,{}", site.buildingId, kTown)), kRefused("0286")) << "no lock there";
}

TEST_F(Mining, EachLayerListsItsOresAndTheClientLearnsWhichMapsAreLayers) {
    EXPECT_THAT(ask("0371 "), ElementsAre("0371 [133,134,135,136,137]"));
    EXPECT_THAT(ask("0316 5"), ElementsAre("0316 [29012,29013,29014]"));
    EXPECT_THAT(ask("0316 1"), ElementsAre("0316 [29012,29013]"));
    EXPECT_THAT(ask("0316 0"), ElementsAre("0316 []")) << "the hall has no rocks";
    // The command takes a layer number, not a map id. A number without a layer is refused, while
    // the hall gets an empty list.
    EXPECT_THAT(ask("0316 6"), kRefused("0316"));
}

}  // namespace
}  // namespace server
