/*
 * Puts a bulletin board's trade view, its feast view and a sign's text view through their work on
 * the sample save, and checks the cells they lay out, the messages they send and the toasts they
 * log. A test shows a view, hands it its building or sign, and then taps it or calls it directly.
 * Reading sent() also empties it, so a bare call throws away earlier messages before the step
 * under test.
 */
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "foundation/labels/PLabel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/social/ShowBoardTradeView.h"
#include "views/social/ShowBoardView.h"
#include "views/social/SignBoardView.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

using testing::ElementsAre;

/// The sample's bulletin board, which shows six offers and twelve cards, and its big sign of eight characters.
class Boards : public Holdings {
protected:
    static constexpr int kBoard = 22070;
    static constexpr int kTownSign = 26004;

    Boards() {
        loadSampleData();
        playAs(1);
    }

    // Delivers the queued events straight after the base frame, so what a frame posts is handled
    // before the next one begins.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    // The id is what the exchange message later carries; the cost is one kind of item and the
    // reward three of another.
    static void offer(int id, int costItem, int costAmount, int rewardItem = 12002) {
        game().addBillboardExchange(
            {.id = id, .cost = {.items = {{costItem, costAmount}}}, .reward = {.items = {{rewardItem, 3}}}});
    }
    // The board has to be handed over by getData before initData lays out the offers. The frames
    // run afterwards let the view settle before a test taps it.
    ShowBoardTradeView& openTrades() {
        auto& view = *views().showView<ShowBoardTradeView>(UINAME::ShowBoardTrade);
        view.getData(kBoard, nullptr, &build(kBoard, 30));
        view.initData();
        runFor(0.4f);
        return view;
    }
    int toasts(std::string_view text) const { return logCount(fmt::format("toast: {}", text)); }
};

TEST_F(Boards, OffersFillTwoColumnsAndOnlyWhatCanBePaidTakesATap) {
    // Eight wood pay any one offer of five wood; offer 4 asks for stone instead, so it is the one
    // that cannot be paid.
    fill({{kWood, 8}});
    for (int id = 1; id <= 4; ++id) {
        offer(id, id == 4 ? kStone : kWood, 5);
    }
    ShowBoardTradeView& view = openTrades();
    auto& list = view.widget<ui::ScrollView>("scroll");
    // Taken while two rows suffice, to be compared with the height once a third row is needed.
    const float sceneHeight = list.innerSize().height;
    EXPECT_EQ(view.shownOffers(), 4);
    EXPECT_FALSE(view.findWidget<ui::Widget>("upgrade")->isVisible()) << "the board has no upgrade";

    // The images directly under the scroll's inner node are the offers' buttons, in the order of
    // the offers, so index 3 is offer 4.
    std::vector<const ui::Image*> buttons;
    for (const Ref<Node>& child : list.inner().children()) {
        if (const auto* button = dynamic_cast<const ui::Image*>(child.get())) {
            buttons.push_back(button);
        }
    }
    ASSERT_EQ(buttons.size(), 4U);
    sent();
    tap(*buttons[3]);
    EXPECT_THAT(sent(), testing::IsEmpty()) << "too few stones: the button takes the tap and does nothing";
    EXPECT_EQ(toasts("兑换失败！"), 0);

    // These bring the offers to seven. Six are shown, two to a row, which makes three rows and 3 x
    // 330 = 990.
    for (int id = 5; id <= 7; ++id) {
        offer(id, kWood, 5);
    }
    view.initData();
    EXPECT_EQ(view.shownOffers(), 6) << "the board shows six at most";
    EXPECT_EQ(list.innerSize().height, 990) << "three rows of 330";
    EXPECT_GT(990, sceneHeight);

    // The list runs as far down its panel as up it, and leaves no bare band under its last row in view.
    const Rect shown = list.worldBox();
    const Rect panel = view.widget("offersBg").worldBox();
    EXPECT_GT(shown.y, panel.y);
    EXPECT_GT(panel.maxY(), shown.maxY());
    // World y grows upward, so the left side is the gap under the list and the right side the gap
    // above it.
    EXPECT_LE(shown.y - panel.y, panel.maxY() - shown.maxY()) << shown << " in " << panel;
}

TEST_F(Boards, AnExchangeThatCannotBePaidChangesNothing) {
    fill({{kWood, 8}});
    offer(1, kWood, 5);
    offer(2, kWood, 9);
    ShowBoardTradeView& view = openTrades();
    // exChange takes a position in offers(), not an id: position 1 is offer 2, which asks nine
    // wood of the eight held.
    view.exChange(1);
    EXPECT_EQ(toasts("兑换失败！"), 1);
    EXPECT_EQ(toasts("可能包袱中没有该资源！"), 1);
    EXPECT_EQ(bag().getItemAmountByItemId(kWood), 8);
    EXPECT_EQ(view.offers().size(), 2u);

    sent();
    // Position 0 is offer 1. It takes five of the eight wood, leaves three, and the message names
    // the offer by its id.
    view.exChange(0);
    EXPECT_EQ(toasts("兑换完成！"), 1);
    EXPECT_THAT(sent(), ElementsAre("0086 1"));
    EXPECT_EQ(bag().getItemAmountByItemId(kWood), 3);
    EXPECT_EQ(view.offers().size(), 1u) << "the offer taken is gone";
}

TEST_F(Boards, TheFeastShowsTheBestLovedCardsThenEveryResident) {
    // Thirteen cards join the one in the sample, which makes fourteen and puts two over the twelve
    // the feast shows.
    for (int id = 2; id <= 14; ++id) {
        CharacterCard& card = addCard(id);
        card.favour = id * 10;
        card.avatarFrame = fmt::format("card_avatar_{}", id);
    }
    game().addNewNpc(5);
    game().addNewNpc(6);
    auto& feast = *views().showView<ShowBoardView>(UINAME::ShowBoard);
    // The building and the map are given before initData, which builds the cells; the height read
    // in between is the scroll's size before it has guests.
    feast.getBuildid(kBoard, nullptr, &build(kBoard, 30));
    feast.getInvited(30, kHomeFarmMapId);
    const float sceneHeight = feast.widget<ui::ScrollView>("scroll").innerSize().height;
    feast.initData();
    EXPECT_EQ(feast.cellCount(), 12 + 2) << "twelve of fourteen cards, and the residents";
    EXPECT_EQ(feast.widget<ui::ScrollView>("scroll").innerSize().height,
              feast.widget<ui::ScrollView>("scroll").size().height + 150);
    EXPECT_GE(sceneHeight, feast.widget<ui::ScrollView>("scroll").size().height);
    EXPECT_FALSE(feast.widget<ui::Widget>("lv").isVisible());
    // Each guest keeps to its own square of the grid: no cell runs over the next in its row or column.
    const std::vector<Ref<Node>>& cells = feast.widget<ui::ScrollView>("scroll").inner().children();
    // Starting the inner loop after the outer cell compares each pair once and never a cell with
    // itself.
    for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
        for (auto other = std::next(cell); other != cells.end(); ++other) {
            EXPECT_FALSE((*cell)->worldBox().intersects((*other)->worldBox()))
                << (*cell)->worldBox() << " and " << (*other)->worldBox();
        }
    }

    runFor(0.4f);
    sent();
    feast.inVite();
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0088 {},{}", game().banquetBuildingId, game().banquetMapId)));
    EXPECT_EQ(toasts("开始宴请……"), 1);
}

TEST_F(Boards, ASignTakesItsLimitOfCharactersWithoutControlCharacters) {
    struct Case {
        std::string_view typed;
        int limit;
        std::string_view kept;
    };
    // The limit counts characters, not bytes, and control characters go before the count: the four
    // characters around the newline all fit a limit of 4. The literal with \x7f is split in two
    // because a hex escape would otherwise take the following c as another digit.
    for (const Case& c :
         {Case{"你好世界啊", 4, "你好世界"}, Case{"ab你好c", 3, "ab你"}, Case{"你好\n邻居", 4, "你好邻居"},
          Case{"a\tb\x7f"
               "c",
               8, "abc"},
          Case{"", 4, ""}, Case{"你好，邻居", 8, "你好，邻居"}, Case{"a,b", 8, "a,b"}}) {
        EXPECT_EQ(SignBoardView::signText(c.typed, c.limit), c.kept) << c.typed;
    }
}

TEST_F(Boards, ConfirmingPreviewsTheTextAndSendsItAsTheLastField) {
    auto& sign = dynamic_cast<Sign&>(build(kTownSign, 31));
    ASSERT_EQ(sign.signMaxChars, 8);
    auto& view = *views().showView<SignBoardView>(UINAME::SignBoard);
    view.getSign(&sign);
    auto& field = view.widget<ui::TextField>("TextField_name");
    // The first text has five characters and fits; the second has nine and loses its last to the
    // limit of eight, in the message as in the preview. Setting the string is followed by a
    // hand-made Edited change, as typing would report it, before sure() is called.
    for (const char* text : {"你好，邻居", "一二三四五六七八九"}) {
        field.setString(text);
        field.onChange(ui::TextField::Change::Edited);
        view.sure();
    }
    EXPECT_THAT(sent(), ElementsAre("0095 31,5,你好，邻居", "0095 31,5,一二三四五六七八"));
    int previews = 0;
    for (const Ref<Node>& child : view.widget<Node>("nameframe").children()) {
        if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
            ++previews;
            EXPECT_EQ(text->string(), "一二三四五六七八");
        }
    }
    EXPECT_EQ(previews, 1) << "the second preview replaces the first";

    // An empty text is not refused: it goes out as an empty last field.
    field.setString("");
    field.onChange(ui::TextField::Change::Edited);
    view.sure();
    EXPECT_THAT(sent(), ElementsAre("0095 31,5,"));
}

}  // namespace
}  // namespace kyv
