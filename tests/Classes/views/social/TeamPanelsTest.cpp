/*
 * Checks the team screens: the panel of six slots, a member's card, the player's own card, the
 * choice of a new leader, the friend invitation and the notice that asks yes or no. The tests
 * write straight into the shared SocializeSystem, post the event that tells the views of the
 * change and step a frame, since a posted event reaches the views only when a frame delivers it.
 * They then tap and compare what sent() gives, which also empties it. A last pass opens the
 * screens in turn at two window sizes and takes snapshots.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "views/social/TeamInviteView.h"
#include "views/social/TeamMemberView.h"
#include "views/social/TeamNoticeView.h"
#include "views/social/TeamPlayerView.h"
#include "views/social/TeamView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

// The player's own user id, kept apart from the ids the teammates are given, so that the views can
// tell the own slot from the others.
constexpr int kPanelSelf = 11;

// The values are given by position, so their order has to follow that of TeamMemberData's fields.
// A teammate with homeLocked set cannot be handed the lead.
TeamMemberData teammate(int userId, int intimacy = 0, bool homeLocked = false) {
    return {userId, intimacy, fmt::format("玩家{}", userId), 2, homeLocked, "", 5};
}

// The player leads the team from the start; a test that wants another leader assigns one before
// the views are refreshed.
class TeamPanels : public Holdings {
protected:
    TeamPanels() {
        game().userId = kPanelSelf;
        // The own card is expected to show this number.
        game().townLevel = 8;
        team.leader = kPanelSelf;
    }

    // Delivers posted events at the end of the frame, which is why one step() after postEvent is
    // enough for the views to follow.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    /// The member list as a 277 reply leaves it.
    void haveMembers(const std::vector<TeamMemberData>& members) {
        // The list has to be in place before the event is delivered, because the panel reads it
        // when it refreshes.
        team.members = members;
        postEvent(GameCustomEvent::UPDATE_TEAM_DATA);
        step();
    }
    // Waits until touches are accepted, so that a tap made right after opening is not lost.
    TeamView& openPanel() {
        TeamView& panel = *views().showView<TeamView>(UINAME::Team);
        waitForTouches();
        return panel;
    }
    /// Ends an entry into the field as the keyboard's detaching does.
    static void type(ui::TextField& field, std::string_view text) {
        // The views send a name or a signature when the entry has ended, so the change is reported
        // as Ended after the string is set.
        field.setString(text);
        field.onChange(ui::TextField::Change::Ended);
    }
    // Gathers the texts below a node depth first, a parent's own text before those of its
    // children, so the order is fixed and can be compared. The node itself is left out, empty
    // child entries are skipped, and hidden texts are included, as visibility is not looked at.
    static std::vector<std::string> textsOf(const Node& node) {
        std::vector<std::string> found;
        for (const Ref<Node>& child : node.children()) {
            if (!child) {
                continue;
            }
            if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
                found.push_back(text->string());
            } else if (const auto* rich = dynamic_cast<const ui::RichText*>(child.get())) {
                found.push_back(rich->string());
            }
            const std::vector<std::string> below = textsOf(*child);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }
    // Reads the first objective only, and the mission must have been loaded, since the pointer is
    // used unchecked.
    static std::int64_t progressOf(int missionId) {
        return MissionSystem::instance->getMissionById(missionId)->objectives.front().progress;
    }

    // A member's initializer runs before the constructor's body, so the body can already write
    // through this reference. The object is shared, and a view sees at once what a test changes
    // here.
    SocializeSystem& team = *SocializeSystem::instance;
};

TEST_F(TeamPanels, ThePanelShowsSixSlotsAndTheLeader) {
    TeamView& panel = openPanel();
    haveMembers({});
    Node& slots = panel.widget<Node>("teamMember");
    // Without members, all six slots carry the text that invites a friend.
    const std::vector<std::string> empty = textsOf(slots);
    EXPECT_EQ(std::ranges::count(empty, "向好友发出邀请"), TeamView::kSlots);
    EXPECT_FALSE(panel.widget("partyBtn").worldBox().intersects(panel.widget("memberBg").worldBox()))
        << "the party button and its caption stand whole above the members' panel";

    // User 12 is second in the list, so the crown belongs to slot 1 and not to the player in slot
    // 0.
    team.leader = 12;
    haveMembers({teammate(kPanelSelf, 900), teammate(12, 600), teammate(13, 120), teammate(14), teammate(15),
                 teammate(16), teammate(17)});
    std::vector<TeamItem*> cells;
    std::vector<Vec2> crowns;
    // Slot items and crowns are siblings under one node, so their types tell them apart.
    for (const Ref<Node>& child : slots.children()) {
        if (auto* cell = dynamic_cast<TeamItem*>(child.get())) {
            cells.push_back(cell);
        } else if (const auto* image = dynamic_cast<const ui::Image*>(child.get())) {
            crowns.push_back(image->position());
        }
    }
    ASSERT_EQ(cells.size(), 6u) << "a seventh member is not shown";
    const float top = slots.size().height;
    // With three slots to a row, slots 1 and 4 share the x of 556, and the crown stands 100 to the
    // left of it.
    EXPECT_EQ(cells[4]->position(), (Vec2{556, top - 420}));
    EXPECT_THAT(crowns, ElementsAre(Vec2{556 - 100, top - 120})) << "beside the leader's slot";
    // The closeness of 600 is shown as 500, the most a slot displays.
    EXPECT_EQ(cells[1]->widget<ui::Text>("hearttxt").string(), "500");
    EXPECT_FALSE(cells[0]->widget<Node>("hearttxt").isVisible()) << "the player's own slot shows no closeness";
    EXPECT_EQ(cells[0]->widget<ui::Image>("avatarbg").frame()->name, "ui/socializeSystem/playerbg.png");
    EXPECT_EQ(std::ranges::count(textsOf(slots), "向好友发出邀请"), 0);

    // A name with a comma is one argument; an unchanged one is sent again.
    type(panel.widget<ui::TextField>("teamname"), "晨光,小队");
    type(panel.widget<ui::TextField>("teamname"), "晨光,小队");
    EXPECT_EQ(sent(), (Frames{"0279 晨光,小队", "0279 晨光,小队"}));
    EXPECT_EQ(team.teamName, "晨光,小队");
}

TEST_F(TeamPanels, EachSlotOpensItsScreen) {
    openPanel();
    // Two members fill slots 0 and 1, which leaves slot 2 as the first empty one. The three taps
    // below thus meet a teammate, the player and a free place.
    haveMembers({teammate(kPanelSelf), teammate(12, 250)});
    sent();
    tap("slot1");
    EXPECT_EQ(sent(), Frames{"0294 12"});
    EXPECT_TRUE(isOpen(UINAME::TeamMember));
    // The window lies over the panel, so it has to go before the next slot can be tapped.
    views().hideView(UINAME::TeamMember);
    tap("slot0");
    EXPECT_EQ(sent(), Frames{"0306 "});
    EXPECT_TRUE(isOpen(UINAME::TeamPlayer));
    views().hideView(UINAME::TeamPlayer);
    tap("slot2");
    // Contains is used because opening this window may send more than the request for friends.
    EXPECT_THAT(sent(), testing::Contains("0120 ")) << "the friends are asked for afresh";
    EXPECT_TRUE(isOpen(UINAME::TeamInvite));
    // The dimmed ground beside the windows closes the one on top.
    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::TeamInvite));
    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::Team));
}

TEST_F(TeamPanels, TheNoticeRunsTheChosenAnswerAndOnlyItsButtonsCloseIt) {
    auto& notice = *views().showView<TeamNoticeView>(UINAME::TeamNotice);
    notice.getInviteData("阿梅");
    const auto& question = dynamic_cast<ui::RichText&>(*notice.widget<Node>("invate").children().front());
    EXPECT_EQ(question.string(), "是否邀请玩家阿梅加入团队");
    notice.getTeleportation();
    EXPECT_THAT(textsOf(notice.widget<Node>("invate")), ElementsAre("是否传送？")) << "a new question replaces";
    int yes = 0;
    notice.setOkButtonCallBack([&yes] { ++yes; });
    // The same tap on the dimmed ground closes other team windows, but this one stays until it is
    // answered.
    tap(Vec2{30, 30});
    EXPECT_TRUE(isOpen(UINAME::TeamNotice));
    tap("no_btn");
    // Declining closes the notice without running the stored callback.
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(isOpen(UINAME::TeamNotice));

    auto& again = *views().showView<TeamNoticeView>(UINAME::TeamNotice);
    // The second argument picks the wording: KICK asks whether the player should be put out of the
    // team.
    again.getVoteData("阿梅", "KICK");
    EXPECT_THAT(textsOf(again.widget<Node>("invate")), ElementsAre("是否同意玩家阿梅从团队中除名"));
    EXPECT_EQ(again.widget<ui::Text>("title").string(), "表决");
    // An answer that closes the notice itself leaves the button nothing to close.
    again.setOkButtonCallBack([&yes] {
        ++yes;
        views().hideView(UINAME::TeamNotice);
    });
    tap("yes_btn");
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(isOpen(UINAME::TeamNotice));
}

TEST_F(TeamPanels, AMemberIsGrantedWhatTheirClosenessReaches) {
    // The first mission counts grants and the second the times a member comes to hold all four. An
    // amount of 9 keeps both unfinished, as the counts below reach no more than 6 and 1.
    test::loadMissions(R"([{"missionId": 1, "objectives": [{"completeType": 106, "amount": 9}]},)"
                       R"( {"missionId": 2, "objectives": [{"completeType": 107, "amount": 9}]}])")
        .forceMissionStart(1);
    MissionSystem::instance->forceMissionStart(2);
    // Neither the player nor the member on the card leads, so the button that removes a member has
    // to stay hidden.
    team.leader = 13;
    auto& detail = *views().showView<TeamMemberView>(UINAME::TeamMember);
    // A closeness of 250 reaches the first two of the four rows. The fourth, LEVEL_5, is granted
    // all the same, which keeps the row's state apart from its look.
    detail.setMember(teammate(12, 250));
    team.setMemberPermission({"LEVEL_5"});
    step();
    waitForTouches();
    EXPECT_EQ(detail.widget<ui::Text>("stageTxt").string(), "知心");
    EXPECT_FALSE(detail.widget<Node>("btn_remove").isVisible()) << "only the leader puts a member out";
    ASSERT_EQ(detail.rows().size(), 4u);
    std::vector<std::string> looks;
    // The background follows the closeness alone: the fourth row is granted and still has the look
    // of one out of reach.
    for (const Ref<TeamMemberItem>& row : detail.rows()) {
        looks.push_back(row->widget<ui::Image>("bg").frame()->name);
    }
    EXPECT_THAT(looks, ElementsAre("ui/socializeSystem/permit.png", "ui/socializeSystem/permit.png",
                                   "ui/socializeSystem/notpermit.png", "ui/socializeSystem/notpermit.png"));
    EXPECT_TRUE(detail.rows()[3]->granted()) << "granted once, though the closeness no longer reaches it";

    // Rows out of reach send nothing, not even to take back the grant that the fourth one holds.
    tap("permit2");
    tap("permit3");
    EXPECT_EQ(sent(), Frames{});
    // Row n stands for LEVEL_(n+2). The last field is 1 for a grant and 0 for taking it back, so
    // the second tap on row 0 undoes the first.
    tap("permit0");
    tap("permit1");
    tap("permit0");
    EXPECT_EQ(sent(), (Frames{"0269 12,LEVEL_2,1", "0269 12,LEVEL_3,1", "0269 12,LEVEL_2,0"}));
    // Two grants were made; taking one back does not lower the count.
    EXPECT_EQ(std::pair(progressOf(1), progressOf(2)), std::pair(std::int64_t{2}, std::int64_t{0}));

    // One explanation is open at a time: opening the third row's closes the second's, and tapping
    // the same one again closes it.
    tap("detail1");
    EXPECT_TRUE(detail.rows()[1]->widget<Node>("detail").isVisible());
    tap("detail2");
    EXPECT_FALSE(detail.rows()[1]->widget<Node>("detail").isVisible());
    EXPECT_TRUE(detail.rows()[2]->widget<Node>("detail").isVisible());
    tap("detail2");
    EXPECT_FALSE(detail.rows()[2]->widget<Node>("detail").isVisible());

    // 900 reaches all four rows, and the empty list clears the earlier grants, so the next four
    // taps are grants again.
    detail.setMember(teammate(12, 900));
    team.setMemberPermission({});
    step();
    waitForTouches();
    EXPECT_EQ(detail.widget<ui::Text>("hearttxt").string(), "500");
    // Four grants and one taken back make five messages. The first mission goes from 2 to 2 + 4 =
    // 6, and the second gains 1 at the moment the fourth grant completes the set.
    for (const char* row : {"permit0", "permit1", "permit2", "permit3", "permit3"}) {
        tap(row);
    }
    EXPECT_EQ(sent().size(), 5u);
    EXPECT_EQ(std::pair(progressOf(1), progressOf(2)), std::pair(std::int64_t{6}, std::int64_t{1}))
        << "the fourth grant makes all four; taking one back does not";
}

TEST_F(TeamPanels, TheOwnCardLeavesOrHandsOnTheLead) {
    team.members = {teammate(kPanelSelf)};
    // What user 12 allows the player: the first and third of the four rows.
    team.addSelfPermission({12, {"LEVEL_2", "LEVEL_4"}});
    auto& own = *views().showView<TeamPlayerView>(UINAME::TeamPlayer);
    own.setMember(teammate(kPanelSelf));
    postEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
    step();
    EXPECT_FALSE(own.widget<Node>("btn_remove").isVisible()) << "alone in the team";
    EXPECT_EQ(own.widget<ui::Text>("id").string(), "8");
    // The comma belongs to the text and must reach the server as typed, not as a break between
    // fields.
    type(own.widget<ui::TextField>("signature"), "早,安");
    EXPECT_EQ(sent(), Frames{"0295 早,安"});

    // With teammates present the leader's button hands on the lead instead of being hidden. User
    // 13 has a locked home and is the one who must be refused.
    team.members = {teammate(kPanelSelf), teammate(12), teammate(13, 0, true), teammate(14)};
    postEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
    step();
    waitForTouches();
    EXPECT_EQ(own.widget<ui::Text>("btn_txt").string(), "转让队伍");
    std::vector<std::size_t> avatars;
    // Each grant adds two nodes to its row, so LEVEL_2 and LEVEL_4 give 2, 0, 2, 0. Casting to a
    // reference throws if the frame holds a child that is not a row.
    for (const Ref<Node>& row : own.widget<Node>("frame").children()) {
        avatars.push_back(dynamic_cast<TeamMemberItem&>(*row).widget<Node>("bg").children().size());
    }
    EXPECT_THAT(avatars, ElementsAre(2u, 0u, 2u, 0u)) << "a frame and a portrait for each grant";

    tap("btn_remove");
    EXPECT_FALSE(isOpen(UINAME::TeamPlayer));
    // The own card has closed itself and given way to the choice of a leader, which lists the
    // three teammates and leaves the player out.
    auto& choice = view<TeamSelectLeaderView>(UINAME::TeamSelectLeader);
    std::vector<float> xs;
    for (const Ref<Node>& child : choice.widget<Node>("frame").children()) {
        if (dynamic_cast<TeamItem*>(child.get())) {
            xs.push_back(child->position().x);
        }
    }
    EXPECT_THAT(xs, ElementsAre(275, 550, 825));
    takeToasts();
    // Choices count the teammates without the player, so choice1 is user 13 with the locked home.
    // The tap gives a toast and selects nobody.
    tap("choice1");
    EXPECT_THAT(takeToasts(), ElementsAre("这个小伙伴没解锁zev！"));
    // A second tap on the same teammate takes the choice back, so yes finds nobody chosen and the
    // window stays open.
    tap("choice0");
    tap("choice0");
    tap("yes");
    EXPECT_THAT(takeToasts(), ElementsAre("请选择转让的队长！"));
    // A later choice replaces the earlier one: choice0 is user 12 and choice2 is user 14, and only
    // 14 is sent.
    tap("choice0");
    tap("choice2");
    tap("yes");
    EXPECT_EQ(sent(), Frames{"0278 14"});
    EXPECT_FALSE(isOpen(UINAME::TeamSelectLeader));

    // Now another member leads, so the same button makes the player leave. The panel is opened
    // beneath the card to show that leaving closes it too.
    team.leader = 12;
    views().showView(UINAME::Team);
    auto& card = *views().showView<TeamPlayerView>(UINAME::TeamPlayer);
    card.setMember(teammate(kPanelSelf));
    postEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
    step();
    waitForTouches();
    EXPECT_EQ(card.widget<ui::Text>("btn_txt").string(), "退出队伍");
    tap("btn_remove");
    EXPECT_EQ(sent(), Frames{"0265 11"});
    EXPECT_FALSE(isOpen(UINAME::Team));
}

TEST_F(TeamPanels, FriendsWithAHomeAreInvitedAndFoundByTheirId) {
    // The result is dropped: the call is there to have the friend model in being before the 0120
    // list is received.
    FriendModel::getInstance();
    auto& invite = *views().showView<TeamInviteView>(UINAME::TeamInvite);
    std::vector<std::string> friends;
    // The ids 12, 3120 and 91234 contain 12, while user 45 has it only in the name, so a search
    // that looked at names would find one too many.
    for (const int uid : {12, 3120, 91234, 45, 46, 47, 48}) {
        friends.push_back(fmt::format(R"({{"uid": {}, "username": "友{}", "avatar": 1, "haveTeamBuilding": true}})",
                                      uid, uid == 45 ? 12 : uid));
    }
    // This friend has no team building and is left out, so seven of the eight received are shown.
    friends.push_back(R"({"uid": 99, "username": "无家", "haveTeamBuilding": false})");
    receive(fmt::format("0120 [{}]", fmt::join(friends, ",")));
    step();
    waitForTouches();
    auto& grid = invite.widget<ui::ScrollView>("friend_scroll");
    EXPECT_EQ(invite.shown().size(), 7u);
    EXPECT_EQ(grid.innerSize().height, 457);
    // With three cells to a row, index 6 opens the third row, 2 x 159 = 318 below the top, at y
    // 139.
    EXPECT_EQ(grid.childByName<Node>("cell6")->position().y, 457 - 2 * 159) << "the seventh starts the third row";
    EXPECT_TRUE(invite.widget<Node>("titleT").isVisible());
    EXPECT_FALSE(invite.widget<Node>("noFriendNode").isVisible());

    std::vector<std::int64_t> found;
    // The digits may stand anywhere in the id: at its start, as in 12, or in its middle, as in
    // 3120 and 91234.
    invite.checkFriend("12");
    for (const PublicUserInfo& user : invite.shown()) {
        found.push_back(user.uid);
    }
    EXPECT_THAT(found, ElementsAre(12, 3120, 91234)) << "by id, not by name";
    // No id contains 777, so the title gives way to the node for an empty result and the button
    // for adding a friend.
    invite.checkFriend("777");
    EXPECT_FALSE(invite.widget<Node>("titleT").isVisible());
    EXPECT_TRUE(invite.widget<Node>("noFriendNode").isVisible());
    EXPECT_TRUE(invite.widget<Node>("addFriend").isVisible());
    invite.checkFriend("3120");
    EXPECT_TRUE(invite.widget<Node>("titleT").isVisible()) << "a search that finds somebody brings the title back";
    EXPECT_FALSE(invite.widget<Node>("noFriendNode").isVisible());

    sent();
    // The search has left one friend, so cell0 is user 3120. Cells count the friends found, not
    // the whole list.
    tap("cell0");
    EXPECT_THAT(textsOf(view<TeamNoticeView>(UINAME::TeamNotice).widget<Node>("invate")),
                ElementsAre("是否邀请玩家友3120加入团队"));
    tap("no_btn");
    // The invitation goes out only on yes; tapping the cell merely asks.
    EXPECT_EQ(sent(), Frames{});
    tap("cell0");
    tap("yes_btn");
    EXPECT_EQ(sent(), Frames{"0262 3120"});
}

// Runs the same fixture once for each window size.
class TeamPanelsInAWindow : public TeamPanels, public testing::WithParamInterface<Size> {};

// Every team screen, filled as a team of four shows it, at both widths.
TEST_P(TeamPanelsInAWindow, ShowEveryScreen) {
    // As the game's start sets them for a window of that shape.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    team.teamName = "晨光小队";
    // Two teammates grant LEVEL_2 and one of them LEVEL_3 as well, so the own card has a row with
    // two portraits and a row with one.
    team.addSelfPermission({12, {"LEVEL_2", "LEVEL_3"}});
    team.addSelfPermission({13, {"LEVEL_2"}});
    // The slots follow this order, the player first. The closeness values differ, one of them lies
    // above the displayed limit of 500, and the last teammate's home is locked.
    std::vector<TeamMemberData> four{teammate(kPanelSelf, 0), teammate(12, 320), teammate(13, 120),
                                     teammate(14, 560, true)};
    four[1].signature = "今天的鱼特别多，欢迎来我家钓鱼";
    openPanel();
    haveMembers(four);
    snapshot("panel");

    tap("slot1");
    auto& detail = view<TeamMemberView>(UINAME::TeamMember);
    // The card opened by the tap is given its member and grants by hand, in place of a reply from
    // the server.
    detail.setMember(four[1]);
    team.setMemberPermission({"LEVEL_2"});
    step();
    tap("detail1");
    snapshot("member");
    // Closes the member's card, so that the panel's slot 0 can be tapped again.
    tap(Vec2{30, 30});

    tap("slot0");
    auto& own = view<TeamPlayerView>(UINAME::TeamPlayer);
    own.setMember(four[0]);
    postEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
    step();
    snapshot("own");
    tap("btn_permit");
    snapshot("explanation");
    // The player still leads here, so this button opens the choice of a new leader, and choice0 is
    // the first teammate, user 12.
    tap("btn_remove");
    tap("choice0");
    snapshot("leader");
    tap(Vec2{30, 30});

    FriendModel::getInstance();
    // Four members fill slots 0 to 3, so slot 4 is the first free one and opens the invitation.
    // The friends are received after that, as an answer to its request.
    tap("slot4");
    receive(R"(0120 [{"uid": 15, "username": "林小溪", "avatar": 3, "haveTeamBuilding": true},)"
            R"( {"uid": 16, "username": "石大山", "avatar": 5, "haveTeamBuilding": true},)"
            R"( {"uid": 17, "username": "花婆婆", "avatar": 7, "haveTeamBuilding": true},)"
            R"( {"uid": 18, "username": "阿梅", "avatar": 1, "haveTeamBuilding": true}])");
    step();
    snapshot("invite");
    tap("cell1");
    snapshot("question");
    tap("no_btn");
    // None of the ids 15 to 18 contains 99, so the window shows its empty result.
    view<TeamInviteView>(UINAME::TeamInvite).checkFriend("99");
    snapshot("nobody");
}

INSTANTIATE_TEST_SUITE_P(Aspects, TeamPanelsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names allow only letters, digits and underscores, so width and
                             // height are joined with an x.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
