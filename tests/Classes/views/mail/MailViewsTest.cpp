/*
 * Feeds server frames to the mailbox, mail, new arrival and commission screens and checks their
 * layout, their texts and the frames they send back. A test sets up the data first, by receiving a
 * numbered frame, loading a mission table or filling the mailbox system, then shows the view and
 * calls initData or runs frames. Cells are found by type among the children of a node, and their
 * positions are compared with the expected grid. What a tap sends is read from the list of sent
 * frames.
 */
#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "systems/social/MailModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "views/common/RewardNode.h"
#include "views/mail/DailyMissionView.h"
#include "views/mail/MailBoxView.h"
#include "views/mail/NewArrivalView.h"
#include "views/mail/NewMailView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::Pair;

// In milliseconds, the unit of sendDate and expireTime.
constexpr std::int64_t kHour = 3'600'000;

// Collects the direct children of the wanted type in child order and skips the rest; deeper
// descendants are not searched. The pointers do not own the cells and hold only as long as the
// parent keeps them.
template <class Cell>
std::vector<Cell*> cellsIn(Node& parent) {
    std::vector<Cell*> cells;
    for (const Ref<Node>& child : parent.children()) {
        if (auto* cell = dynamic_cast<Cell*>(child.get())) {
            cells.push_back(cell);
        }
    }
    return cells;
}

class MailViews : public Holdings {
protected:
    // Asks for the mail model before the test body runs, so that it is there when the first mail
    // frame arrives.
    MailViews() { MailModel::getInstance(); }

    // Events are delivered after the base frame, so whatever that frame posted reaches the views
    // before the test looks at them.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    /// A mail sent now, valid for `hours`, with copper, jade and items.
    static std::string mail(int id, std::string_view title, std::int64_t hours, std::string_view reward) {
        // The reward goes in as raw JSON: "null" makes a mail without one. With hours at 0 the
        // mail expires at the moment it was sent; with 30 it expires 108,000,000 ms later.
        return fmt::format(R"({{"id":{},"title":"{}","canRead":true,"canReceive":true,"sendDate":1709800000000,
            "expireTime":{},"reward":{}}})",
                           id, title, 1709800000000 + hours * kHour, reward);
    }
};

TEST_F(MailViews, TheMailboxLaysItsTabsOutFourToARowWithTheirMarks) {
    receive(
        fmt::format("0154 [{},{},{}]", mail(1, "一", 1, "null"), mail(2, "二", 1, "null"), mail(3, "三", 1, "null")));
    MailBoxSystem::instance->setTeamInformation(true);
    auto& hub = *views().showView<MailBoxView>(UINAME::MailBox);
    MailBoxSystem::instance->setSystemMail();
    runFor(0.1f);
    std::vector<std::pair<std::string, Vec2>> placed;
    for (IconNode* tab : cellsIn<IconNode>(hub.widget<Node>("item"))) {
        placed.emplace_back(tab->widget<ui::Text>("iconname").string(), tab->position());
    }
    // Tabs stand 135 apart from x 5, and the fifth starts a new row 142 lower, at 35 - 142 = -107.
    EXPECT_THAT(placed, ElementsAre(Pair("安居任务", Vec2{5, 35}), Pair("新品上新", Vec2{140, 35}),
                                    Pair("系统消息", Vec2{275, 35}), Pair("zev消息", Vec2{410, 35}),
                                    Pair("zev回收", Vec2{5, -107})))
        << "no storehouse, so no storehouse tab";
    IconNode& mailTab = *cellsIn<IconNode>(hub.widget<Node>("item"))[2];
    EXPECT_TRUE(mailTab.widget<Node>("number").isVisible());
    // The mark counts the three mails received above.
    EXPECT_EQ(mailTab.widget<ui::Text>("amount").string(), "3");
    EXPECT_TRUE(cellsIn<IconNode>(hub.widget<Node>("item"))[3]->widget<Node>("warning").isVisible());

    hub.addDispathCenter();
    hub.addDispathCenter();
    // Five captions and the storehouse's make six; the second call must find it there and add
    // nothing.
    EXPECT_EQ(hub.captions().size(), 6u) << "the storehouse's caption goes in once";
    hub.eraseDispathCenter();
    EXPECT_EQ(hub.captions()[1], "新品上新");

    tap("新品上新");
    EXPECT_FALSE(isOpen(UINAME::MailBox));
    EXPECT_TRUE(isOpen(UINAME::NewArrival));
}

TEST_F(MailViews, TheMailScreenShowsTheFirstMailWithItsValidityAndReward) {
    // The first title has seven characters and is cut to six with dots, while those of exactly six
    // stay whole. Just the second mail has a reward, and its jade amount is zero.
    std::string list = mail(1, "七个字的标题啊", 0, "null") + "," +
                       mail(2, "附件", 30, R"({"money":100,"rechargeableCoin":0,"itemList":[
                           {"itemId":8006,"amount":2},{"itemId":12001,"amount":3}]})");
    for (int id = 3; id <= 7; ++id) {
        list += "," + mail(id, "六个字的标题", 0, "null");
    }
    auto& screen = *views().showView<NewMailView>(UINAME::NewMail);
    receive(fmt::format("0154 [{}]", list));
    runFor(0.1f);
    EXPECT_EQ(sent(), (Frames{"0155 1"})) << "the first mail is read once";
    // Seven rows of 100 with six gaps of 5 between them: 730.
    EXPECT_EQ(screen.widget<ui::ScrollView>("mailscroll").innerSize().height, 7 * 100 + 6 * 5);
    const std::vector<MailNode*> rows = cellsIn<MailNode>(screen.widget<ui::ScrollView>("mailscroll").inner());
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0]->widget<ui::Text>("title").string(), "七个字的标题...");
    EXPECT_EQ(rows[2]->widget<ui::Text>("title").string(), "六个字的标题");
    // Month and day are written without leading zeros.
    EXPECT_EQ(rows[0]->widget<ui::Text>("time").string(), "2024.3.7");
    EXPECT_EQ(rows[0]->widget<ui::Image>("frame").frame()->name, "ui/mailBox/selectInformation.png");
    EXPECT_EQ(screen.widget<ui::Text>("time").string(), "有效期：");
    EXPECT_EQ(screen.widget<ui::Text>("btnName").string(), "已领取") << "a mail without a reward";

    tap("mail2");
    // 30 hours are one whole day and 6 hours.
    EXPECT_EQ(screen.widget<ui::Text>("time").string(), "有效期：1天6时");
    std::vector<float> xs;
    for (const Ref<RewardNode>& cell : screen.rewardCells()) {
        xs.push_back(cell->position().x);
    }
    // The copper and the two items fill three places 126 apart. The zero jade neither shows a cell
    // nor leaves a gap.
    EXPECT_THAT(xs, ElementsAre(55.5f, 181.5f, 307.5f)) << "no cell for the jade";
    EXPECT_EQ(rows[1]->widget<ui::Image>("frame").frame()->name, "ui/mailBox/selectInformation.png");
    // The list holds what was sent since it was last read, so the reading of the first mail no
    // longer appears.
    EXPECT_EQ(sent(), (Frames{"0155 2"}));

    // A receipt confirmed for the shown mail greys its cells and its button.
    tap("receiveBtn");
    EXPECT_EQ(sent(), (Frames{"0156 2"}));
    // The button sends the mail's id, and the mail counts as received once this reply confirms it.
    receive("0156 Ok");
    EXPECT_EQ(screen.widget<ui::Text>("btnName").string(), "已领取");
    EXPECT_NE(screen.rewardCells()[0]->widget<Node>("frame").childByTag(1)->color(), kWhite);
    EXPECT_EQ(rows[1]->widget<ui::Image>("frame").frame()->name, "ui/mailBox/haveRead.png");

    // An empty list takes away the mail's body and the delete button, as no mail is left for them
    // to act on.
    receive("0154 []");
    EXPECT_FALSE(screen.widget<Node>("mailNode").isVisible());
    EXPECT_FALSE(screen.widget<Node>("delet").isVisible());
}

TEST_F(MailViews, ValidityIsWholeDaysAndHours) {
    // Parts that are zero are left out: seven days show no hours, five hours show no days, and no
    // time at all leaves the bare label.
    for (const auto& [hours, line] : std::vector<std::pair<int, std::string>>{
             {7 * 24, "有效期：7天"}, {30, "有效期：1天6时"}, {5, "有效期：5时"}, {0, "有效期："}}) {
        receive(fmt::format("0154 [{}]", mail(1, "信", hours, "null")));
        auto& screen = *views().showView<NewMailView>(UINAME::NewMail);
        screen.initData();
        EXPECT_EQ(screen.widget<ui::Text>("time").string(), line) << hours;
    }
}

TEST_F(MailViews, NewArrivalsTakeRowsOfFourBesideTheirNotice) {
    MailBoxSystem& mailbox = *MailBoxSystem::instance;
    // The times are the first moments of January and December 2024 in UTC. Five items need two
    // rows of four and one item needs one, which makes three rows in all.
    mailbox.newArrivals = {
        {.npcId = 1, .time = 1704067200000, .itemIdList = {8006, 8002, 8003, 8004, 8005}, .left = true},
        {.npcId = 2, .time = 1733011200000, .itemIdList = {8006}, .left = false}};
    auto& page = *views().showView<NewArrivalView>(UINAME::NewArrival);
    page.initData();
    ui::ScrollView& scroll = page.widget<ui::ScrollView>("scroll");
    const float width = scroll.innerSize().width;
    const float height = scroll.innerSize().height;
    std::vector<Vec2> cells;
    for (RewardNode* cell : cellsIn<RewardNode>(scroll.inner())) {
        cells.push_back(cell->position());
    }
    // Rows go down by 209 from here. Beside a left notice the cells run leftwards from the right
    // edge, 140 apart, and the fifth starts again at the right one row lower. Beside a right
    // notice they begin at 110.
    const float first = height - 35 - 20;
    EXPECT_THAT(cells,
                ElementsAre(Vec2{width - 110, first}, Vec2{width - 250, first}, Vec2{width - 390, first},
                            Vec2{width - 530, first}, Vec2{width - 110, first - 209}, Vec2{110, first - 2 * 209}));
    const std::vector<NewProductNode*> rows = cellsIn<NewProductNode>(scroll.inner());
    ASSERT_EQ(rows.size(), 3u);
    // The filler comes first among the children, so the two arrivals are found at 1 and 2.
    EXPECT_FALSE(rows[0]->widget<Node>("time").isVisible()) << "a filler";
    EXPECT_EQ(rows[1]->widget<ui::Text>("timeT").string(), "一月上新");
    EXPECT_TRUE(rows[1]->widget<Node>("left").isVisible());
    EXPECT_EQ(rows[2]->widget<ui::Text>("timeT").string(), "十二月上新");
    EXPECT_TRUE(rows[2]->widget<Node>("right").isVisible());
    // The month tag stands at the row's left end on either half: nothing of either half runs under it.
    for (NewProductNode* row : {rows[1], rows[2]}) {
        const Rect tag = row->widget<Node>("time").worldBox();
        for (const char* half : {"left", "right"}) {
            for (const Ref<Node>& part : row->widget<Node>(half).children()) {
                EXPECT_FALSE(part->worldBox().intersects(tag)) << half << ": " << part->worldBox() << " and " << tag;
            }
        }
    }

    // Three rows take 3 * 209 = 627, less than the window's 640, so the window's height is the
    // lower limit.
    EXPECT_EQ(NewArrivalView::initScrollHeight(209, 0, mailbox.newArrivals, 640), 640) << "three rows fit";
    mailbox.newArrivals.push_back({.itemIdList = {1, 2, 3, 4, 5, 6, 7, 8}});
    EXPECT_EQ(NewArrivalView::rowCount(mailbox.newArrivals.back()), 2);
    // The arrivals now take 2 + 1 + 2 = 5 rows, and the height is that of six, 1254.
    EXPECT_EQ(NewArrivalView::initScrollHeight(209, 0, mailbox.newArrivals, 640), 6 * 209);
}

TEST_F(MailViews, CommissionCardsAreCentredAndALetterIsAcceptedOnce) {
    test::loadMissions(R"([{"missionId":31,"category":2,"npcId":1,"title":"甲","rewardMoney":0},
        {"missionId":32,"category":2,"npcId":2,"title":"乙"},
        {"missionId":33,"category":2,"npcId":5,"title":"丙","description":"帮个忙",
         "objectives":[{"completeType":9,"data":10005,"amount":3}],
         "reward":{"rewardMoney":60,"rewardDiamond":2,"rewardItems":[{"itemId":8006,"amount":3},
             {"itemId":8003,"amount":1},{"itemId":8001,"amount":1}]}}])");
    // The frame carries bare ids, so the mission table must be loaded before it.
    receive(R"(0293 [{"id":31},{"id":32},{"id":33}])");
    auto& list = *views().showView<DailyMissionView>(UINAME::DailyMission);
    list.initData();
    ui::ScrollView& scroll = list.widget<ui::ScrollView>("scroll");
    // The three cards span 799. Their centres are 273 apart, and the outer ones lie 126.5 from
    // either end of the span, so the space left over is split evenly.
    const float start = (scroll.size().width - 799) / 2;
    std::vector<float> xs;
    for (DailyNpcNode* card : cellsIn<DailyNpcNode>(scroll.inner())) {
        xs.push_back(card->position().x);
    }
    EXPECT_THAT(xs, ElementsAre(start + 126.5f, start + 399.5f, start + 672.5f));

    tap("commission33");
    ASSERT_TRUE(isOpen(UINAME::SingleDailyMission));
    auto& letter = view<SingleDailyMissionView>(UINAME::SingleDailyMission);
    xs.clear();
    for (RewardNode* cell : cellsIn<RewardNode>(letter.widget<ui::ScrollView>("rewardscroll").inner())) {
        xs.push_back(cell->position().x);
    }
    // Copper, jade and three items give five cells 126 apart. The last centre plus the first
    // margin, 559.5 + 55.5, is the scroll width of 615.
    EXPECT_THAT(xs, ElementsAre(55.5f, 181.5f, 307.5f, 433.5f, 559.5f));
    EXPECT_EQ(letter.widget<ui::ScrollView>("rewardscroll").innerSize().width, 615);
    EXPECT_THAT(letter.widget<ui::Text>("content").string(), testing::HasSubstr("\n          帮个忙"));

    // While a tooltip is up, a tap on another source closes it and opens none, so the second one
    // needs a further tap.
    tap("currency1");
    EXPECT_TRUE(letter.tooltipShown());
    tap("asked10005");
    EXPECT_FALSE(letter.tooltipShown()) << "a second source only hides the first";

    tap("btn");
    EXPECT_THAT(takeToasts(), ElementsAre("已接受[丙]"));
    EXPECT_EQ(sent(), (Frames{"0053 33"}));
    // Agreeing also closes the list behind the letter, and the commission is ongoing from then on.
    EXPECT_FALSE(isOpen(UINAME::DailyMission));
    EXPECT_NE(MissionSystem::instance->getOngoingMissionById(33), nullptr);

    auto& again = *views().showView<SingleDailyMissionView>(UINAME::SingleDailyMission);
    again.mission = MissionSystem::instance->getMissionById(33);
    again.initData();
    EXPECT_EQ(again.widget<ui::Text>("btnT").string(), "已同意");
    // Called directly, past the button, to show that the method itself refuses a commission that
    // is already ongoing.
    again.agree();
    EXPECT_EQ(sent(), Frames{}) << "an accepted commission is not accepted again";
}

// A gift's amount holds the item it asks for in its upper half: the letter shows the count, as the journal does.
TEST_F(MailViews, ALetterAsksForAGiftsCountWithoutItsItem) {
    // 34359738370 is 8 * 2^32 + 2: item 8 in the upper half and a count of 2 in the lower, so the
    // letter must show ×2. The plain amount of 3 is below 2^32 and shows unchanged.
    test::loadMissions(R"([{"missionId":34,"category":2,"npcId":5,"title":"丁",
         "objectives":[{"completeType":9,"data":10005,"amount":3},
                       {"completeType":10,"data":0,"amount":34359738370}]}])");
    receive(R"(0293 [{"id":34}])");
    auto& letter = *views().showView<SingleDailyMissionView>(UINAME::SingleDailyMission);
    // The mission is set by hand because the letter is not opened from a card here; it must be in
    // place before initData reads it.
    letter.mission = MissionSystem::instance->getMissionById(34);
    letter.initData();
    std::vector<std::string> amounts;
    for (const ui::Text* amount : cellsIn<ui::Text>(letter.widget("requireBg"))) {
        amounts.push_back(amount->string());
    }
    EXPECT_THAT(amounts, ElementsAre("×3", "×2"));
}

}  // namespace
}  // namespace kyv
