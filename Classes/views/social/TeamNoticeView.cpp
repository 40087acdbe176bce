/*
 * Puts a question or a plain notice into one shared window. The opener shows the view, has one of
 * the text methods write the words and hands over the callbacks that the two buttons run.
 * Questions share one panel and the notice has another; showing either hides the other.
 */
#include "views/social/TeamNoticeView.h"

#include "engine/ui/Text.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/team/SocializeSystem.h"
#include "systems/team/TeamHooks.h"

namespace kyv {
namespace {

constexpr Color kNameColor{141, 145, 113};
// Questions that carry a player's name start at x 90 and grow to the right; the others are centred
// on x 250.
constexpr Vec2 kPlayerQuestionAt{90, 0};
constexpr Vec2 kQuestionAt{250, 0};
constexpr Vec2 kPlayerQuestionAnchor{0, 0.5f};

TextStyle questionStyle(float size, Color color = kBlack) {
    return {.fontFile = std::string(kGameFont), .fontSize = size, .color = color};
}

// Runs while the program's statics are initialised and installs the hook, so that callers of
// TeamHooks can ask without knowing this view. If the window cannot be shown, neither answer is
// called.
[[maybe_unused]] const bool partyQuestionHooked = [] {
    TeamHooks::partyQuestion = [](const std::string& when, TeamHooks::Answer yes, TeamHooks::Answer no) {
        auto* notice = UIViewMgr::getInstance()->showView<TeamNoticeView>(UINAME::TeamNotice);
        if (notice) {
            notice->partyInviteDataUI(when);
            notice->setOkButtonCallBack(std::move(yes));
            notice->setNoButtonCallBack(std::move(no));
        }
    };
    return true;
}();

}  // namespace

Ref<TeamNoticeView> TeamNoticeView::create() {
    return createView<TeamNoticeView>("game/socializeSystem/notice.csb", {"plist/socialize.plist"});
}

void TeamNoticeView::initUI() {
    adaptiveMaskLayer("hidebg");
    setShown("time", false);
}

void TeamNoticeView::bindEvents() {
    // The answers are read when a button is pressed, since the opener hands them over after this.
    onTap("yes_btn", [this] {
        // The answer runs first; showTeamInvitaionViewList follows on either button, whoever
        // opened the window.
        answer(ok_);
        SocializeSystem::instance->showTeamInvitaionViewList();
    });
    onTap("no_btn", [this] {
        answer(no_);
        SocializeSystem::instance->showTeamInvitaionViewList();
    });
}

// A second question replaces the first one's words rather than writing over them.
Node& TeamNoticeView::questionPanel() {
    setShown("notice", false);
    Node& panel = widget<Node>("invate");
    panel.setVisible(true);
    panel.removeAllChildren();
    return panel;
}

// questionPanel() empties the panel while the arguments are evaluated, so the new text is added
// after the old one has gone.
void TeamNoticeView::askAboutPlayer(std::string_view before, const std::string& userName, std::string_view after) {
    auto& question = addAt<ui::RichText>(questionPanel(), kPlayerQuestionAt, kPlayerQuestionAnchor);
    question.addRun(before, questionStyle(25));
    question.addRun(userName, questionStyle(28, kNameColor));
    question.addRun(after, questionStyle(25));
}

void TeamNoticeView::getInviteData(const std::string& userName) {
    askAboutPlayer("是否邀请玩家", userName, "加入团队");
}

void TeamNoticeView::getTeleportation() {
    auto& question = addAt<ui::Text>(questionPanel(), kQuestionAt, kCenter, "是否传送？", kGameFont, 27);
    question.setTextColor(kBlack);
}

void TeamNoticeView::partyInviteDataUI(const std::string& when) {
    auto& question = addAt<ui::RichText>(questionPanel(), kQuestionAt, kCenter);
    question.addRun(fmt::format("是否参加 {} 的宴会?", when), questionStyle(25));
}

// JOIN and KICK each have an ending; with any other type the question stops at the player's name.
void TeamNoticeView::getVoteData(const std::string& userName, const std::string& voteType) {
    askAboutPlayer("是否同意玩家", userName,
                   voteType == "JOIN"   ? "加入团队"
                   : voteType == "KICK" ? "从团队中除名"
                                        : "");
    setText("title", "表决");
}

void TeamNoticeView::getNoticeData(const std::string& cardName, const std::string& teamName) {
    // The last question stays in the hidden panel until questionPanel() clears it.
    setShown("invate", false);
    setShown("notice", true);
    setText("cardname", cardName);
    setText("teamname", teamName);
}

}  // namespace kyv
