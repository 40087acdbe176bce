/*
 * Takes the party planner through its pages, from the dishes and the level to the day and slot and
 * on to the guests, and checks the invitation that goes out at the end. The clock and the time
 * zone are set by hand, because the slots on offer depend on the hour. The fixture puts members
 * and parties into the shared SocializeSystem and dishes into the bag, and its helpers tap forward
 * in page order, since nextBtn lets a page go only when its own check passes. The last tests
 * repeat the walk at two window sizes for snapshots.
 */
#include <cstdlib>
#include <ctime>

#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/social/PartyFrameView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

// Midnight UTC on that day is 1,767,225,600, and eight hours less gives this value. The other
// times in the tests are offsets from it.
constexpr std::int64_t kNewYear = 1'767'196'800;  // Local midnight before 1 January 2026, eight hours east.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
constexpr int kPotatoes = 14001;
constexpr int kSoup = 14002;
constexpr int kEggs = 14005;

// In a POSIX TZ string the sign is reversed, so CST-8 lies eight hours ahead of UTC, and tzset
// makes the C library read it. The clock is driven in microseconds, hence the factor of a million.
void setLocalTime(std::int64_t seconds) {
    setenv("TZ", "CST-8", 1);
    tzset();
    Clock::drive(seconds * 1'000'000);
}

TeamMemberData member(std::int64_t userId, std::string name, int avatar) {
    return {.userId = userId, .username = std::move(name), .avatar = avatar};
}

// Days count from today as 1, so tomorrow is 2, yesterday 0 and three days ago -2. The slot
// follows the hour alone: 12 and 15 o'clock fall in slot 1, 19 in slot 2, 23:59 still in slot 3.
// The value returned is the midnight that began today, whatever start is asked about.
TEST(PartyTime, ADayAndASlotOfAStart) {
    setLocalTime(kNewYear + 20 * kHour);
    const struct {
        std::int64_t start;
        int day;
        int slot;
    } cases[] = {
        {kNewYear + 12 * kHour, 1, 1},
        {kNewYear + 15 * kHour, 1, 1},
        {kNewYear + 19 * kHour, 1, 2},
        {kNewYear + kDay + 19 * kHour, 2, 2},
        {kNewYear + 2 * kDay + 23 * kHour, 3, 3},
        {kNewYear + 2 * kDay + 23 * kHour + 59 * 60, 3, 3},
        {kNewYear - kDay + 12 * kHour, 0, 1},
        {kNewYear - 3 * kDay, -2, 1},
    };
    for (const auto& [start, day, slot] : cases) {
        // 99 matches no expected day or slot, so an output left unwritten fails the comparison.
        int foundDay = 99;
        int foundSlot = 99;
        EXPECT_EQ(PartyFrameView::timeToIndex(start, foundDay, foundSlot), kNewYear) << start;
        EXPECT_EQ(std::pair(foundDay, foundSlot), std::pair(day, slot)) << start - kNewYear;
    }
}

class PartyPlanning : public Holdings {
protected:
    PartyPlanning() {
        // At ten in the morning today's slots are still open, which the tests that pick a slot
        // without changing the day rely on.
        setLocalTime(kNewYear + 10 * kHour);
        // The host comes first, so a position in the guest picker equals the index in this list:
        // position 1 is user 12 and position 3 is user 14.
        team().members = {member(kUserId, "我", 1), member(12, "阿青", 2), member(13, "小满", 3), member(14, "石头", 4),
                          member(15, "阿福", 5)};
        // Enough for one party of the second level, which uses two potatoes, two eggs and one
        // soup, but not for the third level.
        fill({{kPotatoes, 5}, {kEggs, 2}, {kSoup, 1}}, 20);
    }
    // The system is a shared instance that outlives the test; a party left in it would take a slot
    // in the next one.
    ~PartyPlanning() override { team().members.clear(), team().parties.clear(); }

    static SocializeSystem& team() { return *SocializeSystem::instance; }
    PartyFrameView& open() {
        auto* plan = views().showView<PartyFrameView>(UINAME::PartyFrame);
        waitForTouches();
        return *plan;
    }
    // Asks the view again at each call, because nextBtn moves on to another page and a kept
    // reference would go stale.
    BaseView& page() { return *view<PartyFrameView>(UINAME::PartyFrame).page(); }
    bool enabled(std::string_view name) { return page().widget(name).isEnabled(); }
    // The mark tells a slot taken by a party from one that is merely past; both are disabled.
    bool marked(std::string_view slot) { return page().widget(slot).findDescendant("mark")->isVisible(); }

    void toTimes() {
        open();
        tap("nextBtn");
    }
    // The time page opens on day 1, so the list of days is opened only for another day. The slot
    // is tapped after the day, because changing the day clears it.
    void toGuests(int day, int slot) {
        toTimes();
        if (day != 1) {
            tap("xialaBtn");
            tap(fmt::format("txt{}", day));
        }
        tap(fmt::format("btn{}", slot));
        tap("nextBtn");
    }
    // Opens the picker from the first seat, ticks the given positions in the member list and
    // confirms with the picker's own button.
    void choose(std::initializer_list<int> positions) {
        tap("Button_1");
        for (const int position : positions) {
            tap(fmt::format("playerViewBg/CheckBox_{}", position));
        }
        tap("playerViewBg/btn");
    }
};

TEST_F(PartyPlanning, TheDishPageShowsTheChosenLevelAndWantsItsDishes) {
    PartyFrameView& plan = open();
    ASSERT_EQ(plan.levels().size(), 3u);
    // The index counts from zero, so the second level is chosen at first and its button is
    // disabled.
    EXPECT_EQ(plan.levelIndex(), 1);
    EXPECT_FALSE(enabled("Button_2")) << "the chosen level";
    EXPECT_EQ(textOf("name_1"), "烤土豆 * 2");
    EXPECT_EQ(textOf("name_3"), "蔬菜汤 * 1");
    EXPECT_EQ(findShowing("name_4"), nullptr);
    EXPECT_EQ(textOf("ren_cnt"), "2~4人");
    EXPECT_EQ(textOf("time_cnt"), "2小时");
    EXPECT_EQ(textOf("xin_cnt"), "+ 300");
    EXPECT_EQ(textOf("money_cnt"), "X 500");
    snapshot("dishes");

    tap("Button_1");
    EXPECT_EQ(textOf("ren_cnt"), "2人");
    EXPECT_TRUE(enabled("Button_2"));
    tap("Button_3");
    // Empties the toasts, so that the next check sees just the one raised by nextBtn.
    takeToasts();
    tap("nextBtn");
    EXPECT_THAT(takeToasts(), ElementsAre("食材准备不足。"));
    EXPECT_NE(findShowing("Button_3"), nullptr) << "the page stays";

    tap("Button_2");
    tap("nextBtn");
    EXPECT_NE(findShowing("xialaBtn"), nullptr);
    EXPECT_EQ(findShowing("Button_3"), nullptr);
}

TEST_F(PartyPlanning, PastAndTakenSlotsCannotBeChosen) {
    setLocalTime(kNewYear + 20 * kHour);
    // Tomorrow at 19 o'clock is slot 2 of day 2; today's slot 2 is closed for another reason,
    // being past at 20 o'clock, and so bears no mark.
    team().parties = {{.partyId = 3, .grade = 1, .start = kNewYear + kDay + 19 * kHour}};
    toTimes();
    EXPECT_THAT(std::vector({enabled("btn1"), enabled("btn2"), enabled("btn3")}), ElementsAre(false, false, true));
    EXPECT_FALSE(marked("btn2"));
    EXPECT_EQ(textOf("txt"), "今天（一月一日）");
    snapshot("today");

    tap("xialaBtn");
    EXPECT_EQ(page().widget("xialaBtn").tag(), 1);
    EXPECT_EQ(textOf("txt2"), "明天（一月二日）");
    EXPECT_EQ(textOf("txt3"), "后天（一月三日）");
    snapshot("days");
    tap("txt2");
    EXPECT_EQ(findShowing("listPanel"), nullptr);
    EXPECT_EQ(textOf("txt"), "明天（一月二日）");
    EXPECT_THAT(std::vector({enabled("btn1"), enabled("btn2"), enabled("btn3")}), ElementsAre(true, false, true));
    EXPECT_TRUE(marked("btn2"));

    tap("btn3");
    EXPECT_EQ(view<PartyFrameView>(UINAME::PartyFrame).slot(), 3);
    EXPECT_FLOAT_EQ(page().widget("img").x(), page().widget("btn3").x() - 7);
    EXPECT_NE(findShowing("img"), nullptr);
    snapshot("chosen");
    tap("xialaBtn");
    tap("txt3");
    EXPECT_EQ(view<PartyFrameView>(UINAME::PartyFrame).slot(), -1) << "another day clears the slot";
    takeToasts();
    tap("nextBtn");
    EXPECT_THAT(takeToasts(), ElementsAre("请先选一个时间段。"));

    // The clock moves while the view is open. Choosing a day weighs the slots against the new
    // time, and at 23 o'clock sharp the third is closed as well.
    setLocalTime(kNewYear + 23 * kHour);
    tap("xialaBtn");
    tap("txt1");
    EXPECT_THAT(std::vector({enabled("btn1"), enabled("btn2"), enabled("btn3")}), ElementsAre(false, false, false));
}

TEST_F(PartyPlanning, InvitingSpendsTheDishesAndSendsThePlan) {
    toGuests(2, 2);
    // The level's two to four people include the host, so there are three seats for guests.
    EXPECT_NE(findShowing("Button_3"), nullptr) << "the level lets three come besides the host";
    takeToasts();
    tap("inviteBtn");
    EXPECT_THAT(takeToasts(), ElementsAre("还没选择小伙伴。"));
    EXPECT_TRUE(sent().empty());

    choose({1, 3});
    EXPECT_EQ(textOf("head_1/name"), "阿青");
    EXPECT_EQ(textOf("head_2/name"), "石头");
    EXPECT_EQ(findShowing("head_3"), nullptr);
    snapshot("guests");
    tap("inviteBtn");
    // The start goes out in milliseconds, followed by the user ids at positions 1 and 3. Contains
    // lets other messages stand beside it.
    EXPECT_THAT(sent(), testing::Contains(fmt::format("0283 2,{},12,14", (kNewYear + kDay + 19 * kHour) * 1000)));
    // Two of the five potatoes are spent, and the eggs and the soup are used up, so their slots
    // are empty.
    EXPECT_EQ(slots(), "0:14001x3");
    EXPECT_FALSE(isOpen(UINAME::PartyFrame));
}

TEST_F(PartyPlanning, ASmallPartyTakesOneGuest) {
    open();
    tap("Button_1");
    tap("nextBtn");
    tap("btn2");
    tap("nextBtn");
    EXPECT_NE(findShowing("Button_1"), nullptr);
    EXPECT_EQ(findShowing("Button_2"), nullptr);
    tap("Button_1");
    // Three taps on one box choose, drop and choose again, which shows that dropping a guest frees
    // the only seat.
    tap("playerViewBg/CheckBox_1");
    tap("playerViewBg/CheckBox_1");
    tap("playerViewBg/CheckBox_1");
    tap("playerViewBg/btn");
    EXPECT_EQ(textOf("head_1/name"), "阿青");
}

TEST_F(PartyPlanning, SendingChecksTheDishesAgain) {
    toGuests(1, 3);
    choose({1, 2});
    // The dish page has already passed with two eggs. With one gone the level falls short by an
    // egg, and sending must notice that before it spends the potatoes and the soup.
    bag().consumeItem(kEggs, 1, false);
    takeToasts();
    tap("inviteBtn");
    EXPECT_THAT(takeToasts(), ElementsAre("食材准备不足。"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(slots(), "0:14001x5 1:14005x1 2:14002x1") << "nothing is spent";
    EXPECT_TRUE(isOpen(UINAME::PartyFrame));
}

// A level keeps its index even when its entry is faulty: an unknown dish stays in the list with
// its count and is logged, an hour that is no number reads as 0, and text that does not parse
// gives no levels. Each expected log line is announced before the call that writes it.
TEST_F(PartyPlanning, TheLevelsKeepTheirPlaceWhateverTheyHold) {
    expectLog("names dish [99999,1], which is no item");
    const std::vector<PartyFrameView::partyData> levels =
        PartyFrameView::parseLevels(R"([{"money":5,"content":[[99999,1],[14001,2]]},{"hour":"x"}])");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].money, 5);
    EXPECT_THAT(levels[0].itemIds, ElementsAre(99999, kPotatoes));
    EXPECT_THAT(levels[0].counts, ElementsAre(1, 2));
    EXPECT_EQ(levels[1].hour, 0);
    EXPECT_TRUE(levels[1].itemIds.empty());
    expectLog("is no list of party levels");
    EXPECT_TRUE(PartyFrameView::parseLevels("{").empty());
}

// Runs the planner's fixture once for each window size.
class PartyInAWindow : public PartyPlanning, public testing::WithParamInterface<Size> {};

TEST_P(PartyInAWindow, ShowsEachPage) {
    // The sizes are set before the view opens, so that it is laid out for them from the start.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    open();
    snapshot("dishes");
    tap("nextBtn");
    tap("btn2");
    snapshot("time");
    tap("nextBtn");
    tap("Button_1");
    tap("playerViewBg/CheckBox_2");
    snapshot("picker");
    tap("playerViewBg/btn");
    snapshot("guests");
}

INSTANTIATE_TEST_SUITE_P(Aspects, PartyInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // size is joined with an x.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
