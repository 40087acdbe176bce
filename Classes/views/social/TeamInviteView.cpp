/*
 * Fills a three-column grid with friends and leads from a tap to a question and then to the
 * invitation. The update event reloads the candidates, and a finished search filters them into a
 * second vector. Both paths end in initData, whose argument decides which vector shown() returns.
 * A tap sends nothing by itself: the request waits in the callback that ask() gives to the notice.
 */
#include "views/social/TeamInviteView.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/team/SocializeSystem.h"
#include "views/common/HangingList.h"
#include "views/common/RoundPortrait.h"
#include "views/social/TeamNoticeView.h"

namespace kyv {
namespace {

/// Three friends a row, 391 apart, each 370 × 139 from its top left corner; past two rows the content grows.
constexpr float kCellWidth = 370;
// The first column's middle lies at 5 + 185 = 190, and cells 391 apart but 370 wide leave 21
// between neighbours.
constexpr HangingList kInviteList{3, 5 + kCellWidth / 2, {391, 159}, {kCellWidth, 139}, 6, 20};

}  // namespace

Ref<TeamInviteItem> TeamInviteItem::create() {
    return createNode<TeamInviteItem>("game/socializeSystem/invateitem.csb");
}

void TeamInviteItem::setData(const PublicUserInfo& user) {
    setText("name", user.username);
    setText("id", fmt::format("UID：{}", user.uid));
    // The scene's frame is 124 × 128, so that its middle is the portrait's (62, 64).
    showRoundPortrait(widget<Node>("frame"), fmt::format("card_avatar_{}", user.avatar), 59, 0.7f);
}

Ref<TeamInviteView> TeamInviteView::create() {
    return createView<TeamInviteView>("game/socializeSystem/invate.csb", {"plist/socialize.plist"});
}

void TeamInviteView::initUI() { adaptiveMaskLayer("hidebg"); }

void TeamInviteView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamInvite); });
    onRelease("addFriend", [] {
        UIViewMgr& views = *UIViewMgr::getInstance();
        views.hideView(UINAME::TeamInvite);
        views.hideView(UINAME::Team);
        views.showView(UINAME::Friend);
    });
    auto& find = widget<ui::TextField>("find");
    find.onChange = [this, &find](ui::TextField::Change change) {
        if (change == ui::TextField::Change::Ended) {
            checkFriend(find.string());
        }
    };
    addEvent(GameCustomEvent::UPDATE_TEAM_FIND_DATA, [this] {
        // Fresh candidates bring back the full grid even after a search; results_ is left alone
        // until the next checkFriend.
        candidates_ = FriendModel::getInstance()->getHaveTeamBuildingList();
        initData(false);
    });
}

void TeamInviteView::checkFriend(const std::string& text) {
    searchText_ = text;
    results_.clear();
    for (const PublicUserInfo& user : candidates_) {
        // Any part of the id matches: 23 finds 123, 230 and 5234, and an empty text finds
        // everybody.
        if (std::to_string(user.uid).find(searchText_) != std::string::npos) {
            results_.push_back(user);
        }
    }
    initData(true);
}

// Each build empties the grid and sets the title, the notice and the way to the friends screen afresh, so that a
// search that finds nobody says so and one that finds somebody brings the title back.
void TeamInviteView::initData(bool searched) {
    // Must come first, since shown() reads it to choose the list.
    searched_ = searched;
    const std::vector<PublicUserInfo>& list = shown();
    const bool empty = list.empty();
    setShown("titleT", !empty);
    setShown("noFriendNode", empty);
    setShown("addFriend", empty);
    auto& scroll = widget<ui::ScrollView>("friend_scroll");
    const float top = kInviteList.prepare(scroll, static_cast<int>(list.size()));
    for (int index = 0; index < std::ssize(list); ++index) {
        const Vec2 at = kInviteList.point(index, top);
        if (Ref<TeamInviteItem> cell = TeamInviteItem::create()) {
            cell->setData(list[index]);
            // The grid point is the middle of the cell, while the cell is placed by its left side:
            // 190 - 185 = 5 for the first column.
            cell->setPosition({at.x - kCellWidth / 2, at.y});
            scroll.addChild(cell);
        }
        // The user is copied into the closure, because list refers to a member vector that a later
        // search or update refills.
        kInviteList.addArea(scroll, index, top, [this, user = list[index]] { ask(user); });
    }
}

void TeamInviteView::ask(const PublicUserInfo& user) {
    if (auto* notice = UIViewMgr::getInstance()->showView<TeamNoticeView>(UINAME::TeamNotice)) {
        notice->getInviteData(user.username);
        // Captures the id alone, so the answer does not depend on this view still being there.
        notice->setOkButtonCallBack(
            [userId = user.uid] { SocializeSystem::instance->invitaFriend(static_cast<int>(userId)); });
    }
}

void TeamInviteView::inviteFriend(std::int64_t userId) {
    SocializeSystem::instance->invitaFriend(static_cast<int>(userId));
}

}  // namespace kyv
