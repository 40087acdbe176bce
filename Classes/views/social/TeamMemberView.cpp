/*
 * Shows one team member and lets the player grant or take back four permissions, each subject to
 * the intimacy reached. setMember stores the copy that initData reads, so it has to come first;
 * the update event runs initData again on that copy. Taps on a row's two touch areas go through
 * tapPermission and tapDetail to the item in rows_. The item keeps its own granted flag, sends
 * each change to the server and reports grants to the mission system.
 */
#include "views/social/TeamMemberView.h"

#include "engine/ui/Text.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "views/common/RoundPortrait.h"
#include "views/social/TeamView.h"

namespace kyv {
namespace {

constexpr int kMemberRows = 4;
constexpr float kMemberRowX = 68;
constexpr float kMemberFirstRowY = 368;
constexpr float kMemberRowStep = 70;
constexpr Size kPermissionArea{200, 44};
constexpr Size kDetailArea{150, 44};
constexpr float kDetailX = 298;
constexpr int kMemberIntimacyCap = 500;
constexpr int kShortSignature = 12;
constexpr Size kSignatureBox{340, 52};
constexpr Color kUnreachedColor{136, 132, 125};
constexpr Vec2 kBottomLeft{0, 0};

// Row 0 takes entry 1 and row 3 takes entry 4, so the array needs at least five names, and no row
// uses its first.
std::string_view permissionServerName(int row) { return SocializeSystem::kPermissionNames[row + 1]; }

}  // namespace

Ref<TeamMemberItem> TeamMemberItem::create() {
    return createNode<TeamMemberItem>("game/socializeSystem/permitDetail.csb");
}

void TeamMemberItem::setMemberData(std::string_view tierLabel, std::string_view title, std::string_view description) {
    setText("stage_text", tierLabel);
    setText("introduce", title);
    auto& text = widget<ui::Text>("detail_txt");
    text.setString(description);
    const Size detail = widget<Node>("detail").size();
    text.setBox({detail.width - 30, detail.height});
}

void TeamMemberItem::setLook(bool reached) {
    setPicture("bg", reached ? "ui/socializeSystem/permit.png" : "ui/socializeSystem/notpermit.png");
    for (const char* name : {"stage_text", "introduce"}) {
        widget<ui::Text>(name).setTextColor(reached ? kBlack : kUnreachedColor);
    }
}

// Two separate states: reached picks the background and the text colours, granted only the tick.
// The flag is kept for permitBtn to flip and for tapPermission's check of the whole list.
void TeamMemberItem::permitVisible(bool reached, bool granted) {
    setLook(reached);
    setShown("gou", granted);
    granted_ = granted;
}

// Flips the flag and redraws before the request goes out, without waiting for a reply. The server
// gets the new state, 1 for granted and 0 for taken back, and only a grant counts for the mission.
void TeamMemberItem::permitBtn(std::int64_t userId, std::string_view serverName) {
    granted_ = !granted_;
    setPicture("bg", granted_ ? "ui/socializeSystem/permit.png" : "ui/socializeSystem/notpermit.png");
    setShown("gou", granted_);
    WSManager::instance->setMemberPermission(static_cast<int>(userId), std::string(serverName), granted_ ? 1 : 0);
    if (granted_) {
        MissionSystem::instance->friendGrantPermission();
    }
}

void TeamMemberItem::detailBtn(bool open) {
    setShown("detail", open);
    setShown("underline", open);
}

void TeamMemberItem::setPlayerData(std::string_view tierLabel) {
    auto& label = widget<ui::Text>("stage_text");
    label.setString(tierLabel);
    // The shift starts from wherever the label is now, so a second call would move it another 40;
    // call this once per item.
    label.setPosition(label.position() - Vec2{40, 0});
    setShown("introduce", false);
    setPicture("bg", "ui/socializeSystem/playerintimacy.png");
}

// Puts a frame and a portrait at quarter scale on the same point, from x 225 in steps of 50, so
// the third member stands at 325. Nothing added earlier is removed, so an item is filled once.
void TeamMemberItem::setMemberAvatar(const std::vector<int>& avatars) {
    Node& background = widget<Node>("bg");
    for (int k = 0; k < std::ssize(avatars); ++k) {
        const Vec2 at{225 + 50 * static_cast<float>(k), 30};
        addAt<ui::Image>(background, at, kCenter, "ui/socializeSystem/playerfriendframe.png");
        auto& portrait = addAt<ui::Image>(background, at, kCenter, fmt::format("card_avatar_{}", avatars[k]));
        portrait.setScale(0.25f);
    }
}

Ref<TeamMemberView> TeamMemberView::create() {
    return createView<TeamMemberView>("game/socializeSystem/mumberInformation.csb", {"plist/socialize.plist"});
}

void TeamMemberView::initUI() { adaptiveMaskLayer("hidebg"); }

void TeamMemberView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamMember); });
    addClickTouchEventListener(&widget("btn_remove"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            remove();
        }
    });
    addEvent(GameCustomEvent::UPDATE_TEAM_MEMBER_VIEW, [this] { initData(); });
}

void TeamMemberView::showInformation() {
    setText("UID", fmt::format("UID: {}", member_.userId));
    setText("levelT", std::to_string(member_.level));
    setText("name", member_.username);
    // The number shown stops at 500, so 620 reads 500, while the tier and the permissions are
    // worked out from the uncapped value.
    setText("hearttxt", std::to_string(std::min(member_.intimacy, kMemberIntimacyCap)));
    showRoundPortrait(widget<Node>("avatar"), fmt::format("card_avatar_{}", member_.avatar), 80, 0.85f);
    setShown("btn_remove", SocializeSystem::instance->leader == GameHooks::instance->userId);
    auto& sign = widget<ui::Text>("sign");
    sign.setString(member_.signature);
    const bool fits = checkStringLenth(member_.signature, kShortSignature);
    // For a short signature, Size{} replaces the box that a longer one may have left from an
    // earlier fill.
    sign.setBox(fits ? Size{} : kSignatureBox);
}

void TeamMemberView::initData() {
    showInformation();
    setText("stageTxt", TeamView::kTierNames[SocializeSystem::checkFriendIndex(member_.intimacy)]);
    Node& frame = widget<Node>("frame");
    for (const Ref<TeamMemberItem>& row : rows_) {
        row->removeFromParent();
    }
    rows_.clear();
    // The new rows have not been tapped. With a stale index and an open flag, the first tap on
    // that row would close its panel instead of opening it.
    lastDetail_ = -1;
    detailOpen_ = false;
    for (int row = 0; row < kMemberRows; ++row) {
        Ref<TeamMemberItem> item = TeamMemberItem::create();
        if (!item) {
            continue;
        }
        const float y = kMemberFirstRowY - kMemberRowStep * static_cast<float>(row);
        item->setPosition({kMemberRowX, y});
        frame.addChild(item);
        item->setMemberData(TeamView::kTierLabels[row], TeamView::kPermissionTitles[row],
                            TeamView::kPermissionDescriptions[row]);
        item->permitVisible(SocializeSystem::checkPermission(member_.intimacy, row),
                            SocializeSystem::instance->checkPermissionOpen(row));
        rows_.push_back(item);
        auto& permission = addAt<ui::Layout>(frame, {kMemberRowX, y}, kBottomLeft);
        permission.setName(fmt::format("permit{}", row));
        permission.setSize(kPermissionArea);
        onReleaseOf(permission, [this, row] { tapPermission(row); });
        auto& detail = addAt<ui::Layout>(frame, {kDetailX, y}, kBottomLeft);
        detail.setName(fmt::format("detail{}", row));
        detail.setSize(kDetailArea);
        onReleaseOf(detail, [this, row] { tapDetail(row); });
    }
}

void TeamMemberView::tapPermission(int row) {
    // rows_ holds only the items that could be made, so the index is checked first. This also
    // keeps all_of below from holding true of an empty list.
    if (row >= std::ssize(rows_)) {
        return;
    }
    if (SocializeSystem::checkPermission(member_.intimacy, row)) {
        rows_[row]->permitBtn(member_.userId, permissionServerName(row));
    }
    // Runs after the toggle, so it sees the state that this tap has made.
    if (std::ranges::all_of(rows_, [](const Ref<TeamMemberItem>& each) { return each->granted(); })) {
        MissionSystem::instance->friendGrantAllPermission();
    }
}

void TeamMemberView::tapDetail(int row) {
    // Closing them all first keeps at most one panel open. Tapping row 2 opens it, tapping 2 again
    // closes it, and tapping 0 then opens 0, whatever the state before.
    for (const Ref<TeamMemberItem>& each : rows_) {
        each->detailBtn(false);
    }
    if (row == lastDetail_) {
        detailOpen_ = !detailOpen_;
    } else {
        lastDetail_ = row;
        detailOpen_ = true;
    }
    if (row < std::ssize(rows_)) {
        rows_[row]->detailBtn(detailOpen_);
    }
}

void TeamMemberView::remove() {
    SocializeSystem::instance->removeTeamMember(static_cast<int>(member_.userId));
    UIViewMgr::getInstance()->hideView(UINAME::TeamMember);
}

}  // namespace kyv
