/*
 * Drives the team's recycle screen and message screen the way a player would, by events and taps,
 * and checks the texts, cells and frames they show and the messages they send. Test data goes
 * straight into the shared SocializeSystem instance; open then shows a view and posts the event
 * that updates it, so data has to be in place before the event. TeamMessages adds a team of four
 * and ballots on top of TeamScreens. The parameterized suite at the end takes snapshots of both
 * screens in two window sizes.
 */
#include <cstdlib>
#include <ctime>

#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/social/TeamInformationView.h"
#include "views/social/TeamRecycleView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class TeamScreens : public Holdings {
protected:
    // Empties what the tests put into the shared instance, so that no entry, ballot or member
    // carries over. This body runs before the destructor of Holdings, so the instance has to be
    // alive until then.
    ~TeamScreens() override {
        team().recycleEntries.clear();
        team().teamLog.clear();
        team().invitations.clear();
        team().votes.clear();
        team().memberIds.clear();
    }

    static SocializeSystem& team() { return *SocializeSystem::instance; }
    // Replaces the list instead of adding to it, and a count of 0 leaves it empty. Ids start at
    // 41, while amount and time follow the counter: entries(2) gives entry 41 with one item and
    // entry 42 with two.
    static void entries(int count, int itemId = kWood, int quality = 1) {
        team().recycleEntries.clear();
        for (int id = 1; id <= count; ++id) {
            std::shared_ptr<Item> item = stack(itemId, id);
            item->quality = quality;
            team().recycleEntries.push_back({.id = 40 + id, .item = item, .sourceId = 7, .recycleTime = id});
        }
    }
    template <class View>
    View& open(UINAME id, EventName event) {
        auto& shown = *views().showView<View>(id);
        waitForTouches();
        // Posted only once the view is up, so that there is a view to hear it; deliverEvents then
        // runs it before the caller looks at a widget.
        postEvent(event);
        deliverEvents();
        return shown;
    }
    // Other children of the grid are skipped, so an index into the result counts cells only, in
    // child order. The pointers are borrowed and hold only until the grid drops its cells.
    static std::vector<Node*> cellsOf(ui::ScrollView& grid) {
        std::vector<Node*> cells;
        for (const Ref<Node>& child : grid.inner().children()) {
            if (dynamic_cast<TeamRecycleItem*>(child.get())) {
                cells.push_back(child.get());
            }
        }
        return cells;
    }
};

TEST_F(TeamScreens, TheRecycleScreenShowsBothGridsAndSendsWhatIsTapped) {
    std::vector<ItemAmount> stacks(37, {kWood, 1});
    fill(stacks, 99);
    entries(2, kCarrot, 3);
    auto& screen = open<TeamRecycleView>(UINAME::TeamRecycle, GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
    EXPECT_EQ(textOf("bagamount"), "37/99");
    EXPECT_EQ(textOf("recycleAmount"), "2");
    auto& bagGrid = screen.widget<ui::ScrollView>("bag_scroll");
    const std::vector<Node*> bagCells = cellsOf(bagGrid);
    ASSERT_EQ(bagCells.size(), 37u);
    // 37 cells in rows of five need eight rows of 165 with seven gaps of 5, which makes 1355.
    EXPECT_FLOAT_EQ(bagGrid.innerSize().height, 8 * 165 + 7 * 5);
    // Cell 21 is 4 * 5 + 1, so it sits in the second column of the fifth row: x is 68 plus one
    // step of 153, y is four steps of 165 + 5 below the top.
    EXPECT_EQ(bagCells[21]->position(), Vec2(68 + 153, 8 * 165 + 7 * 5 - 4 * 170));
    auto* entry = static_cast<TeamRecycleItem*>(cellsOf(screen.widget<ui::ScrollView>("recycle_scroll"))[1]);
    EXPECT_EQ(entry->widget<ui::Image>("frame").frame()->name, "ui/socializeSystem/excellent.png");
    EXPECT_EQ(entry->widget<ui::Text>("amount").string(), "2");
    snapshot("open");

    // Reading the sent messages also empties them, so this drops what opening the screen sent and
    // leaves the next check with the tap alone.
    sent();
    // Cell names count from 0, so cell1 is the second entry. The message carries that entry's id,
    // 42, and not its place in the list.
    tap(*screen.widget<ui::ScrollView>("recycle_scroll").inner().childByName("cell1"));
    EXPECT_THAT(sent(), ElementsAre("0307 42"));
    EXPECT_EQ(team().recycleEntries.size(), 2u) << "nothing changes before the answer";
    tap("recycle_btn");
    EXPECT_THAT(sent(), ElementsAre("0282 "));

    entries(0);
    postEvent(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
    deliverEvents();
    EXPECT_EQ(textOf("recycleAmount"), "0");
    tap("recycle_btn");
    EXPECT_THAT(sent(), ElementsAre("0282 ")) << "an empty list still asks";
}

TEST_F(TeamScreens, SortingWaitsUntilTheLineIsIn) {
    const Ref<Player> player = make<Player>();
    Player::instance = player;
    fill({{kWood, 3}});
    // Gives the player a held item, without which the held slot could not show the difference
    // between a refused sort and one that went through.
    bag().equip(0);
    open<TeamRecycleView>(UINAME::TeamRecycle, GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
    sent();
    player->state = Player::PlayerState::FISHING_PROGRESS;
    takeToasts();
    tap("sort_btn");
    EXPECT_THAT(takeToasts(), ElementsAre("钓鱼中不能整理包袱！"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(bag().heldSlot(), 0) << "the held item stays";

    player->state = Player::PlayerState::IDLE;
    tap("sort_btn");
    EXPECT_THAT(sent(), ElementsAre("0235 "));
    EXPECT_EQ(bag().heldSlot(), -1);
    // The destructor of TeamScreens leaves this pointer alone, so the test resets it. The checks
    // above are all EXPECT, which lets a failing run still get here.
    Player::instance = nullptr;
}

class TeamMessages : public TeamScreens {
protected:
    // The size of this list is the 4 in the vote totals, and its order is the order of the marks.
    TeamMessages() { team().memberIds = {kUserId, 12, 13, 14}; }

    // Hides the template of the same name, which therefore has to be called as TeamScreens::open
    // from here down.
    TeamInformationView& open() {
        return TeamScreens::open<TeamInformationView>(UINAME::TeamInformation,
                                                      GameCustomEvent::UPDATE_TEAM_INFORMATION_VIEW);
    }
    static VoteData ballot(std::string type, std::int64_t time, std::map<std::int64_t, VoteResult> results) {
        return {.target = 15,
                .targetName = "阿福",
                .initiatorName = "阿青",
                .type = std::move(type),
                .time = time,
                .voteMap = std::move(results)};
    }
    // Looks the cells up anew on each call and skips plain text lines, so index 0 is the first
    // ballot or invitation even below log lines. A missing index throws from at().
    TeamInformationItem& item(int index) {
        std::vector<TeamInformationItem*> items;
        for (const Ref<Node>& child :
             view<TeamInformationView>(UINAME::TeamInformation).widget<ui::ScrollView>("scroll").inner().children()) {
            if (auto* found = dynamic_cast<TeamInformationItem*>(child.get())) {
                items.push_back(found);
            }
        }
        return *items.at(index);
    }
    static std::vector<std::string> marks(TeamInformationItem& cell) {
        std::vector<std::string> found;
        for (const Ref<Node>& child : cell.widget<Node>("detail").children()) {
            if (const auto* mark = dynamic_cast<Sprite*>(child.get())) {
                // Cuts the 19 characters of "ui/socializeSystem/" and adds the x position, giving
                // for example "noSelect.png@180".
                found.push_back(fmt::format("{}@{}", mark->frame()->name.substr(19), mark->x()));
            }
        }
        return found;
    }
};

TEST_F(TeamMessages, NothingReceivedSaysSo) {
    open();
    const auto& children =
        view<TeamInformationView>(UINAME::TeamInformation).widget<ui::ScrollView>("scroll").inner().children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(dynamic_cast<ui::Text&>(*children[0]).string(), "没有收到消息");
}

TEST_F(TeamMessages, TheLogReadsOldestFirst) {
    // Added out of order on purpose: 2000 comes before 1000 here, but the screen sorts by time.
    // The player's own id reads as "you" in place of the name.
    team().addLogList({.time = 2000, .type = TeamLogType::Join, .target = kUserId, .targetName = "我"});
    team().addLogList({.time = 1000, .type = TeamLogType::Join, .target = 12, .targetName = "阿青"});
    team().addLogList({.time = 3000, .type = TeamLogType::Transfer, .target = 12, .targetName = "阿青"});
    team().addLogList({.time = 4000, .type = TeamLogType::Leave, .target = 13, .targetName = "小满"});
    open();
    std::vector<std::string> lines;
    for (const Ref<Node>& child :
         view<TeamInformationView>(UINAME::TeamInformation).widget<ui::ScrollView>("scroll").inner().children()) {
        // Leaves out the time lines: stamps of one to four seconds after the epoch fall in 1970,
        // or in 1969 west of Greenwich, and both begin with 19.
        if (const auto* text = dynamic_cast<ui::Text*>(child.get()); text && !text->string().starts_with("19")) {
            lines.push_back(text->string());
        }
    }
    EXPECT_THAT(lines, ElementsAre("阿青已加入团队", "您已加入团队", "阿青已成为队长", "小满离开团队"));
}

TEST_F(TeamMessages, AnAnsweredBallotCountsItsVotersAndShowsTheirMarks) {
    // The player and 12 agree, 13 refuses and 14 has not voted, hence 2/4 and four marks set 20
    // apart. The result text is the player's own vote.
    team().addVoteMap(1, ballot("JOIN", 5000, {{kUserId, {true, true}}, {12, {true, true}}, {13, {false, false}}}));
    team().addVoteMap(2, ballot("KICK", 6000, {{12, {true, true}}}));
    // The times 5000, 6000 and 7000 set the order of the cells: join ballot, kick ballot,
    // invitation.
    team().addInvita({.inviterId = 20, .teamId = 9, .inviterName = "老周", .teamName = "河边人家", .time = 7000});
    open();
    TeamInformationItem& join = item(0);
    EXPECT_EQ(join.widget<ui::Text>("result").string(), "已同意");
    EXPECT_EQ(join.widget<ui::Text>("voteamount").string(), "2/4");
    EXPECT_THAT(marks(join),
                ElementsAre("smallAgree.png@120", "smallAgree.png@140", "smallReject.png@160", "noSelect.png@180"));
    EXPECT_FALSE(join.widget<Node>("detail").isVisible());
    EXPECT_FALSE(join.widget<Node>("judge").isVisible());
    snapshot("messages");

    tap(join.widget("result"));
    EXPECT_TRUE(join.detailsOpen());
    EXPECT_TRUE(join.widget<Node>("detail").isVisible());
    tap(join.widget("result"));
    EXPECT_FALSE(join.widget<Node>("detail").isVisible());

    TeamInformationItem& kick = item(1);
    EXPECT_TRUE(kick.widget<Node>("judge").isVisible()) << "the player has not voted on it";
    sent();
    tap(item(2).widget("agree"));
    EXPECT_FALSE(isOpen(UINAME::TeamInformation));
    EXPECT_THAT(sent(), testing::Contains("0264 9,1"));
}

TEST_F(TeamMessages, AKickBallotLeavesOutTheOneItWouldRemove) {
    // A kick takes one off the total of four, although target 15 is not in memberIds. The player's
    // refusal is an answer but adds nothing to the agreeing votes, hence 0/3.
    team().addVoteMap(2, ballot("KICK", 6000, {{kUserId, {false, false}}}));
    open();
    EXPECT_EQ(item(0).widget<ui::Text>("voteamount").string(), "0/3");
    EXPECT_EQ(item(0).widget<ui::Text>("result").string(), "已拒绝");
    EXPECT_EQ(marks(item(0)).size(), 3u);
}

TEST_F(TeamMessages, OtherLogLinesHaveWordsOfTheirOwn) {
    const std::pair<TeamLogType, const char*> cases[] = {
        {TeamLogType::Invitation, "阿青收到了入队邀请"},  {TeamLogType::Vote, "团队为阿青发起了投票"},
        {TeamLogType::JoinFail, "阿青没能加入团队"},      {TeamLogType::KickFail, "阿青留在了团队"},
        {TeamLogType::SetTeamName, "阿青改了团队的名字"}, {TeamLogType::Party, "阿青筹备了一场宴会"},
        {TeamLogType::Unknown, "团队有了新动静"}};
    for (const auto& [type, text] : cases) {
        // Needs no open view. The second argument is the reader's id; it differs from target 12,
        // so the lines use the name.
        EXPECT_EQ(TeamInformationView::logText({.type = type, .target = 12, .targetName = "阿青"}, kUserId), text);
    }
}

class TeamScreensInAWindow : public TeamMessages, public testing::WithParamInterface<Size> {};

TEST_P(TeamScreensInAWindow, ShowTheirLists) {
    // Set before any view is shown, so that both screens are laid out for the window under test.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    fill({{kWood, 5}, {kStone, 2}, {kCarrot, 9}}, 99);
    entries(7, kCarrot, 2);
    TeamScreens::open<TeamRecycleView>(UINAME::TeamRecycle, GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
    snapshot("recycle");
    views().hideView(UINAME::TeamRecycle, true);

    constexpr std::int64_t kEvening = 1'767'261'600'000;  // 1 January 2026, six in the evening in Beijing.
    // Makes the printed times the same on every machine. In this notation the sign is reversed, so
    // CST-8 lies eight hours ahead of UTC; tzset makes the C library read the new value.
    setenv("TZ", "CST-8", 1);
    tzset();
    team().addLogList({.time = kEvening, .type = TeamLogType::Join, .target = 12, .targetName = "阿青"});
    team().addVoteMap(1, ballot("JOIN", kEvening + 60'000, {{kUserId, {true, true}}, {12, {true, true}}}));
    team().addInvita(
        {.inviterId = 20, .teamId = 9, .inviterName = "老周", .teamName = "河边人家", .time = kEvening + 90'000});
    open();
    tap(item(0).widget("result"));
    snapshot("messages");
}

INSTANTIATE_TEST_SUITE_P(Aspects, TeamScreensInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores, so a size
                             // becomes 1920x1080.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
