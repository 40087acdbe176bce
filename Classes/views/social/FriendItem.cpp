/*
 * Runs one cell of the friend lists, which serves as a friend, an incoming request or a search
 * result. setData copies the user and shows the buttons that fit the cell type, and the tap
 * handlers then act on that copy through FriendModel, or open the chat. setData must therefore
 * come before any tap can be useful.
 */
#include "views/social/FriendItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "views/social/TalkView.h"

namespace kyv {
namespace {

constexpr const char* kSentPicture = "friend/yisong.png";
/// A file of its own, not a frame of the sheet.
constexpr const char* kGiftPicture = "friend/friend_btn_present.png";
constexpr float kFriendHeadScale = 0.5f;

}  // namespace

Ref<FriendItem> FriendItem::create() { return createNode<FriendItem>("game/friend/friendItem.csb"); }

void FriendItem::initUI() {
    // All buttons start hidden, and setData brings back those of the cell's type.
    for (const char* name : {"Image_talk", "Image_zengsong", "Image_ok", "Image_no", "Image_new", "Image_add"}) {
        setShown(name, false);
    }
}

void FriendItem::bindEvents() {
    onTap("Image_talk", [this] { talk(); });
    onTap("Image_zengsong", [this] {
        FriendModel::getInstance()->reqzengsongFriend(user_.uid);
        // The picture changes and touch goes off at once, without waiting for an answer, so a
        // second tap sends nothing.
        showSent();
        FriendModel::getInstance()->setFriendCoin(true, user_.uid);
    });
    onTap("Image_ok", [this] { FriendModel::getInstance()->reqAcceptFriendRequest(user_.uid); });
    onTap("Image_no", [this] { FriendModel::getInstance()->reqsayNoFriend(user_.uid); });
    onTap("Image_add", [this] { add(); });
}

void FriendItem::setData(const PublicUserInfo* user, CellType type) {
    cellType_ = type;
    // Without a user only the type changes; the texts, the buttons and the stored user stay as
    // they were.
    if (!user) {
        return;
    }
    user_ = *user;
    // Each type names the buttons to hide as well as those to show, so a cell can be filled again
    // with another type.
    const auto show = [this](std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden) {
        for (const char* name : shown) {
            setShown(name, true);
        }
        for (const char* name : hidden) {
            setShown(name, false);
        }
    };
    switch (type) {
        case CellType::Friend: {
            show({"Image_talk", "Image_zengsong"}, {"Image_ok", "Image_no", "Image_add"});
            if (user_.alreadySendFriendCoin) {
                showSent();
            } else {
                // Undoes what showSent may have left from an earlier user in the same cell.
                ui::Image& gift = widget<ui::Image>("Image_zengsong");
                gift.setPicture(kGiftPicture);
                gift.setTouchEnabled(true);
            }
            break;
        }
        case CellType::Asking: show({"Image_ok", "Image_no"}, {"Image_talk", "Image_zengsong", "Image_add"}); break;
        case CellType::Found:
            show({"Image_add"}, {"Image_talk", "Image_zengsong", "Image_ok", "Image_no"});
            // Someone who is already a friend gets a text in place of the add button.
            if (FriendModel::getInstance()->isHasFriendById(user_.uid)) {
                setShown("Image_add", false);
                setShown("txt_add", true);
            }
            break;
    }
    setText("txt_name", user_.username);
    setText("txt_level", fmt::format("{}级", user_.playerLevel));
    // Compared after the name is set, since the width follows the text: a name 180 wide in a panel
    // of 150 shows txt_shenlv.
    setShown("txt_shenlv", widget("txt_name").size().width > widget("Panel_name").size().width);
    ui::Image& head = widget<ui::Image>("Image_head");
    head.setPicture("card_avatar_1");
    head.setScale(kFriendHeadScale);
}

void FriendItem::showSent() {
    ui::Image& gift = widget<ui::Image>("Image_zengsong");
    gift.setTouchEnabled(false);
    gift.setPicture(kSentPicture);
}

// Opens the chat with this user, clears the unread mark and then hides the friends screen. The
// mark is cleared even if no chat view is returned.
void FriendItem::talk() {
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (auto* chat = views.showView<TalkView>(UINAME::Talk)) {
        chat->setTalkId(user_);
    }
    CollectionSystem::instance->setTalkUnread(static_cast<int>(user_.uid), false);
    views.hideView(UINAME::Friend, true);
}

void FriendItem::add() {
    FriendModel& friends = *FriendModel::getInstance();
    // A user asked before gets only the message, so no second request is sent.
    if (friends.isHasSendAddFriend(user_.uid)) {
        return showToast("已添加过好友!");
    }
    friends.requestFriend(user_.uid);
    friends.setHasSendAddFriend(user_.uid);
}

}  // namespace kyv
