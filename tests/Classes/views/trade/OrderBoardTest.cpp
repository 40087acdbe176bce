/*
 * Checks the order board, from the server's list of orders to the frame that completes one. The
 * fixture shows the board for a storehouse with id 40; receive() brings in a 0215 reply, and the
 * frame override delivers the events that redraw the grid and the detail panels. The tests then
 * tap cells and buttons by their place in the node tree, so the order of the children matters. The
 * orders live in a DispatchCenterModel shared by the whole process, which is cleared before and
 * after each test.
 */
#include "views/trade/DispatchCenterView.h"

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "systems/trade/DispatchCenterModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/DispatchItem.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class OrderBoard : public Holdings {
protected:
    static constexpr int kStorehouse = 22060;

    OrderBoard() {
        // Clears the shared model before the board is shown, so that no order from elsewhere is
        // drawn.
        DispatchCenterModel::getInstance()->clearData();
        board_ = views().showView<DispatchCenterView>(UINAME::DispatchCenter);
        board_->getData(&build(kStorehouse, 40), kStorehouse);
        waitForTouches();
    }
    ~OrderBoard() override { DispatchCenterModel::getInstance()->clearData(); }

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    DispatchCenterView& board() { return *board_; }
    ui::ScrollView& grid() { return board().widget<ui::ScrollView>("scrollview"); }
    // A cell's tag is its index among the open orders, counted from 0. Finished orders have no
    // cell, so an index is not an order's id.
    DispatchItem& cell(int index) { return *grid().childByTag<DispatchItem>(index); }
    std::string frameOf(int index) { return cell(index).frame().frame()->name; }
    /// The texts of a detail panel, in drawing order.
    std::vector<std::string> texts(std::string_view panel) {
        std::vector<std::string> found;
        collectTexts(board().widget<Node>(panel), found);
        return found;
    }

private:
    // Goes depth first and stops at a text without looking at its children; empty references are
    // skipped.
    static void collectTexts(const Node& node, std::vector<std::string>& found) {
        for (const Ref<Node>& child : node.children()) {
            if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
                found.push_back(text->string());
            } else if (child) {
                collectTexts(*child, found);
            }
        }
    }

    // The view system owns the board; this reference does not keep it alive.
    Weak<DispatchCenterView> board_;
};

TEST_F(OrderBoard, OpenOrdersFillTheGridInRowsOfThreeAndTheFirstIsChosen) {
    // Order 1 is finished and gets no cell. Orders 2 to 9 fill the cells 0 to 7, so cell 0 is
    // order 2 and cell 7 the order with card 77.
    std::string orders = R"({"id":1,"finish":true})";
    for (int id = 2; id <= 8; ++id) {
        orders += fmt::format(R"(,{{"id":{},"npcId":1}})", id);
    }
    // Doubled braces are literal ones for fmt::format. The reply reports 3 refreshes used out of
    // 3, which leaves the 0/3 shown below.
    receive(fmt::format(R"(0215 {{"count":3,"refreshCount":3,"listEntrusts":[{},{{"id":9,"cardId":77}}]}})", orders));

    const float top = grid().innerSize().height;
    std::vector<Vec2> places;
    for (int index = 0; index < 8; ++index) {
        // The grid's height depends on its rows, so places are measured from its top. Cell i lies
        // at x = 150 + 250 * (i % 3) and y = -120 - 270 * (i / 3): cell 7 is at (400, -660).
        places.push_back(cell(index).position() - Vec2{0, top});
    }
    EXPECT_THAT(places, ElementsAre(Vec2{150, -120}, Vec2{400, -120}, Vec2{650, -120}, Vec2{150, -390}, Vec2{400, -390},
                                    Vec2{650, -390}, Vec2{150, -660}, Vec2{400, -660}));
    EXPECT_EQ(cell(0).widget<ui::Text>("cardname").string(), "田婶");
    EXPECT_EQ(cell(7).widget<ui::Text>("cardname").string(), "") << "a card that the player does not own";
    EXPECT_EQ(board().selectedEntrust()->id, 2);
    EXPECT_EQ(textOf("refresh"), "(免费刷新次数0/3)");

    EXPECT_EQ(frameOf(0), "ui/dispatchCenter/frame_shop_3.png");
    tap(cell(2).frame());
    // A second tap on the chosen cell must leave it chosen.
    tap(cell(2).frame());
    EXPECT_EQ(board().selectedEntrust()->id, 4);
    EXPECT_EQ(frameOf(0), "ui/dispatchCenter/frame_shop_2.png");
    EXPECT_EQ(frameOf(2), "ui/dispatchCenter/frame_shop_3.png");

    // Drops the toasts shown so far, so the next check sees those of the refresh button alone.
    takeToasts();
    tap("refreshbtn");
    EXPECT_THAT(takeToasts(), ElementsAre("刷新次数不足!"));
    EXPECT_EQ(sent(), Frames{});
}

TEST_F(OrderBoard, TheDetailsShowWhatAnOrderPaysAndWhatIsHeldAgainstWhatItNeeds) {
    // The wood is split over two stacks on purpose: the 5 held against 5 needed is their sum.
    fill({{kWood, 2}, {kWood, 3}, {kStone, 1}});
    game().money = 99;
    game().diamond = 20;
    receive(R"(0215 {"count":3,"listEntrusts":[{"id":1,"npcId":2,
        "reward":{"money":50,"rechargeableCoin":3,"npcApproveMap":[{"targetId":2,"value":0},{"targetId":1}]},
        "require":{"money":100,"rechargeableCoin":20,"itemList":[{"itemId":12001,"amount":5},{"itemId":12002,"amount":2}]}}]})");

    // Four rewards come in but three texts are expected, as the two approval entries give one
    // between them, X-1.
    EXPECT_THAT(texts("rewardNode"), ElementsAre("X50", "X3", "X-1"));
    EXPECT_EQ(board().widget<Node>("rewardNode").children()[3]->position(), (Vec2{110, 0})) << "jade's frame";
    EXPECT_THAT(texts("needNode"), ElementsAre("99", "/100", "20", "/20", "5", "/5", "1", "/2"));
    const auto heldColour = [&](int cell) {
        const std::vector<Ref<Node>>& lines = board().widget<Node>("needNode").children();
        // A need takes up three nodes: its ground, its picture and its count. The first child of
        // the count is the held number, so for cell 1 this reads node 5.
        return dynamic_cast<ui::Text&>(*lines[3 * cell + 2]->children()[0]).style().color;
    };
    // Copper is one short, 99 of 100, and has the colour for too little; jade has exactly its 20
    // and counts as enough.
    EXPECT_EQ(heldColour(0), (Color{203, 75, 64, 255}));
    EXPECT_EQ(heldColour(1), (Color{225, 169, 54, 255}));
    // Node 9 is the ground of the fourth need. It is back at x = 0 and 200 lower, so a row holds
    // three.
    EXPECT_EQ(board().widget<Node>("needNode").children()[9]->position(), (Vec2{0, -200})) << "the fourth cell";
    EXPECT_THAT(texts("layoutClip"), ElementsAre());

    takeToasts();
    tap("finish");
    EXPECT_THAT(takeToasts(), ElementsAre("所需资源不够!"));
    game().money = 100;
    fill({{kWood, 5}, {kStone, 2}});
    // Makes the board read the changed money and bag before the button is tapped again.
    board().initData();
    tap("finish");
    EXPECT_EQ(sent(), (Frames{"0213 40,1,5"}));
    // No reply arrives in between, so the board drops the order as soon as it has sent the frame.
    EXPECT_EQ(grid().inner().children().size(), 0u);
    EXPECT_THAT(texts("needNode"), ElementsAre()) << "no open order is left to show";
    tap("finish");
    EXPECT_EQ(sent(), Frames{});
}

TEST_F(OrderBoard, ADetailTapTogglesOneTipAtATime) {
    receive(R"(0215 {"listEntrusts":[{"id":1,"reward":{"money":5,"rechargeableCoin":1}}]})");
    const std::vector<Ref<Node>>& parts = board().widget<Node>("rewardNode").children();
    // Each reward takes three nodes, so 0 and 3 are the grounds of the first two. An open tip
    // becomes a child of the ground that was tapped.
    Node& copper = *parts[0];
    Node& jade = *parts[3];
    const auto tips = [&] { return copper.children().size() + jade.children().size(); };
    tap(copper);
    EXPECT_EQ(tips(), 1u);
    tap(jade);
    EXPECT_EQ(tips(), 0u) << "a second cell only closes the open tip";
    tap(jade);
    EXPECT_EQ(tips(), 1u);
}

TEST_F(OrderBoard, ATipOverTheFirstCellOfARowLeavesItsCaptionClear) {
    receive(R"(0215 {"listEntrusts":[{"id":1,"reward":{"money":5,"rechargeableCoin":1},
        "require":{"money":100,"itemList":[{"itemId":12001,"amount":5},{"itemId":12002,"amount":2},
                                           {"itemId":12001,"amount":1}]}}]})");
    // Turns a node's two opposite corners into a rectangle in world coordinates, so nodes with
    // different parents can be compared.
    const auto onScreen = [](const Node& node) {
        const Vec2 low = node.toWorld({});
        const Vec2 high = node.toWorld({node.size().width, node.size().height});
        return Rect{low, Size{high.x - low.x, high.y - low.y}};
    };
    const auto caption = [&](std::string_view words) -> Rect {
        for (const Ref<Node>& child : board().widget<Node>("frame").children()) {
            const auto* text = dynamic_cast<const ui::Text*>(child.get());
            if (text && text->string() == words) {
                return onScreen(*text);
            }
        }
        // A missing caption fails the test here. The empty rectangle is returned so that the
        // lambda still has a result.
        ADD_FAILURE() << words;
        return {};
    };
    const auto expectClear = [&](Node& cell, std::string_view words) {
        tap(cell);
        ASSERT_EQ(cell.children().size(), 1u) << words;
        const Rect overlap = onScreen(*cell.children().front()).intersection(caption(words));
        EXPECT_FALSE(overlap.width > 0 && overlap.height > 0) << words;
        // Closes the tip again. An open one would swallow the next cell's first tap and would
        // count among the needs' children in the last loop.
        tap(cell);
    };
    expectClear(*board().widget<Node>("rewardNode").children().front(), "任务完成奖励");
    Node& needs = board().widget<Node>("needNode");
    // Each need is its ground, its picture and its count; copper's ground takes the tap.
    expectClear(*needs.children().at(0), "daz所需货物");

    // The second row's counts keep above the buttons.
    const Rect finish = onScreen(board().widget<Node>("finish"));
    for (const Ref<Node>& child : needs.children()) {
        for (const Ref<Node>& number : child->children()) {
            // One pixel of overlap is tolerated: the lower edge of a count has to lie above the
            // button's top minus 1.
            EXPECT_GT(onScreen(*number).y, finish.maxY() - 1) << "a count over the buttons";
        }
    }
}

TEST_F(OrderBoard, TheTutorialsHooksRunOnceAndItsMarkerMovesEachTime) {
    receive(R"(0215 {"listEntrusts":[{"id":1}]})");
    // Read before the first call, because each call moves the marker on from where it stands and
    // the two shifts add up.
    const Vec2 marker = board().widget<Node>("guideNode").position();
    board().scrolltoQuickDispathCenter();
    EXPECT_EQ(board().scrolltoQuickDispathCenter()->position(), (marker + Vec2{106, 74}));

    int submits = 0;
    int cells = 0;
    board().submitGuideCallBack = [&submits] { ++submits; };
    // Set after the order has arrived, so the hook has to work with a cell that is already on the
    // board.
    board().setGuideButtonCallBack([&cells] { ++cells; });
    tap(cell(0).frame());
    tap(cell(0).frame());
    tap("finish");
    tap("finish");
    // Two taps on the cell and two on the button leave each counter at 1, so a hook is spent after
    // its first run.
    EXPECT_EQ(std::pair(submits, cells), std::pair(1, 1));
}

}  // namespace
}  // namespace kyv
