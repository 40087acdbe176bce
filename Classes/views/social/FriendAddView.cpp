/*
 * Searches for a player by the number typed in and lists the answer as cells with an add button.
 * The tap only sends the request; the cells are built later, when the friend event arrives and
 * updateScorllData reads the result from FriendModel.
 */
#include "views/social/FriendAddView.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "systems/friends/FriendModel.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"

namespace kyv {

Ref<FriendAddView> FriendAddView::create() { return createNode<FriendAddView>("game/friend/friendAddView.csb"); }

// Kept as the scene has it, so that each result is laid out from the same starting size.
void FriendAddView::initUI() { innerSize_ = widget<ui::ScrollView>("ScrollView_friend").innerSize(); }

void FriendAddView::bindEvents() {
    ui::TextField& field = widget<ui::TextField>("TextField__find");
    field.onChange = [this, &field](ui::TextField::Change) { inputText_ = field.string(); };
    onTap("Image_find", [this] { FriendModel::getInstance()->reqFindFriend(leadingInt(inputText_)); });
    addEvent(FriendEvent::UPDATE_FRIEND_REQ_ADD_LIST_VIEW, [this] { updateScorllData(); });
}

void FriendAddView::updateScorllData() {
    ui::ScrollView& scroll = widget<ui::ScrollView>("ScrollView_friend");
    scroll.removeAllChildren();
    std::vector<Ref<FriendItem>> cells;
    for (const PublicUserInfo& user : FriendModel::getInstance()->getSearchUserData()) {
        Ref<FriendItem> cell = FriendItem::create();
        // The cell copies the user, so the pointer is needed only during this call.
        cell->setData(&user, FriendItem::CellType::Found);
        cells.push_back(std::move(cell));
    }
    layOutFriendCells(scroll, innerSize_, cells);
}

}  // namespace kyv
