/*
 * Tests the card drawing screen, the pop-up that lists the awards and the screen of the pool's
 * contents. open shows the screen and plays the server's part by answering with the pools and
 * today's count. After that the tests tap buttons and look at the frames sent or, when a draw is
 * refused, at the toast. The model behind the screen is a singleton, which the fixture clears each
 * time.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "core/screens/popups/CommomPopView.h"
#include "engine/ui/ScrollView.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/ExtractCardInfoView.h"
#include "views/cards/ExtractCardModel.h"
#include "views/cards/ExtractCardView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DrawView : public Holdings {
protected:
    static constexpr int kSilverPaper = 33001;
    // Pool 1 allows 10 draws a day and costs silver paper; pool 2 allows 50 and costs item 33002.
    // The two literals are joined into one frame.
    static constexpr const char* kPools = R"(0143 [{"id":1,"todayLotteryAmountMax":10,"costItemId":33001},)"
                                          R"({"id":2,"todayLotteryAmountMax":50,"costItemId":33002}])";

    DrawView() { ExtractCardModel::getInstance()->clearData(); }

    // Showing the screen asks for the pools, and that frame is taken here. The request for today's
    // count stays in the record, so a test has to read it or drop it with sent().
    ExtractCardView& open(std::string_view pools = kPools, std::string_view today = R"(0212 {"todayLotteryCount":0})") {
        views().showView(UINAME::ExtractCard);
        EXPECT_THAT(sent(), ElementsAre("0143 "));
        receive(pools);
        receive(today);
        return view<ExtractCardView>(UINAME::ExtractCard);
    }
    // Gives the first text in the pop-up's scroll, or an empty string when there is none.
    static std::string popText() {
        for (const Ref<Node>& child :
             view<CommomPopView>(UINAME::CommomPop).widget<ui::ScrollView>("scroll").inner().children()) {
            if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
                return text->string();
            }
        }
        return "";
    }
};

TEST_F(DrawView, TheChecksBeforeADrawGoesOut) {
    struct Case {
        std::vector<ItemAmount> bag;
        int drawnToday;
        std::string one;
        std::string ten;
    };
    // With 1 of 10 draws used, ten more would make 11, so only the single draw goes out. Ten
    // sheets split over two stacks do not pay for ten draws, while ten in one stack do. The last
    // case lacks both draws and sheets for ten: the toast names the paper, so paper is checked
    // before the day's limit.
    const std::vector<Case> cases = {
        {{{kSilverPaper, 20}}, 1, "0222 1,1", "今日次数已用完。"},
        {{{kSilverPaper, 5}, {kWood, 1}, {kSilverPaper, 5}}, 0, "0222 1,1", "你的银宣纸已不足。"},
        {{{kSilverPaper, 10}}, 0, "0222 1,1", "0222 1,10"},
        {{{kWood, 3}}, 0, "你的银宣纸已不足。", "你的银宣纸已不足。"},
        {{{kSilverPaper, 1}}, 10, "今日次数已用完。", "你的银宣纸已不足。"},
    };
    ExtractCardView& draw = open();
    EXPECT_THAT(sent(), ElementsAre("0212 1"));
    for (const Case& each : cases) {
        fill(each.bag);
        receive(fmt::format(R"(0212 {{"todayLotteryCount":{}}})", each.drawnToday));
        for (const auto& [button, expected] : {std::pair{"Image_get1", each.one}, {"Image_get10", each.ten}}) {
            tap(button);
            // A frame that went out counts first, and the last toast only if there was none. Both
            // records are emptied on each tap, so nothing carries over to the next button.
            const Frames frames = sent();
            const std::vector<std::string> toasts = takeToasts();
            EXPECT_EQ(frames.empty() ? toasts.empty() ? "" : toasts.back() : frames.back(), expected) << button;
        }
    }
    EXPECT_EQ(draw.currentTab(), 1);
    // The label shows the draws left: the last reply said 10 used out of 10.
    EXPECT_EQ(textOf("txt_count"), "0/10");
}

TEST_F(DrawView, TheGoldTabToastsItsOwnPaperAndAnEmptyPoolListRefusesBoth) {
    // Only silver paper is in the bag, so the second tab has to refuse by its own pool's cost.
    fill({{kSilverPaper, 20}});
    open();
    sent();
    tap("txt_tab2");
    EXPECT_THAT(sent(), ElementsAre("0212 2"));
    for (const char* button : {"Image_get1", "Image_get10"}) {
        tap(button);
        EXPECT_THAT(takeToasts(), ElementsAre("你的金宣纸已不足。")) << button;
    }
    // The empty list arrives while the tab is open, and its toast now takes the place of the one
    // about paper.
    receive("0143 []");
    for (const char* button : {"Image_get1", "Image_get10"}) {
        tap(button);
        EXPECT_THAT(takeToasts(), ElementsAre("卡池为空。")) << button;
    }
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(DrawView, TheGuideRunsOnceFromDrawOneOnly) {
    ExtractCardView& draw = open();
    int guided = 0;
    draw.setGuideButtonCallBack([&guided] { ++guided; });
    tap("Image_get10");
    EXPECT_EQ(guided, 0);
    tap("Image_get1");
    // The second tap shows that the callback does not run again.
    tap("Image_get1");
    EXPECT_EQ(guided, 1);
}

TEST_F(DrawView, TheAwardsAreListedWholeAndTheCountAskedAgain) {
    playAs(1);
    open();
    sent();
    // Card 1 is owned, so its copy becomes fragments and moves to the end, behind card 5. The
    // unknown 999 gets no line and is logged as rejected.
    receive(R"(0222 {"result":[3,32001,1,5,999],"cost":{"itemId":33001,"amount":0}})");
    EXPECT_THAT(sent(), ElementsAre("0212 1"));
    const std::string& name3 = cards().getTemplate(3)->name;
    const std::string& name5 = cards().getTemplate(5)->name;
    const std::string& name1 = cards().getTemplate(1)->name;
    const std::string& book = templateOf(32001).name;
    EXPECT_EQ(popText(), fmt::format("获得角色{}\n物品{}\n角色{}\n{}碎片x10", name3, book, name5, name1));
    expectLog("rejected 0222");
}

TEST_F(DrawView, TenAwardsStayWithinTheirScroll) {
    playAs(1);
    open();
    sent();
    // Five new cards and five books. Equal books are not added up, so there are ten lines with
    // nine breaks between them.
    receive(R"(0222 {"result":[3,32001,5,32001,6,32001,7,32001,8,32001],"cost":{"itemId":33001,"amount":0}})");
    auto& scroll = view<CommomPopView>(UINAME::CommomPop).widget<ui::ScrollView>("scroll");
    const ui::Text* words = nullptr;
    for (const Ref<Node>& child : scroll.inner().children()) {
        words = words ? words : dynamic_cast<const ui::Text*>(child.get());
    }
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(std::ranges::count(words->string(), '\n'), 9);
    // The text has to lie wholly within the scroll's inner area; a part below 0 or above its
    // height could not be reached by scrolling.
    const Rect drawn = words->boundingBox();
    EXPECT_GE(drawn.y, 0) << "the last line can be scrolled to";
    EXPECT_LE(drawn.maxY(), scroll.innerSize().height);
    EXPECT_GE(words->style().fontSize, 28) << "read at a glance";
}

TEST_F(DrawView, TheContentsListTheTablesSectionsUnderTheirRates) {
    open();
    tap("btn_info");
    auto& contents = view<ExtractCardInfoView>(UINAME::ExtractCardInfo);
    // The contents take the place of the drawing screen, which comes back on its first tab once
    // they are closed.
    EXPECT_FALSE(isOpen(UINAME::ExtractCard));
    EXPECT_EQ(textOf("Text_name"), "初缘卡池");
    EXPECT_THAT(contents.ssrSection(), ElementsAre(5));
    EXPECT_THAT(contents.srSection(), ElementsAre(4));
    EXPECT_THAT(contents.otherSection(), ElementsAre(3, 32001));
    std::vector<std::string> rates;
    for (const Ref<Node>& child : contents.widget<ui::ScrollView>("ScrollView_cards").inner().children()) {
        if (auto* header = dynamic_cast<ExtractCardItem*>(child.get())) {
            rates.push_back(header->widget<ui::Text>("Text_rate").string());
        }
    }
    // The three rates add up to 100%: 1.96 + 4.76 + 93.28.
    EXPECT_THAT(rates, ElementsAre("卡保底出卡率1.96%", "卡保底出卡率4.76%", "卡保底出卡率93.28%"));

    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::ExtractCardInfo));
    EXPECT_EQ(view<ExtractCardView>(UINAME::ExtractCard).currentTab(), 1);
}

TEST(DrawContents, RowsCountedAsTheListHasAlwaysCountedThem) {
    struct Case {
        int ids;
        int rows;
    };
    // Nine items of 110 fill the width of 990. The counts below nine give one row, even 0, while a
    // full nine already gives two. Beyond that each row begun adds one: 10 and 18 give three, 19
    // gives four.
    for (const auto [ids, rows] : {Case{0, 1}, {3, 1}, {9, 2}, {10, 3}, {18, 3}, {19, 4}}) {
        EXPECT_EQ(ExtractCardInfoView::getRow(ids, 110, 990), rows) << ids;
    }
}

}  // namespace
}  // namespace kyv
