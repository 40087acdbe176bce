/*
 * Lays out the team panel as a fixed grid of slots, each with a cell to look at and a separate
 * area to tap. initData rebuilds the whole grid from SocializeSystem whenever UPDATE_TEAM_DATA
 * arrives. The type worked out for a slot decides both how its cell looks and what a tap opens:
 * another member's details, the player's own card or the invitation list. The cell type also
 * serves the leader choice, where it shows a member with a mark that can be switched.
 */
#include "views/social/TeamView.h"

#include "engine/ui/TextField.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/friends/FriendModel.h"
#include "systems/team/SocializeSystem.h"
#include "views/common/RoundPortrait.h"
#include "views/social/TeamMemberView.h"
#include "views/social/TeamPlayerView.h"

namespace kyv {
namespace {

constexpr float kFirstSlotX = 230;
constexpr Size kSlotStep{326, 300};
constexpr float kSlotTop = 120;
constexpr Size kSlotArea{200, 200};
constexpr float kLeaderOffset = 100;
constexpr int kSlotIntimacyCap = 500;
constexpr float kPortraitRadius = 95;
/// A portrait as large as the circle, so that the clip shows it round.
constexpr float kPortraitScale = 1.25f;
constexpr Vec2 kSlotAnchor{0.5f, 1};
constexpr Color kInviteColor{57, 55, 55};

std::string slotPortrait(int avatar) { return fmt::format("card_avatar_{}", avatar); }

}  // namespace

Ref<TeamItem> TeamItem::create() { return createNode<TeamItem>("game/socializeSystem/teamMember.csb"); }

void TeamItem::setNodeVisible(bool nameShown, bool heartShown) {
    setShown("name", nameShown);
    setShown("nametxt", nameShown);
    setShown("heart", heartShown);
    setShown("hearttxt", heartShown);
}

// A null member counts as empty whatever the type says, so the code below may read the record
// freely. The invitation text and the portrait are added without removing earlier ones, so a cell
// should be filled once; initData creates a new cell for each slot.
void TeamItem::setData(const TeamMemberData* member, MemberDataType type) {
    auto& background = widget<ui::Image>("avatarbg");
    if (type == MemberDataType::Empty || !member) {
        background.setPicture("ui/socializeSystem/add.png");
        setNodeVisible(false, false);
        // The anchor is the middle of the text's top edge, so the text hangs centred, starting 5
        // below the picture's bottom edge.
        auto& invite = addAt<ui::Text>(background, {background.size().width / 2, -5}, kSlotAnchor, "向好友发出邀请",
                                       kGameFont, 26);
        invite.setTextColor(kInviteColor);
        return;
    }
    setText("nametxt", member->username);
    if (type == MemberDataType::Other) {
        background.setPicture("ui/socializeSystem/friendbg.png");
        // Another member's number stops at the cap: an intimacy of 620 shows as 500. The player's
        // own cell writes the full number but keeps the heart hidden.
        setText("hearttxt", std::to_string(std::min(member->intimacy, kSlotIntimacyCap)));
        setNodeVisible(true, true);
    } else {
        background.setPicture("ui/socializeSystem/playerbg.png");
        setText("hearttxt", std::to_string(member->intimacy));
        setNodeVisible(true, false);
    }
    showRoundPortrait(background, slotPortrait(member->avatar), kPortraitRadius, kPortraitScale);
}

void TeamItem::setSelectData(const TeamMemberData& member) {
    auto& background = widget<ui::Image>("avatarbg");
    background.setPicture("ui/socializeSystem/friendbg.png");
    setText("nametxt", member.username);
    setText("hearttxt", std::to_string(member.intimacy));
    setNodeVisible(true, false);
    auto& portrait = addAt<ui::Image>(background, {95, 110}, kCenter, slotPortrait(member.avatar));
    portrait.setScale(0.8f);
}

// Deselecting puts back the same background that setSelectData starts with, so the two paths must
// stay equal.
void TeamItem::selectBtn(bool selected) {
    setPicture("avatarbg", selected ? "ui/socializeSystem/selectleader.png" : "ui/socializeSystem/friendbg.png");
}

Ref<TeamView> TeamView::create() {
    return createView<TeamView>("game/socializeSystem/socialTeam.csb", {"plist/socialize.plist"});
}

void TeamView::initUI() {
    adaptiveMaskLayer("hidebg");
    setShown("why", false);
}

void TeamView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::Team); });
    addClickTouchEventListener(&widget("btn_team"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            teamInformation();
        }
    });
    auto& name = widget<ui::TextField>("teamname");
    // The name is stored and sent only when the edit ends. Storing it locally matters because
    // initData writes SocializeSystem's teamName back into the field on each redraw.
    name.onChange = [&name](ui::TextField::Change change) {
        if (change == ui::TextField::Change::Ended) {
            SocializeSystem::instance->teamName = name.string();
            WSManager::instance->setTeamName(name.string());
        }
    };
    addEvent(GameCustomEvent::UPDATE_TEAM_DATA, [this] { initData(); });
}

void TeamView::setTeamName() { widget<ui::TextField>("teamname").setString(SocializeSystem::instance->teamName); }

// The image joins the same node as the cells, so initData's clearing removes it too. It therefore
// has to be added after that clearing.
void TeamView::addLeadImg(Vec2 point) {
    addAt<ui::Image>(widget<Node>("teamMember"), point, kCenter, "ui/socializeSystem/leaderImg.png");
}

void TeamView::teamInformation() {
    WSManager::instance->GetTeamLog();
    UIViewMgr::getInstance()->showView(UINAME::TeamInformation);
}

void TeamView::initData() {
    setTeamName();
    Node& slots = widget<Node>("teamMember");
    slots.removeAllChildren();
    const SocializeSystem& team = *SocializeSystem::instance;
    const std::vector<TeamMemberData> members = team.getMemberList();
    const float height = slots.size().height;
    // Empty slots are drawn as well, since they offer the invitation; members beyond the sixth get
    // no slot.
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slots fill rows of three from the top left. Slot 4 is in column 1 of row 1: x is 230 +
        // 326 = 556 and y is the height less 120 and 300.
        const Vec2 at{kFirstSlotX + static_cast<float>(slot % 3) * kSlotStep.width,
                      height - kSlotTop - static_cast<float>(slot / 3) * kSlotStep.height};
        const TeamMemberData* member = slot < std::ssize(members) ? &members[slot] : nullptr;
        // The cast relies on MemberDataType having the same numbers as checkType's results.
        const auto type = member ? static_cast<MemberDataType>(team.checkType(member->userId)) : MemberDataType::Empty;
        if (Ref<TeamItem> cell = TeamItem::create()) {
            cell->setPosition(at);
            cell->setData(member, type);
            slots.addChild(cell);
        }
        if (member && member->userId == team.leader) {
            addLeadImg({at.x - kLeaderOffset, at.y});
        }
        // The area hangs down from the slot's point, centred on it. It is made even when the cell
        // could not be created, so the slot still answers a tap.
        auto& area = addAt<ui::Layout>(slots, at, kSlotAnchor);
        area.setName(fmt::format("slot{}", slot));
        area.setSize(kSlotArea);
        // The record is a copy, since the member list may be replaced before the tap.
        onReleaseOf(area, [this, record = member ? std::optional(*member) : std::nullopt, type] {
            openSlot(record ? &*record : nullptr, type);
        });
    }
}

// `member` points into the record held by the tap's closure, so it must not be kept beyond the
// call; the player's card takes a copy. Both member branches send their request first, then show
// the view and give it the record, provided that showView returned one.
void TeamView::openSlot(const TeamMemberData* member, MemberDataType type) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (type == MemberDataType::Other && member) {
        WSManager::instance->getMemberPermission(static_cast<int>(member->userId));
        if (auto* detail = views.showView<TeamMemberView>(UINAME::TeamMember)) {
            detail->setMember(*member);
        }
    } else if (type == MemberDataType::Self && member) {
        WSManager::instance->GetOwnerPermissions();
        if (auto* own = views.showView<TeamPlayerView>(UINAME::TeamPlayer)) {
            own->setMember(*member);
        }
    } else {
        // Reached for an empty slot, and for any other pairing of type and record that the
        // branches above don't take. The friend data is requested before the invitation view is
        // shown.
        FriendModel::getInstance()->reqFriendData();
        views.showView(UINAME::TeamInvite);
    }
}

}  // namespace kyv
