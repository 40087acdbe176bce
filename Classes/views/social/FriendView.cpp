/*
 * Shows the friends screen and keeps its list in step with FriendModel. Opening it empties the
 * model and asks the server for the list and the coin count; the cells are built later, when the
 * update event runs updateScorllData. That method also fills a map from user id to cell, through
 * which an arriving talk line finds the cell to mark. The search tab is a child view made on its
 * first use, and the list panel is hidden while it shows.
 */
#include "views/social/FriendView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/friends/FriendModel.h"
#include "systems/game/HudHooks.h"
#include "systems/social/TalkModel.h"
#include "views/social/FriendAddView.h"
#include "views/social/FriendItem.h"

namespace kyv {
namespace {

constexpr Size kFriendCellArea{315, 210};
constexpr int kFriendCellsPerRow = 3;
constexpr float kFriendCellMargin = 20;
/// The tabs stay above what the pages draw.
constexpr float kTabOrder = 10;

// The row is the tab number less one; column 0 is the plain picture and column 1 the selected one.
constexpr std::string_view kTabPictures[][2] = {
    {"friend/btn_list.png", "friend/btn_list_select.png"},
    {"friend/btn_add.png", "friend/btn_add_select.png"},
};

std::string friendTabName(int tab) { return fmt::format("Image_tab{}", tab); }

// A line that arrives while this screen is open marks the sender's cell.
void markFriendCellOf(std::int64_t uid) {
    // TalkModel is given a plain function and no pointer to the view, so the screen is looked up
    // at each call. With no screen open, or no cell for the sender, nothing happens.
    if (auto* friends = UIViewMgr::getInstance()->getView<FriendView>(UINAME::Friend)) {
        if (FriendItem* cell = friends->cellOf(uid)) {
            cell->setTalkRedPoint(true);
        }
    }
}

}  // namespace

void layOutFriendCells(ui::ScrollView& scroll, Size sceneInner, const std::vector<Ref<FriendItem>>& cells) {
    // Rounds up, so that a last row that is not full still counts: 7 cells give (7 + 2) / 3 = 3
    // rows, 630 high.
    const int rows = (static_cast<int>(cells.size()) + kFriendCellsPerRow - 1) / kFriendCellsPerRow;
    const float height = std::max(sceneInner.height, static_cast<float>(rows) * kFriendCellArea.height);
    scroll.setInnerSize({sceneInner.width, height});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int index = static_cast<int>(i);
        auto& area = scroll.add<ui::Layout>(kFriendCellArea);
        area.setAnchor({0, 1});
        // The area hangs from its top left corner and y grows upwards, so rows count down from the
        // full height: cell 4 is in column 1 of row 1, at x 335 and y height - 210.
        area.setPosition({static_cast<float>(index % kFriendCellsPerRow) * kFriendCellArea.width + kFriendCellMargin,
                          height - static_cast<float>(index / kFriendCellsPerRow) * kFriendCellArea.height});
        cells[i]->setPosition({kFriendCellArea.width / 2, kFriendCellArea.height / 2});
        area.addChild(cells[i]);
    }
}

Ref<FriendView> FriendView::create() {
    return createView<FriendView>("game/friend/friendView.csb", {"plist/friend.plist"});
}

// Defined here, where FriendAddView and FriendItem are complete types; the header only declares
// their names.
FriendView::~FriendView() = default;

void FriendView::initUI() {
    adaptiveMaskLayer("layout_bg");
    // Taken before a list is laid out, because layOutFriendCells changes the inner size. With the
    // scene's own size kept, a shorter list shrinks the content again.
    innerSize_ = widget<ui::ScrollView>("ScrollView_friend").innerSize();
    TalkModel::getInstance()->markFriendCell = markFriendCellOf;
    FriendModel& friends = *FriendModel::getInstance();
    friends.clearData();
    friends.reqFriendData();
    friends.reqFriendCoinGetNum();
    // curTab_ is already 1, so this only gives the first tab its selected picture and returns
    // before the panels are touched.
    selectTab(1);
    if (friends.getFriendCoinGetNum() > 0) {
        setShouquRedPoint(true);
    }
}

void FriendView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    for (const int tab : {1, 2}) {
        ui::Widget& button = widget(friendTabName(tab));
        button.setGlobalOrder(kTabOrder);
        onTap(button, [this, tab] { selectTab(tab); });
    }
    onTap("Image_shouqu", [this] { collectAll(); });
    addEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW, [this] { updateScorllData(); });
}

void FriendView::setShouquRedPoint(bool on) { setShown("shouqu_redPoint", on); }

void FriendView::selectTab(int tab) {
    const auto picture = [this](int which, bool selected) {
        if (which == 1 || which == 2) {
            setPicture(friendTabName(which), kTabPictures[which - 1][selected ? 1 : 0]);
        }
    };
    // The old tab goes plain before the new one is lit. In the other order, choosing the current
    // tab again would leave it plain.
    picture(curTab_, false);
    picture(tab, true);
    if (tab == curTab_) {
        return;
    }
    if (tab == 1) {
        if (addPage_) {
            addPage_->setVisible(false);
        }
        setShown("Panel_main", true);
    } else if (tab == 2) {
        // Once made, the page is kept and only shown or hidden, so it outlives a switch back to
        // the list.
        if (!addPage_) {
            addPage_ = FriendAddView::create();
            addChildView(addPage_);
        }
        addPage_->setVisible(true);
        setShown("Panel_main", false);
    }
    curTab_ = tab;
    FriendModel::getInstance()->clearHasSendAddFriend();
}

// Those who ask come first, then the friends, each in the model's order.
void FriendView::updateScorllData() {
    // Emptied together with the scroll view, so that cellOf does not hand out a cell that has left
    // the list.
    itemByUid_.clear();
    ui::ScrollView& scroll = widget<ui::ScrollView>("ScrollView_friend");
    scroll.removeAllChildren();
    const FriendModel& friends = *FriendModel::getInstance();
    std::vector<std::pair<PublicUserInfo, FriendItem::CellType>> entries;
    for (const PublicUserInfo& user : friends.getReqAddFriendListData()) {
        entries.emplace_back(user, FriendItem::CellType::Asking);
    }
    for (const PublicUserInfo& user : friends.getFriendListData()) {
        entries.emplace_back(user, FriendItem::CellType::Friend);
    }
    std::vector<Ref<FriendItem>> cells;
    for (const auto& [user, type] : entries) {
        Ref<FriendItem> cell = FriendItem::create();
        cell->setData(&user, type);
        cell->setTalkRedPoint(CollectionSystem::instance->checkTalkUnreadByUid(static_cast<int>(user.uid)));
        // A user in both lists gets two cells; the map then keeps the later one, the friend's.
        itemByUid_.insert_or_assign(user.uid, cell);
        cells.push_back(std::move(cell));
    }
    layOutFriendCells(scroll, innerSize_, cells);
}

FriendItem* FriendView::cellOf(std::int64_t uid) const {
    const auto found = itemByUid_.find(uid);
    return found == itemByUid_.end() ? nullptr : found->second.get();
}

// The count stays: the server's "OK" says that the coins were collected.
void FriendView::collectAll() {
    FriendModel& friends = *FriendModel::getInstance();
    if (friends.getFriendCoinGetNum() < 1) {
        return showToast("没有什么可收取的。");
    }
    friends.reqAllShouqu();
    // The red points go out as soon as the request is sent, without waiting for its answer. The
    // town's is skipped when there is no HUD.
    if (HudHooks* hud = HudHooks::get()) {
        hud->setTownRedPointInfo(TownSubBtn::FriendCoins, false);
    }
    setShouquRedPoint(false);
}

}  // namespace kyv
