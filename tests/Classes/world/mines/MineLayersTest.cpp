/*
 * Feeds server replies to the mine controller as text frames and checks what comes out: frames
 * sent, tickets left, missions started and cells of the map. The fixture lays out small layers,
 * packs grids into replies and collects the notices. Controller state and hooks are static, so the
 * fixture clears the former and restores the latter. Reading the sent frames also empties their
 * list, so the order of the steps in a test matters.
 */
#include "engine/io/Settings.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/MapTest.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kTicket = 67001;
constexpr int kFirstLayerMapId = 133;

/// The layers' side of the mines on maps that the tests lay out: a first layer of 4 x 3 cells of cave floor.
class MineLayers : public test::MapTest {
public:
    // The stored hint setting and the controller's state can outlive a test. Without this the
    // entry hint might already count as shown, or stairs still waiting for an answer might hold
    // back a request.
    MineLayers() {
        settings::remove("mineTips");
        MineSystemController::clear();
    }
    ~MineLayers() override { MineSystemController::layerHooks = saved_; }

    MineSystemController& mines() { return *MineSystemController::getInstance(); }

    GameMap& addLayer(int mapId) {
        GameMap& map = addMap(mapId, 4, 3);
        for (int row = 0; row < map.height; ++row) {
            for (int col = 0; col < map.width; ++col) {
                map.getMapBlock(col, row)->blockType = BlockType::Floor;
            }
        }
        return map;
    }

    /// A grid with one rock at (1, 1) of id `rockId`, and the stairs under the rock at (2, 1).
    static std::vector<MineCell> grid(int rockId) {
        // Cells run row by row, four to a row: (1, 1) is 1 * 4 + 1 = 5 and (2, 1) is 1 * 4 + 2 =
        // 6. The count must stay 4 * 3 = 12, as a grid of another size is refused.
        std::vector<MineCell> cells(12);
        cells[5] = {.secondType = 1, .itemIndex = 11, .hp = 2, .rockId = static_cast<std::uint16_t>(rockId)};
        cells[6] = {.locked = 1, .secondType = 1, .itemIndex = 11, .hp = 2, .rockId = 9};
        return cells;
    }

    static std::string mapReply(int mapId, const std::vector<MineCell>& cells, int lockValueId = 164) {
        // The reply carries the cells as their bytes in memory, 16 to a cell, so a full grid is 12
        // * 16 = 192 bytes before base64. A change to the layout of MineCell changes what this
        // sends.
        const std::string bytes(reinterpret_cast<const char*>(cells.data()), cells.size() * sizeof(MineCell));
        return fmt::format(
            R"(0285 {{"id":{},"portalMapPosition":{{"x":2,"y":1}},"data":"{}","lockValueId":{},"lockPortal":true}})",
            mapId, b64encode(bytes), lockValueId);
    }

    void giveTickets(int amount) {
        std::unique_ptr<Item> tickets = ItemProvider::instance->spawnItemWithAmount(kTicket, amount);
        tickets->uniqueId = 1;
        Backpack::instance->exchange(0, std::move(tickets));
    }
    static int tickets() {
        int count = 0;
        for (const Item* stack : Backpack::instance->getItemListByItemId(kTicket)) {
            count += stack->amount;
        }
        return count;
    }

    /// The frames of one command sent since the last call of `sent`.
    test::Frames sentOf(std::string_view command) {
        // This takes every frame out of the list, and those of other commands are dropped. A
        // second call for another command would find nothing left.
        test::Frames found = sent();
        std::erase_if(found, [&](const std::string& frame) { return !frame.starts_with(command); });
        return found;
    }

    std::vector<std::string> notices;

private:
    // The exchange installs the test's hooks and keeps the old ones in one step. The lambda holds
    // `this`, so a hook left behind would write into a fixture that is gone. `notices` is declared
    // above, so it exists before the hook does.
    const MineSystemController::LayerHooks saved_ = std::exchange(
        MineSystemController::layerHooks,
        {.stopAvatar = {},
         .showNotice = [this](const std::string& title, const std::string& text, const std::string& button) {
             notices.push_back(title + "|" + text + "|" + button);
         }});
};

TEST_F(MineLayers, ATicketIsTakenOnlyWhenTheServerLetsThePlayerIn) {
    mines().entranceBuildingId = 3;
    mines().entranceMapId = 7;
    mines().enterMine();
    EXPECT_THAT(takeToasts(), ElementsAre("采矿卷不足!"));
    EXPECT_THAT(sent(), IsEmpty());

    giveTickets(2);
    mines().enterMine();
    EXPECT_THAT(sent(), ElementsAre("0284 3,7"));
    // Set by hand, so that the check below shows the refusal resetting it.
    mines().goingDown = true;
    receive("0284 ERROR");
    EXPECT_FALSE(mines().goingDown);
    EXPECT_EQ(tickets(), 2);
    EXPECT_THAT(notices, IsEmpty());

    receive("0284 OK");
    EXPECT_EQ(tickets(), 1);
    EXPECT_THAT(notices, ElementsAre("注意|        这么暗的矿洞，你需要使用包袱里的火折子。|好的"));
    EXPECT_EQ(settings::getInt("mineTips"), 1);
    receive("0284 OK");
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(notices.size(), 1u) << "the hint shows once for each installation";
}

TEST_F(MineLayers, StairsAskOnceUntilTheServerAnswers) {
    mines().goNextLayerHandler(kFirstLayerMapId);
    mines().goNextLayerHandler(kFirstLayerMapId);
    EXPECT_THAT(sentOf("0268 "), ElementsAre("0268 2"));
    receive("0268 OK");
    EXPECT_FALSE(mines().goingDown);

    // Map 136 is layer 4, so the stairs ask for layer 5. Mission 164 starts with the request,
    // before any reply to it.
    mines().goNextLayerHandler(136);
    EXPECT_THAT(sentOf("0268 "), ElementsAre("0268 5"));
    EXPECT_TRUE(MissionSystem::getInstance()->isInOngoingList(164)) << "the lamps of layer 5";
    mines().enterMineByLayer(0);
    EXPECT_THAT(sentOf("0268 "), ElementsAre("0268 0")) << "the lift goes while the stairs wait";
}

TEST_F(MineLayers, GoingDownCountsTheLayerAboveAndStartsThePuzzleOfTheLayer) {
    constexpr int kLayerMissions[] = {164, 474, 556, 557, 558, 598};
    std::string rows = "[";
    for (const int id : kLayerMissions) {
        rows += fmt::format(R"({{"missionId":{},"objectives":[{{"completeType":1,"data":1,"amount":9}}]}},)", id);
    }
    // And one that counts going down from layer 19.
    rows += R"({"missionId":1,"objectives":[{"completeType":88,"data":19,"amount":2}]}])";
    MissionSystem& missions = test::loadMissions(rows);
    missions.forceMissionStart(1);

    // The missions are not completed here, so `ongoing` adds up from case to case; 474 is in no
    // row, as asking for a layer does not start it. The layer counted follows from the one asked
    // for: 20 counts 19 although the case before was 15.
    const struct {
        int layer;
        std::vector<int> ongoing;
        std::int64_t layer19Counted;
    } kCases[] = {
        {1, {}, 0},
        {5, {164}, 0},
        {10, {164}, 0},
        {15, {164, 556}, 0},
        {20, {164, 556, 557}, 1},
        {25, {164, 556, 557, 558}, 1},
        {30, {164, 556, 557, 558, 598}, 1},
    };
    for (const auto& each : kCases) {
        mines().enterMineByLayer(each.layer);
        EXPECT_THAT(sentOf("0268 "), ElementsAre(fmt::format("0268 {}", each.layer)));
        std::vector<int> ongoing;
        std::ranges::copy_if(kLayerMissions, std::back_inserter(ongoing),
                             [&](int id) { return missions.isInOngoingList(id); });
        EXPECT_EQ(ongoing, each.ongoing) << "layer " << each.layer;
        EXPECT_EQ(missions.getMissionById(1)->objectives[0].progress, each.layer19Counted) << "layer " << each.layer;
    }
}

TEST_F(MineLayers, AGridReplacesTheLayersRocksAndStairs) {
    GameMap& map = addLayer(kFirstLayerMapId);
    // Updates wait under their map's id. One for 133 and one for 134 show that a grid drops only
    // those of its own map.
    mines().pendingBlockUpdates[kFirstLayerMapId][{1, 1}] = "1,1,1,0,0,0,133,0,0";
    mines().pendingBlockUpdates[134][{1, 1}] = "1,1,1,0,0,0,134,0,0";
    receive(mapReply(kFirstLayerMapId, grid(5)));
    ASSERT_NE(map.getMineMapBlock(1, 1), nullptr);
    EXPECT_EQ(map.getMineMapBlock(1, 1)->rockId, 5);
    EXPECT_EQ(map.mineDoorCell, (MapCell{2, 1}));
    EXPECT_EQ(map.lockValueId, 164);
    EXPECT_TRUE(map.lockPortal);
    EXPECT_NE(map.getMine(5), nullptr);
    EXPECT_EQ(map.getMapBlock(1, 1)->tileType, TileType::Mine);
    EXPECT_FALSE(mines().pendingBlockUpdates.contains(kFirstLayerMapId)) << "they were about the old grid";
    EXPECT_TRUE(mines().pendingBlockUpdates.contains(134));

    receive(mapReply(kFirstLayerMapId, grid(6)));
    EXPECT_EQ(map.getMine(5), nullptr);
    EXPECT_NE(map.getMine(6), nullptr) << "a new grid takes the place of the old";

    // None of these changes anything.
    const std::string before = describe(map);
    // Eleven cells make 11 * 16 = 176 bytes, one cell short of what the layer needs.
    std::vector<MineCell> short_ = grid(7);
    short_.pop_back();
    receive(mapReply(kFirstLayerMapId, short_));
    EXPECT_EQ(logCount("refused a grid of 176 bytes for map 133"), 1);
    receive(mapReply(150, grid(7)));
    receive(mapReply(134, grid(7)));
    EXPECT_EQ(logCount("which is no loaded layer"), 2) << "map 150 is no layer, and 134 is not loaded";
    receive("0285 {\"id\":133,\"data\"");
    EXPECT_EQ(describe(map), before);
    EXPECT_EQ(map.getMineMapBlock(1, 1)->rockId, 6);
    EXPECT_EQ(map.lockValueId, 164);
}

TEST_F(MineLayers, ProgressOnlyGrowsWithUnlocksAndTheStairsOpen) {
    GameMap& map = addLayer(kFirstLayerMapId);
    receive(mapReply(kFirstLayerMapId, grid(5)));
    map.spawnMinePortal(2, 1, 36363, true);
    ASSERT_EQ(map.getMapBlock(2, 1)->tileType, TileType::LockedMinePortal);
    std::vector<int>& heard = listen(GameCustomEvent::MINE_DATA_CALLBACK);

    receive(R"(0308 {"archiveLevel":10})");
    EXPECT_EQ(mines().archiveLevel, 10);
    EXPECT_EQ(heard.size(), 1u);
    // Progress keeps the larger number, 10 rather than 1, yet the unlock still opens the stairs of
    // its layer.
    receive("0286 1");
    EXPECT_EQ(mines().archiveLevel, 10) << "an unlock of a layer above leaves the progress";
    EXPECT_EQ(map.getMapBlock(2, 1)->tileType, TileType::MinePortal);
    EXPECT_FALSE(map.getMapBlock(2, 1)->blocked);
    receive("0286 12,1");
    EXPECT_EQ(mines().archiveLevel, 12);

    // Numbers must be whole, unquoted and within the layers. Seven replies are refused but five
    // log lines are expected, so not every refusal is logged, and none raises the event.
    for (const std::string_view refused : {"0286 ERROR", "0286 lift", "0286 99", "0308 ERROR", "0308 [10]",
                                           R"(0308 {"archiveLevel":"20"})", R"(0308 {"archiveLevel":20.5})"}) {
        receive(refused);
        EXPECT_EQ(mines().archiveLevel, 12) << refused;
    }
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(logCount("mines: ignored the"), 5);
    // An object without the field sets the progress to 0, so this reply can lower it where an
    // unlock cannot.
    receive("0308 {}");
    EXPECT_EQ(mines().archiveLevel, 0);
}

TEST_F(MineLayers, TheOreListIsReadBetweenItsBrackets) {
    std::vector<int>& heard = listen(GameCustomEvent::MINE_REWARD_CALLBACK);
    receive("0316 [29011,29012]");
    EXPECT_THAT(mines().rewardIds, ElementsAre(29011, 29012));
    // One bad entry refuses the whole list: 29011 is not taken alone, the former ids stay and no
    // event is raised.
    for (const std::string_view refused : {"0316 [29011,x]", "0316 29013", "0316 [29013"}) {
        receive(refused);
        EXPECT_THAT(mines().rewardIds, ElementsAre(29011, 29012)) << refused;
    }
    EXPECT_EQ(heard.size(), 1u);
    receive("0316 []");
    EXPECT_THAT(mines().rewardIds, IsEmpty());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(MineLayers, ProgressAndUnlocksNameTheBuildingThatLeadsIntoTheHall) {
    mines().getMineData();
    mines().unLockLayer(0, 5);
    EXPECT_THAT(sent(), IsEmpty()) << "no building leads into the hall";

    GameMap& town = addMap(7, 4, 4);
    const Ref<Building> entrance = Building::create();
    entrance->setId(4);
    entrance->parentMap = &town;
    game().interiorMapBuildings[kMineEntranceMapId] = entrance;
    // The frames take building 4 and map 7 from the registered entrance, so this 8 must appear in
    // none of them.
    mines().entranceBuildingId = 8;
    mines().getMineData();
    mines().unLockLayer(0, 5);
    mines().getReward(5);
    EXPECT_THAT(sent(), ElementsAre("0308 4", "0286 4,5,7", "0316 5"));
    // The registry still holds the building, whose `parentMap` points at a map of this test, so
    // the entry is removed before the test ends.
    game().interiorMapBuildings.clear();
}

TEST_F(MineLayers, MapsBetweenTheTwoRangesAreNoLayers) {
    const MineSystemController& controller = mines();
    // Layers 1 to 11 are offset by 132 and those from 12 to 30 by 149: 143 - 132 = 11 and 161 -
    // 149 = 12. Map 182 leaves that pattern and is layer 31. A map that is no layer gives 0.
    const std::pair<int, int> cases[] = {{132, 0}, {143, 11}, {150, 0}, {161, 12}, {179, 30}, {182, 31}, {5, 0}};
    for (const auto& [mapId, layer] : cases) {
        EXPECT_EQ(controller.layerOf(mapId), layer) << mapId;
    }
    // Asking for the layer of 150 above must not have added an entry for it.
    EXPECT_FALSE(controller.mapLayerMap.contains(150));
    EXPECT_FALSE(controller.checkIsCanGoNext(164)) << "the maze of layer 15 is not solved";
}

}  // namespace
}  // namespace kyv
