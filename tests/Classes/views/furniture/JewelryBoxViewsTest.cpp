/*
 * Feeds jewelry box data in through server messages and checks the pop-up of a box and the
 * arrangement view behind it. receiveBox() delivers the contents, which land in JewelryBoxModel
 * and bring up the pop-up. A tap there leads on to the arrangement, provided the box is open. In
 * the arrangement, pieces are dragged from the backpack list into compartments, and the model and
 * the outgoing requests show the result.
 */
#include <gmock/gmock.h>

#include "engine/ui/ScrollView.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/common/ItemPictures.h"
#include "views/furniture/JewelryBoxView.h"
#include "views/furniture/JewelryItem.h"
#include "views/furniture/ShowJewelryBoxView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class JewelryBoxViews : public Holdings {
protected:
    static constexpr int kRing = 63001;

    // The model is created before any message arrives, and both views are closed so that what a
    // test finds open comes from its own steps.
    JewelryBoxViews() {
        JewelryBoxModel::getInstance();
        views().hideView(UINAME::JewelryBox);
        views().hideView(UINAME::ShowJewelryBox);
    }

    struct Compartment {
        int width = 1;
        int height = 1;
        int itemId = 0;
    };
    // Builds a 0243 message for box 3, the id that returns in the 0244 and 0226 requests. Doubled
    // braces are fmt's escape for literal ones, and an itemId of 0 makes an empty compartment.
    void receiveBox(const std::vector<Compartment>& compartments, int open = 1) {
        std::vector<std::string> records;
        for (const Compartment& each : compartments) {
            records.push_back(fmt::format(R"({{"itemId":{},"shape":1,"width":{},"height":{}}})", each.itemId,
                                          each.width, each.height));
        }
        receive(fmt::format(R"(0243 {{"boxGrid":[{}],"id":3,"boxSwitch":{}}})", fmt::join(records, ","), open));
    }
    static std::string stateText() {
        const auto* label = view<JewelryBoxView>(UINAME::JewelryBox).widget<Node>("frame").childByTag<ui::Text>(1);
        return label ? label->string() : "";
    }
    ShowJewelryBoxView& arrange() {
        tap("arrange");
        return view<ShowJewelryBoxView>(UINAME::ShowJewelryBox);
    }
    /// Where each compartment went, as "column,row", and then the cells that are locked.
    static std::string placed(ShowJewelryBoxView& view) {
        // One view serves case after case, so its old data is cleared first, then the model is
        // read anew and the grid set up before positions are asked for in compartment order.
        view.clearData();
        view.getData();
        view.initGridPos();
        std::vector<std::string> places;
        for (int i = 0; i < std::ssize(JewelryBoxModel::getInstance()->grids()); ++i) {
            const auto [column, row] = view.checkGridPos(i);
            places.push_back(fmt::format("{},{}", column, row));
        }
        for (const ShowJewelryBoxView::GridCell& cell : view.cells()) {
            if (cell.locked) {
                places.push_back(fmt::format("[{},{}]", cell.column, cell.row));
            }
        }
        return fmt::to_string(fmt::join(places, " "));
    }
    /// The touch areas of a list of the arrangement, in order.
    static std::vector<const Node*> areasOf(std::string_view list) {
        std::vector<const Node*> areas;
        for (const Ref<Node>& child :
             view<ShowJewelryBoxView>(UINAME::ShowJewelryBox).widget<ui::ScrollView>(list).inner().children()) {
            // The lists may hold other children beside the touch areas; skipping them makes index
            // i the i-th compartment or piece.
            if (dynamic_cast<const ui::Layout*>(child.get())) {
                areas.push_back(child.get());
            }
        }
        return areas;
    }
};

TEST_F(JewelryBoxViews, ThePopUpShowsAndTogglesTheStateAndOpensTheArrangementOnlyWhenOpen) {
    receiveBox({{1, 1}}, 0);
    EXPECT_EQ(stateText(), "关闭状态");
    tap("arrange");
    EXPECT_THAT(takeToasts(), ElementsAre("需要打开首饰盒!"));
    EXPECT_FALSE(isOpen(UINAME::ShowJewelryBox));
    // From closed, three toggles end on open whichever button is tapped, and the request reads the
    // same each time.
    for (const char* button : {"open", "open", "close"}) {
        tap(button);
    }
    EXPECT_EQ(stateText(), "打开状态") << "each button toggles";
    EXPECT_THAT(sent(), ElementsAre("0244 0,3", "0244 0,3", "0244 0,3"));
    arrange();
    EXPECT_FALSE(isOpen(UINAME::JewelryBox));
}

TEST_F(JewelryBoxViews, ABoxThatHoldsAPieceStaysOnItsTable) {
    receiveBox({{1, 1}, {1, 1, kRing}});
    tap("takebox");
    EXPECT_THAT(takeToasts(), ElementsAre("首饰盒有首饰!"));
    EXPECT_TRUE(isOpen(UINAME::JewelryBox));
}

TEST_F(JewelryBoxViews, ATapShowsTheShapeAndADropPutsAPieceOnlyIntoAnEmptyCompartment) {
    fill({{kWood, 1}, {kRing, 2}});
    receiveBox({{1, 1}, {1, 1, kRing}});
    arrange();
    sent();
    for (const int compartment : {0, 1}) {
        tap(*areasOf("boxscroll").at(compartment));
    }
    EXPECT_THAT(takeToasts(), ElementsAre("1", "1")) << "the empty compartment and the full one";

    const Rect piece = areasOf("bagscroll").at(0)->worldBox();
    // The refused drop leaves the piece where it was, so its box, measured once, serves for the
    // second drag too.
    drag(piece.center(), areasOf("boxscroll").at(1)->worldBox().center());
    EXPECT_THAT(sent(), IsEmpty()) << "a compartment that holds a piece takes no other";
    drag(piece.center(), areasOf("boxscroll").at(0)->worldBox().center());
    EXPECT_THAT(sent(), ElementsAre("0226 1,3,0,2"));
    // The model holds the ring as soon as the piece is dropped, with no reply received.
    EXPECT_EQ(JewelryBoxModel::getInstance()->grids().at(0).itemId, kRing);
}

TEST_F(JewelryBoxViews, EveryPieceSitsOnASeatWithinItsCompartment) {
    // The empty compartment comes last, so the three pieces line up by index with the first three
    // seats and areas.
    receiveBox({{1, 1, kRing}, {2, 1, kRing}, {1, 2, kRing}, {1, 1}});
    arrange();
    std::vector<Rect> seats;
    std::vector<Rect> pieces;
    for (const Ref<Node>& child :
         view<ShowJewelryBoxView>(UINAME::ShowJewelryBox).widget<ui::ScrollView>("boxscroll").inner().children()) {
        auto* compartment = dynamic_cast<JewelryItem*>(child.get());
        if (!compartment) {
            continue;
        }
        for (const Ref<Node>& part : compartment->widget<Node>("frame").children()) {
            const auto* image = dynamic_cast<const ui::Image*>(part.get());
            if (image && image->frame() && image->frame()->name == "jewelrybox/seat.png") {
                seats.push_back(image->worldBox());
            } else if (image && image->frame() && image->frame()->name == iconOf(kRing)) {
                pieces.push_back(image->worldBox());
            }
        }
    }
    ASSERT_EQ(seats.size(), 4) << "an empty compartment has its seat too";
    ASSERT_EQ(pieces.size(), 3);
    const std::vector<const Node*> areas = areasOf("boxscroll");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].center(), seats[i].center()) << i;
        const Rect area = areas.at(i)->worldBox();
        EXPECT_TRUE(area.contains(pieces[i].origin()) && area.contains({pieces[i].maxX(), pieces[i].maxY()}))
            << "compartment " << i << " holds its piece whole";
    }
}

TEST_F(JewelryBoxViews, CompartmentsTakeTheFirstFreeCellsThreeToARow) {
    struct Case {
        std::vector<Compartment> compartments;
        std::string places;
    };
    // In the first case row 1 is full after 2 + 1 cells, so the 1 by 2 compartment starts row 2
    // and locks two cells of column 1. In the third, a width of 4 locks just three cells, as the
    // grid has no fourth column.
    const std::vector<Case> cases = {
        {{{2, 1}, {1, 1}, {1, 2}}, "1,1 3,1 1,2 [1,1] [2,1] [3,1] [1,2] [1,3]"},
        // The bound is five, so a long one overhangs the third column.
        {{{1, 1}, {1, 1}, {2, 1}}, "1,1 2,1 3,1 [1,1] [2,1] [3,1]"},
        {{{4, 1}, {3, 1}}, "1,1 1,2 [1,1] [2,1] [3,1] [1,2] [2,2] [3,2]"},
        {{}, ""},
    };
    receiveBox({{1, 1}});
    ShowJewelryBoxView& view = arrange();
    for (const Case& each : cases) {
        receiveBox(each.compartments);
        EXPECT_EQ(placed(view), each.places);
    }
}

TEST_F(JewelryBoxViews, TheBackpackListGrowsByARowOfThreeFromTheTenthPiece) {
    receiveBox({{1, 1}});
    ShowJewelryBoxView& view = arrange();
    auto& list = view.widget<ui::ScrollView>("bagscroll");
    const float laidOut = list.size().height;
    // Three rows of three fit the laid-out height. The tenth piece opens a fourth row for 230
    // more, which still takes the twelfth, and the thirteenth opens a fifth: 2 x 230 = 460.
    for (const auto& [pieces, growth] : {std::pair{9, 0}, {10, 230}, {12, 230}, {13, 460}}) {
        fill(std::vector<ItemAmount>(pieces, {kRing, 1}), 20);
        // Refreshing twice shows that the growth is added to the laid-out height and not to the
        // height of the last refresh.
        for (int refresh = 0; refresh < 2; ++refresh) {
            view.getData();
            view.initData();
            EXPECT_EQ(view.jewelryCount(), pieces);
            EXPECT_EQ(list.innerSize().height, laidOut + static_cast<float>(growth)) << pieces;
        }
    }
}

}  // namespace
}  // namespace kyv
