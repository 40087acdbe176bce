/*
 * Fills and drives two team screens: the player's own card and the choice of a new leader. The
 * card works on a copy of the member record, which has to be set before a permission update
 * arrives and redraws it. Its exit button takes the player out of the team or, for a leader, opens
 * the choice, which lists the other members and remembers the one tapped. Confirming there passes
 * that member's id to SocializeSystem and closes both the choice and the team panel.
 */
#include "views/social/TeamPlayerView.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/team/SocializeSystem.h"
#include "views/common/RoundPortrait.h"
#include "views/social/TeamMemberView.h"
#include "views/social/TeamView.h"

namespace kyv {
namespace {

// Row numbers double as indexes into TeamView::kTierLabels, which has four entries, so a higher
// count would read past its end. The rows go down in steps of 70, to 368, 298, 228 and 158.
constexpr int kOwnRows = 4;
constexpr float kOwnRowX = 75;
constexpr float kOwnFirstRowY = 368;
constexpr float kOwnRowStep = 70;
constexpr Size kChoiceArea{200, 200};
constexpr float kChoiceY = 360;
constexpr Vec2 kExplanationAnchor{0, 1};
constexpr Vec2 kChoiceAnchor{0.5f, 1};

// The listener is called for the phases of a touch, and only Ended runs the action, so that
// pressing down does nothing yet. The closure owns the action.
void onEndedTap(BaseView& view, std::string_view name, std::function<void()> action) {
    view.addClickTouchEventListener(&view.widget(name), [action = std::move(action)](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            action();
        }
    });
}

// Titles and descriptions are paired by index, so both arrays in TeamView must keep the same
// length and order.
std::string permissionExplanation() {
    std::string text;
    for (std::size_t i = 0; i < TeamView::kPermissionTitles.size(); ++i) {
        text += fmt::format("{}:{}\n", TeamView::kPermissionTitles[i], TeamView::kPermissionDescriptions[i]);
    }
    return text;
}

}  // namespace

Ref<TeamPlayerView> TeamPlayerView::create() {
    return createView<TeamPlayerView>("game/socializeSystem/playerInformation.csb", {"plist/socialize.plist"});
}

void TeamPlayerView::initUI() {
    adaptiveMaskLayer("hidebg");
    setShown("playerpermit", false);
    setShown("underline", false);
}

void TeamPlayerView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamPlayer); });
    onEndedTap(*this, "btn_remove", [this] { remove(); });
    onEndedTap(*this, "btn_permit", [this] { permit(); });
    auto& signature = widget<ui::TextField>("signature");
    // Only a finished edit is sent, not each keystroke. The text also goes into member_, because
    // playerInformation writes member_.signature back into the field on each redraw and would
    // otherwise bring the old one back.
    signature.onChange = [this, &signature](ui::TextField::Change change) {
        if (change == ui::TextField::Change::Ended) {
            member_.signature = signature.string();
            SocializeSystem::instance->setPlayerSign(member_.signature);
        }
    };
    addEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION, [this] { initData(); });
}

void TeamPlayerView::playerInformation() {
    const SocializeSystem& team = *SocializeSystem::instance;
    setText("name", member_.username);
    setText("id", std::to_string(GameHooks::instance->townLevel));
    showRoundPortrait(widget<Node>("avatar"), fmt::format("card_avatar_{}", member_.avatar), 80, 0.85f);
    // A team of one has nobody to hand over to, so the button is hidden and leader_ keeps its last
    // value.
    const bool alone = team.members.size() == 1;
    setShown("btn_remove", !alone);
    if (!alone) {
        leader_ = team.leader == GameHooks::instance->userId;
        setText("btn_txt", leader_ ? "转让队伍" : "退出队伍");
    }
    Node& panel = widget<Node>("playerpermit");
    // Each permission update comes through here again; without this removal the explanations would
    // pile up in the panel.
    panel.removeChildByName("explanation");
    const Size size = panel.size();
    auto& text =
        addAt<ui::Text>(panel, {5, size.height - 10}, kExplanationAnchor, permissionExplanation(), kGameFont, 28);
    text.setName("explanation");
    text.setTextColor(kWhite);
    text.setBox({size.width - 5, size.height});
    widget<ui::TextField>("signature").setString(member_.signature);
}

void TeamPlayerView::initData() {
    playerInformation();
    Node& frame = widget<Node>("frame");
    frame.removeAllChildren();
    // The row number picks both the tier's label and the member asked for; row 2 takes the label
    // 亲密(300):.
    for (int row = 0; row < kOwnRows; ++row) {
        if (Ref<TeamMemberItem> item = TeamMemberItem::create()) {
            item->setPosition({kOwnRowX, kOwnFirstRowY - kOwnRowStep * static_cast<float>(row)});
            frame.addChild(item);
            item->setPlayerData(TeamView::kTierLabels[row]);
            item->setMemberAvatar(SocializeSystem::instance->getMemberForPlayerIntimacy(row));
        }
    }
}

// leader_ is what playerInformation last worked out, so the action matches the button's label. A
// leader has to pick a successor first, and the team panel stays open until yes() closes it. Any
// other player is removed by their own user id and the team panel closes at once.
void TeamPlayerView::remove() {
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (leader_) {
        if (auto* choice = views.showView<TeamSelectLeaderView>(UINAME::TeamSelectLeader)) {
            choice->initData();
        }
    } else {
        SocializeSystem::instance->removeTeamMember(static_cast<int>(GameHooks::instance->userId));
        views.hideView(UINAME::Team);
    }
    views.hideView(UINAME::TeamPlayer);
}

void TeamPlayerView::permit() {
    explanationOpen_ = !explanationOpen_;
    setShown("playerpermit", explanationOpen_);
    setShown("underline", explanationOpen_);
}

Ref<TeamSelectLeaderView> TeamSelectLeaderView::create() {
    return createView<TeamSelectLeaderView>("game/socializeSystem/selectLeader.csb", {"plist/socialize.plist"});
}

void TeamSelectLeaderView::initUI() { adaptiveMaskLayer("hidebg"); }

void TeamSelectLeaderView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamSelectLeader); });
    onEndedTap(*this, "yes", [this] { yes(); });
}

void TeamSelectLeaderView::initData() {
    Node& frame = widget<Node>("frame");
    frame.removeAllChildren();
    choices_.clear();
    const std::vector<TeamMemberData> others = SocializeSystem::instance->getOtherList();
    // Dividing by one more than the count leaves a margin at both ends and keeps the divisor above
    // zero for an empty list. A frame 800 wide with three others gives a step of 200 and places
    // them at 200, 400 and 600.
    const float step = frame.size().width / static_cast<float>(others.size() + 1);
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Vec2 at{step * static_cast<float>(i + 1), kChoiceY};
        auto& area = addAt<ui::Layout>(frame, at, kChoiceAnchor);
        area.setName(fmt::format("choice{}", i));
        area.setSize(kChoiceArea);
        onReleaseOf(area, [this, i] { choose(i); });
        Ref<TeamItem> cell = TeamItem::create();
        if (cell) {
            cell->setPosition(at);
            cell->setSelectData(others[i]);
            frame.addChild(cell);
        }
        // An entry is stored even if its cell could not be created, so that the index held by the
        // tap area still names the same member. That is why choose() tests the cell for null.
        choices_.push_back({cell, others[i].userId, others[i].homeLocked});
    }
}

void TeamSelectLeaderView::choose(std::size_t index) {
    if (index >= choices_.size()) {
        return;
    }
    const Choice& choice = choices_[index];
    // A locked member ends the tap before anything changes, so an earlier selection and its mark
    // survive.
    if (choice.homeLocked) {
        return showToast("这个小伙伴没解锁zev！");
    }
    for (const Choice& each : choices_) {
        if (each.cell) {
            each.cell->selectBtn(false);
        }
    }
    // A second tap on the same member takes the choice back, while another member is selected at
    // once. After taps on A, A and B, nothing is selected after the second and B after the third.
    if (choice.userId == selectedId_) {
        selected_ = !selected_;
    } else {
        selectedId_ = choice.userId;
        selected_ = true;
    }
    if (choice.cell) {
        choice.cell->selectBtn(selected_);
    }
}

void TeamSelectLeaderView::yes() {
    // selected() is empty before the first choice and also after one was taken back. In the second
    // case selectedId_ still holds the id, so testing the id alone would hand the team to a
    // deselected member.
    if (!selected()) {
        return showToast("请选择转让的队长！");
    }
    SocializeSystem::instance->teamTransfer(static_cast<int>(selectedId_));
    UIViewMgr::getInstance()->hideView(UINAME::TeamSelectLeader);
    UIViewMgr::getInstance()->hideView(UINAME::Team);
}

}  // namespace kyv
