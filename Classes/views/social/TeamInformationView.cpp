/*
 * Shows the team's dated messages as one scrolling column and sends the player's replies to
 * invitations and ballots. The update event empties the column and rebuilds it from
 * SocializeSystem's map, walking down from the top with a running y. Log entries become text on a
 * frame; the others become cells, each filled once by one of three setters, which also settle
 * whether its buttons work. A reply goes to SocializeSystem and closes the screen.
 */
#include "views/social/TeamInformationView.h"

#include <ctime>

#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/team/SocializeSystem.h"

namespace kyv {
namespace {

constexpr Vec2 kTopMiddle{0.5f, 1};
constexpr float kRunSize = 30;
constexpr float kLineSize = 26;
constexpr Color kEmptyColor{129, 115, 94};
constexpr Vec2 kJudgeText{-580, 5};
constexpr float kFirstMark = 100;
constexpr float kMarkStep = 20;
constexpr Size kResultArea{100, 40};

TextStyle runStyle(Color color) { return {.fontFile = std::string(kGameFont), .fontSize = kRunSize, .color = color}; }

// Joins differently coloured words into one RichText, so that they follow one another whatever the
// length of a name. Earlier text is not removed, so a node is filled once.
ui::RichText& addRuns(Node& into, Vec2 at, std::initializer_list<std::pair<std::string_view, Color>> runs) {
    auto& text = addAt<ui::RichText>(into, at, kLeftMiddle);
    for (const auto& [words, color] : runs) {
        text.addRun(words, runStyle(color));
    }
    return text;
}

ui::Text& addLine(Node& into, std::string_view words, float size, Color color, Vec2 at) {
    auto& text = addAt<ui::Text>(into, at, kTopMiddle, words, kGameFont, size);
    text.setTextColor(color);
    return text;
}

// Only the exact word KICK counts; a ballot of any other type is worded as an invitation to join
// and leaves the voter count whole.
bool isKick(const VoteData& vote) { return vote.type == "KICK"; }

}  // namespace

// A cell

Ref<TeamInformationItem> TeamInformationItem::create() {
    return createNode<TeamInformationItem>("game/socializeSystem/informationItem.csb");
}

void TeamInformationItem::initUI() {
    for (const auto& [name, action] :
         {std::pair{"agree", &TeamInformationItem::yes}, {"reject", &TeamInformationItem::no}}) {
        ui::Widget& button = widget(name);
        // Both buttons stay dead until setInviteData or handleVote enables them, so a ballot shown
        // through setVoteData cannot be answered again.
        button.setTouchEnabled(false);
        addClickTouchEventListener(&button, [this, action](ui::Widget&, TouchPhase phase) {
            if (phase == TouchPhase::Ended) {
                (this->*action)();
            }
        });
    }
}

void TeamInformationItem::setInviteData(const ReceivedInvitation& invitation) {
    invitation_ = true;
    // id_ holds a team id here and a vote id in the ballot setters. invitation_ has to be set
    // along with it, because answer() picks the receiver by that flag alone.
    id_ = invitation.teamId;
    setShown("vote", false);
    setShown("notice", false);
    setShown("judge", true);
    addRuns(widget<Node>("judge"), kJudgeText,
            {{invitation.inviterName, kNameColor}, {"邀请您加入", kBlack}, {invitation.teamName, kNameColor}});
    widget("agree").setTouchEnabled(true);
    widget("reject").setTouchEnabled(true);
}

void TeamInformationItem::writeVote(Node& into, Vec2 at, const VoteData& vote) {
    const bool kick = isKick(vote);
    addRuns(into, at,
            {{vote.initiatorName, kNameColor},
             {kick ? "申请" : "邀请", kBlack},
             {vote.targetName, kNameColor},
             {kick ? "踢出团队" : "加入团队", kBlack}});
}

void TeamInformationItem::handleVote(const PendingVote& vote) {
    invitation_ = false;
    id_ = vote.voteId;
    setShown("vote", false);
    setShown("notice", false);
    setShown("judge", true);
    writeVote(widget<Node>("judge"), kJudgeText, vote.vote);
    widget("agree").setTouchEnabled(true);
    widget("reject").setTouchEnabled(true);
}

void TeamInformationItem::setVoteData(const PendingVote& vote) {
    invitation_ = false;
    id_ = vote.voteId;
    setShown("vote", true);
    setShown("notice", false);
    setShown("judge", false);
    // Has to be set before createVoteNode, which subtracts it from the number of members.
    kick_ = isKick(vote.vote) ? 1 : 0;
    Node& ballot = widget<Node>("vote");
    writeVote(ballot, {0, 0}, vote.vote);
    setShown("detail", open_);
    setShown("underline", open_);
    // A refusal and a missing vote both read 已拒绝, so this setter is for ballots that checkVoteSelf
    // has accepted.
    const auto own = vote.vote.voteMap.find(GameHooks::instance->userId);
    setText("result", own != vote.vote.voteMap.end() && own->second.agree ? "已同意" : "已拒绝");
    createVoteNode(vote.vote.voteMap);

    auto& area = addAt<ui::Layout>(ballot, widget("result").position(), {0.5f, 0.5f});
    area.setSize(kResultArea);
    onReleaseOf(area, [this] { toggleDetails(); });
}

// Draws one mark per voter: first the votes in the order of the voters' ids, then noSelect marks
// for the rest. With five members, a kick ballot and three votes of which two agree, voters is 4,
// the marks stand 120, 140, 160 and 180 to the right of "current", and the text reads 2/4.
void TeamInformationItem::createVoteNode(const std::map<std::int64_t, VoteResult>& results) {
    Node& detail = widget<Node>("detail");
    const Vec2 origin = widget("current").position();
    const auto markAt = [&](int n, std::string_view picture) {
        auto& mark = detail.add<Sprite>(picture);
        mark.setPosition({origin.x + kFirstMark + kMarkStep * static_cast<float>(n), origin.y});
    };
    int n = 0;
    int agreeing = 0;
    for (const auto& [voter, result] : results) {
        markAt(++n, result.agree ? "ui/socializeSystem/smallAgree.png" : "ui/socializeSystem/smallReject.png");
        agreeing += result.agree ? 1 : 0;
    }
    // The member whom a ballot would remove has no vote.
    const int voters = static_cast<int>(SocializeSystem::instance->memberIds.size()) - kick_;
    // The member count became an int before the subtraction, so an empty team gives 0 or -1 and
    // adds no marks; unsigned arithmetic would wrap to a huge number.
    while (n < voters) {
        markAt(++n, "ui/socializeSystem/noSelect.png");
    }
    setText("voteamount", fmt::format("{}/{}", agreeing, voters));
}

void TeamInformationItem::toggleDetails() {
    open_ = !open_;
    setShown("detail", open_);
    setShown("underline", open_);
}

void TeamInformationItem::yes() { answer(1); }
void TeamInformationItem::no() { answer(0); }

void TeamInformationItem::answer(int agree) {
    if (invitation_) {
        SocializeSystem::instance->handleInvita(id_, agree);
    } else {
        SocializeSystem::instance->handleVote(id_, agree);
    }
    UIViewMgr::getInstance()->hideView(UINAME::TeamInformation, true);
}

// The screen

Ref<TeamInformationView> TeamInformationView::create() {
    return createView<TeamInformationView>("game/socializeSystem/information.csb", {"plist/socialize.plist"});
}

void TeamInformationView::initUI() { adaptiveMaskLayer("hidebg"); }

void TeamInformationView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamInformation, true); });
    addEvent(GameCustomEvent::UPDATE_TEAM_INFORMATION_VIEW, [this] { initData(); });
}

std::string TeamInformationView::logText(const TeamLog& entry, std::int64_t ownUserId) {
    const std::string& name = entry.targetName;
    // Without a default, a compiler that checks enum switches can point out a type added without
    // its sentence. Unknown, or a value outside the enum, reaches the general sentence at the end.
    switch (entry.type) {
        case TeamLogType::Join: return entry.target == ownUserId ? "您已加入团队" : fmt::format("{}已加入团队", name);
        case TeamLogType::Leave: return fmt::format("{}离开团队", name);
        case TeamLogType::Transfer: return fmt::format("{}已成为队长", name);
        case TeamLogType::Invitation: return fmt::format("{}收到了入队邀请", name);
        case TeamLogType::Vote: return fmt::format("团队为{}发起了投票", name);
        case TeamLogType::JoinFail: return fmt::format("{}没能加入团队", name);
        case TeamLogType::KickFail: return fmt::format("{}留在了团队", name);
        case TeamLogType::SetTeamName: return fmt::format("{}改了团队的名字", name);
        case TeamLogType::Party: return fmt::format("{}筹备了一场宴会", name);
        case TeamLogType::Unknown: break;
    }
    return "团队有了新动静";
}

void TeamInformationView::creatTimeNode(std::int64_t ms, float y) {
    auto& list = widget<ui::ScrollView>("scroll");
    // Integer division drops the milliseconds: 1700000000999 becomes 1700000000 seconds. The
    // result is shown in the device's time zone, and the 16 characters of a date with a four-digit
    // year fit the buffer.
    const std::time_t seconds = ms / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
    addLine(list, text.data(), kLineSize, kBlack, {list.size().width / 2, y});
}

void TeamInformationView::creatLogNode(const TeamLog& entry, float y) {
    auto& list = widget<ui::ScrollView>("scroll");
    const float middle = list.size().width / 2;
    auto& frame = list.add<Sprite>("ui/socializeSystem/logframe.png");
    frame.setAnchor(kTopMiddle);
    frame.setPosition({middle, y});
    addLine(list, logText(entry, GameHooks::instance->userId), kLineSize, kBlack, {middle, y - 5});
}

void TeamInformationView::initData() {
    auto& list = widget<ui::ScrollView>("scroll");
    list.removeAllChildren();
    const std::map<std::int64_t, TeamLogEntry> entries = SocializeSystem::instance->getTeamLogList();
    if (entries.empty()) {
        const Size inner = list.innerSize();
        addLine(list, "没有收到消息", kRunSize, kEmptyColor, {inner.width / 2, inner.height / 2});
        return;
    }
    // Each time line is reckoned at 40 here and stepped by 30 below, which leaves spare room at
    // the bottom. One log line and one ballot reserve 2 × 40 + 40 + 170 = 290 and use 270.
    float needed = kLogLine * static_cast<float>(entries.size());
    for (const auto& [time, entry] : entries) {
        needed += std::holds_alternative<TeamLog>(entry) ? kLogLine : kCell;
    }
    // The content is only made taller here, not cut down. y then starts at its full height, so a
    // short list hangs from the top.
    if (list.innerSize().height < needed) {
        list.setInnerSize({list.innerSize().width, needed});
    }

    const SocializeSystem& team = *SocializeSystem::instance;
    float y = list.innerSize().height;
    for (const auto& [time, entry] : entries) {
        creatTimeNode(time, y);
        y -= kTimeLine;
        if (const auto* log = std::get_if<TeamLog>(&entry)) {
            creatLogNode(*log, y);
            y -= kLogLine;
            continue;
        }
        Ref<TeamInformationItem> item = TeamInformationItem::create();
        if (!item) {
            continue;
        }
        // Once TeamLog and ReceivedInvitation are ruled out, std::get takes the entry for a
        // PendingVote and would throw on another kind, so a new alternative in the variant needs
        // its own branch before that.
        if (const auto* invitation = std::get_if<ReceivedInvitation>(&entry)) {
            item->setInviteData(*invitation);
        } else if (const auto& vote = std::get<PendingVote>(entry); team.checkVoteSelf(vote.vote.voteMap)) {
            item->setVoteData(vote);
        } else {
            item->handleVote(vote);
        }
        item->setPosition({0, y});
        list.addChild(item);
        y -= kCell;
    }
}

}  // namespace kyv
