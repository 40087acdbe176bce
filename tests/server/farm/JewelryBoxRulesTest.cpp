/*
 * Plays the account ann against a LocalServer and checks how a jewelry box on a table opens, takes
 * and returns pieces, and comes off the table. Requests go in as text frames, a four-digit code
 * followed by comma-separated fields, and the replies are parsed back as JSON. What the frames do
 * not tell, such as the backpack and the town's beauty, is read through act, which runs a rule on
 * the server's own state. The box id comes from the table's listing and has to be asked for first,
 * since the box frames name it.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/furniture/Tabletops.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kRing = 63001;
constexpr int kBeads = 63002;
constexpr int kBox = 62002;
constexpr int kTableTag = 91;

class JewelryBoxRules : public testing::Test {
protected:
    JewelryBoxRules() {
        engine::Clock::drive(1'767'578'400'000'000);
        act([&](Request& request) {
            table = buildingsTagged(request, kTableTag).at(0);
            // Frames 0242 and 0243 name the map themselves, while 0226, 0239 and 0244 carry no map
            // id.
            request.edit<Whereabouts>().mapId = table.mapId;
            give(request, kRing, 2);
        });
    }
    void TearDown() override { EXPECT_EQ(server.problems(), Frames{}); }

    template <class... Args>
    Frames ask(fmt::format_string<Args...> format, Args&&... args) {
        return server.ask("ann", fmt::format(format, std::forward<Args>(args)...));
    }
    // The first five characters are the code and a space, so the JSON starts at index 5. An answer
    // without frames makes at(0) throw, which fails the test.
    static Json json(const Frames& frames) { return Json::parse(frames.at(0).substr(5)); }
    void act(const std::function<void(Request&)>& rule) { server.act("ann", rule); }
    Json tableItem() { return json(ask("0242 {},{}", table.buildingId, table.mapId))["tableItems"][0]; }
    Json box(int id) { return json(ask("0243 {},{}", id, table.mapId)); }
    /// The slot, as a request names it, of the first stack of the item, or 0.
    int slotOf(int itemId) {
        int slot = 0;
        act([&](Request& request) {
            const Backpack& backpack = request.read<Backpack>();
            // The bound is tested first, so at() is not asked for a slot past the end when the
            // item is missing.
            while (slot < Backpack::kMaxSlots && (!backpack.at(slot) || backpack.at(slot)->itemId != itemId)) {
                ++slot;
            }
        });
        // Requests count slots from 1: a stack at index 0 is slot 1.
        return slot < Backpack::kMaxSlots ? slot + 1 : 0;
    }
    int owned(int itemId) {
        int count = 0;
        act([&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    int beauty() {
        int value = 0;
        act([&](Request& request) { value = request.read<Town>().beauty; });
        return value;
    }

    // Declared before the server, whose initialiser needs the path, and therefore destroyed after
    // it.
    test::TemporaryFolder folder;
    LocalServer server{
        {.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}}};
    Site table;
};

TEST_F(JewelryBoxRules, TheHomesTableHoldsAClosedBoxWhoseCompartmentsFitThreeColumns) {
    const Json item = tableItem();
    EXPECT_EQ(item["itemId"], Json(kBox));
    EXPECT_EQ(item["boxSwitch"], Json(0));
    const int id = item["jewelryBoxId"].asInt();
    ASSERT_GT(id, 0);

    const Json reply = box(id);
    EXPECT_EQ(reply["id"], Json(id));
    EXPECT_EQ(reply["boxSwitch"], Json(0));
    std::vector<std::string> compartments;
    for (const Json& each : reply["boxGrid"].items()) {
        // Reads as shape:width x height:item, so "2:2x1:0" is an empty compartment of shape 2, two
        // wide and one high. The six areas 2+1+2+1+1+2 make 9, a full grid of three by three.
        compartments.push_back(fmt::format("{}:{}x{}:{}", each["shape"].asInt(), each["width"].asInt(),
                                           each["height"].asInt(), each["itemId"].asInt()));
    }
    EXPECT_THAT(compartments, ElementsAre("2:2x1:0", "1:1x1:0", "3:1x2:0", "1:1x1:0", "1:1x1:0", "2:2x1:0"));
    EXPECT_THAT(ask("0243 {},{}", id + 1, table.mapId), IsEmpty()) << "no box, no pop-up";
}

TEST_F(JewelryBoxRules, APieceGoesOnlyIntoAnEmptyCompartmentOfItsShapeInAnOpenBox) {
    const int id = tableItem()["jewelryBoxId"].asInt();
    const int before = beauty();
    ask("0226 1,{},1,{}", id, slotOf(kRing));
    EXPECT_EQ(owned(kRing), 2) << "the box is closed";

    ask("0244 {},{}", table.buildingId + 1, id);
    EXPECT_EQ(box(id)["boxSwitch"], Json(0)) << "the box stands on another table";
    ask("0244 {},{}", table.buildingId, id);
    EXPECT_EQ(box(id)["boxSwitch"], Json(1));
    EXPECT_EQ(tableItem()["boxSwitch"], Json(1));

    // Index 0 has another shape, 1 takes the ring, the second 1 finds it filled, and 9 and -1 lie
    // outside the six compartments. One ring of two is left.
    for (const int index : {0, 1, 1, 9, -1}) {
        ask("0226 1,{},{},{}", id, index, slotOf(kRing));
    }
    EXPECT_EQ(owned(kRing), 1) << "only compartment 1 has the ring's shape, and it takes one piece";
    EXPECT_EQ(box(id)["boxGrid"][1]["itemId"], Json(kRing));
    EXPECT_EQ(beauty(), before + 2);

    ask("0239 2,{},0,0,0,1", table.buildingId);
    EXPECT_EQ(tableItem()["itemId"], Json(kBox)) << "a box that holds a piece stays on the table";

    // Taking out names the item id in the last field, where putting in names a backpack slot.
    // Compartment 1 holds the ring and not beads, and compartment 0 is empty, so both requests
    // fail.
    ask("0226 0,{},1,{}", id, kBeads);
    ask("0226 0,{},0,{}", id, kRing);
    EXPECT_EQ(owned(kRing), 1) << "neither names what the compartment holds";
    ask("0226 0,{},1,{}", id, kRing);
    EXPECT_EQ(owned(kRing), 2);
    EXPECT_EQ(beauty(), before);
    EXPECT_EQ(box(id)["boxGrid"][1]["itemId"], Json(0));
}

TEST_F(JewelryBoxRules, AnEmptyBoxComesOffTheTableAndGoesBackOnAsANewBox) {
    const int first = tableItem()["jewelryBoxId"].asInt();
    ask("0239 2,{},0,0,0,1", table.buildingId);
    EXPECT_EQ(owned(kBox), 1);
    EXPECT_THAT(json(ask("0242 {},{}", table.buildingId, table.mapId))["tableItems"].items(), IsEmpty());
    ask("0239 1,{},{},0,0,1", table.buildingId, slotOf(kBox));
    EXPECT_EQ(owned(kBox), 0);
    const int second = tableItem()["jewelryBoxId"].asInt();
    // The box gets a fresh, higher id when it is put back, so an id remembered from before no
    // longer names the box on the table.
    EXPECT_GT(second, first);
    EXPECT_EQ(box(second)["boxGrid"].size(), 6U);
}

}  // namespace
}  // namespace server
