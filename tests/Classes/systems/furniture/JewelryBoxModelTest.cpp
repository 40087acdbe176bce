/*
 * Feeds server lists to the JewelryBoxModel singleton and checks what it keeps, sends and shows. A
 * 0243 list replaces the compartments, opens the pop-up and raises an event. After that
 * putJewelry, takeJewelry and boxOpenandClose change the model and send their frame in one go,
 * without waiting for a reply. Moving a piece also touches the shared bag and the player's beauty,
 * so the tests watch both to see that a refusal leaves no trace.
 */
#include "systems/furniture/JewelryBoxModel.h"

#include "foundation/events/EventNames.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class JewelryBox : public Holdings {
protected:
    static constexpr int kRing = 63001;
    static constexpr int kBeads = 63002;
    /// Shapes 1, 2 and 3, in that order.
    static constexpr const char* kThree =
        R"(0243 {"boxGrid":[{"itemId":0,"shape":1,"width":1,"height":2},{"itemId":63002,"shape":2,"width":2,"height":1},)"
        R"({"itemId":0,"shape":3,"width":1,"height":1}],"id":7,"boxSwitch":5})";

    JewelryBox() {
        // The instance is asked for up front so that it exists before a frame arrives, and the
        // pop-up is hidden so that a later isOpen tells of the list just received.
        model();
        views().hideView(UINAME::JewelryBox);
    }

    static JewelryBoxModel& model() { return *JewelryBoxModel::getInstance(); }
    static std::string itemIds() {
        std::string text;
        for (const BoxGrid& grid : model().grids()) {
            text += fmt::format("{}{}", text.empty() ? "" : " ", grid.itemId);
        }
        return text;
    }
};

TEST_F(JewelryBox, AListReplacesTheCompartmentsAndOpensThePopUp) {
    std::vector<int>& told = listen(JewelryBoxEvent::GET_JEWELRY_BOX_LIST);
    receive(kThree);
    EXPECT_EQ(model().boxId, 7);
    EXPECT_EQ(model().switchState, 5);
    // The amount counts cells and not compartments: 1×2, 2×1 and 1×1 make 2 + 2 + 1 = 5.
    EXPECT_EQ(model().getGridAmount(), 5);
    EXPECT_FALSE(model().isEmpty());
    EXPECT_TRUE(isOpen(UINAME::JewelryBox));
    EXPECT_EQ(told.size(), 1U);

    receive(R"(0243 {"boxGrid":[],"id":8,"boxSwitch":0})");
    EXPECT_THAT(model().grids(), IsEmpty());
    EXPECT_EQ(model().getGridAmount(), 0);
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(told.size(), 2U);
}

TEST_F(JewelryBox, TheSwitchAsksForTheOtherStateAndTakesItAtOnce) {
    receive(kThree);
    model().setTableid(40);
    // The state goes from 5 to 0 and from 0 to 1 with no reply in between. The frame names just
    // table and box, not the state wanted, so both presses send the same text.
    model().boxOpenandClose();
    EXPECT_EQ(model().switchState, 0);
    model().boxOpenandClose();
    EXPECT_EQ(model().switchState, 1);
    EXPECT_THAT(sent(), ElementsAre("0244 40,7", "0244 40,7"));
    model().reqGetJewelryBoxList(7, 101);
    EXPECT_THAT(sent(), ElementsAre("0243 7,101"));
}

TEST_F(JewelryBox, APutTakesOnePieceFromItsStackIntoAnEmptyCompartmentOnly) {
    receive(kThree);
    fill({{kWood, 1}, {kRing, 2}});
    game().beauty = 10;
    model().putJewelry(0, 1, kRing);
    // The frame reads 1 for a put, box 7, compartment 0, and the bag slot counted from one, so
    // slot 1 goes out as 2.
    EXPECT_THAT(sent(), ElementsAre("0226 1,7,0,2"));
    EXPECT_EQ(itemIds(), "63001 63002 0");
    EXPECT_EQ(slots(), "0:12001x1 1:63001x1");
    EXPECT_EQ(game().beauty, 12);
    EXPECT_TRUE(game().backpackCheckPending);

    // A full compartment, a slot that holds something else, and a compartment that is not there.
    model().putJewelry(0, 1, kRing);
    model().putJewelry(2, 0, kRing);
    model().putJewelry(3, 1, kRing);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(slots(), "0:12001x1 1:63001x1");
    EXPECT_EQ(game().beauty, 12);
}

TEST_F(JewelryBox, ATakeNeedsThePieceAndRoomForIt) {
    receive(kThree);
    fill({{kWood, 1}}, 1);
    game().beauty = 10;
    waitOutThrottle();
    model().takeJewelry(1, kBeads);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(itemIds(), "0 63002 0");
    EXPECT_THAT(takeToasts(), ElementsAre("包袱已满！"));

    fill({{kWood, 1}});
    model().takeJewelry(1, kRing);
    // Item 0 equals what the empty compartment records, so comparing ids is not enough to refuse
    // this; emptiness has to be refused on its own.
    model().takeJewelry(0, 0);
    EXPECT_THAT(sent(), IsEmpty());
    model().takeJewelry(1, kBeads);
    EXPECT_THAT(sent(), ElementsAre("0226 0,7,1,63002"));
    EXPECT_EQ(itemIds(), "0 0 0");
    EXPECT_EQ(slots(), "0:12001x1 1:63002x1");
    EXPECT_EQ(game().beauty, 7);
}

// Whatever the server says, the pop-up opens on what could be read, and the log says what was passed over.
TEST_F(JewelryBox, BadLists) {
    expectLog("rejected 0243");
    const std::string many =
        fmt::format(R"(0243 {{"boxGrid":[{}],"id":1}})",
                    fmt::join(std::vector<std::string>(500, R"({"shape":1,"width":1,"height":1})"), ","));
    struct Case {
        std::string frame;
        int compartments;
        int cells;
    };
    // Sides of 0, 5 and -3 and a side given as text are dropped, while 4×4 is kept with its 16
    // cells. The last frame brings 500 compartments of one cell each and is cut off at
    // kMostCompartments, so both of its figures are that limit.
    const std::vector<Case> cases = {
        {"0243 not json", 0, 0},
        {R"(0243 {"boxGrid":{"shape":1}})", 0, 0},
        {R"(0243 {"boxGrid":[{"shape":1,"width":0,"height":1},{"shape":1,"width":5,"height":1},)"
         R"({"shape":1,"width":1,"height":-3},{"shape":1,"width":"2","height":1},{"shape":2,"width":4,"height":4}]})",
         1, 16},
        {many, static_cast<int>(JewelryBoxModel::kMostCompartments),
         static_cast<int>(JewelryBoxModel::kMostCompartments)},
    };
    for (const Case& each : cases) {
        // Hidden again for each case, so that isOpen speaks of this frame and not of the one
        // before.
        views().hideView(UINAME::JewelryBox);
        receive(each.frame);
        EXPECT_EQ(std::ssize(model().grids()), each.compartments) << each.frame.substr(0, 80);
        EXPECT_EQ(model().getGridAmount(), each.cells) << each.frame.substr(0, 80);
        EXPECT_TRUE(isOpen(UINAME::JewelryBox));
    }
}

}  // namespace
}  // namespace kyv
