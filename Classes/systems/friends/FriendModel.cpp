#include "systems/friends/FriendModel.h"

#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

PublicUserInfo readUser(const Json& user) {
    return {.uid = user["uid"].asInt64(),
            .username = user["username"].asString(),
            .avatar = user["avatar"].asInt(),
            .playerLevel = user["playerLevel"].asInt(),
            .haveDock = user["haveDock"].asBool(),
            .alreadySendFriendCoin = user["alreadySendFriendCoin"].asBool(),
            .haveTeamBuilding = user["haveTeamBuilding"].asBool()};
}

std::vector<PublicUserInfo> readUsers(const std::string& body) {
    std::vector<PublicUserInfo> users;
    const Json list = Json::parse(body);
    for (const Json& user : list.items()) {
        users.push_back(readUser(user));
    }
    return users;
}

void setRedPoint(TownSubBtn button, bool on) {
    if (MainView* hud = MainGame::hud()) {
        hud->setTownRedPointInfo(button, on);
    }
}

template <class... Args>
void request(WSCommand command, const Args&... args) {
    WSManager::instance->request(command, args...);
}

}  // namespace

FriendModel* FriendModel::getInstance() {
    static FriendModel model;
    return &model;
}

void FriendModel::init() {
    bindNetCommandEventCallBack(
        [this](int command, const std::string& body) { onFrame(static_cast<WSCommand>(command), body); });
}

void FriendModel::clearData() {
    friendList_.clear();
    reqAddFriendList_.clear();
}

void FriendModel::reqFriendData() {
    reqGetFriendList();
    reqGetPendingFriendList();
    reqFriendCoinGetNum();
}

void FriendModel::reqGetFriendList() { request(WSCommand::GET_FRIEND_LIST); }
void FriendModel::requestFriend(std::int64_t uid) { request(WSCommand::REQUEST_FRIEND, uid); }
void FriendModel::reqAcceptFriendRequest(std::int64_t uid) { request(WSCommand::ACCEPT_FRIEND_REQUEST, uid); }
void FriendModel::reqGetPendingFriendList() { request(WSCommand::GET_PENDING_FRIEND_LIST); }
void FriendModel::reqRemoveFriend(std::int64_t uid) { request(WSCommand::REMOVE_FRIEND, uid); }
void FriendModel::reqzengsongFriend(std::int64_t uid) { request(WSCommand::SEND_FRIEND_COIN, uid); }
void FriendModel::reqAllShouqu() { request(WSCommand::COLLECT_ALL_FRIEND_COIN); }
void FriendModel::reqFindFriend(std::int64_t uid) { request(WSCommand::SEARCH_USER, uid); }
void FriendModel::reqsayNoFriend(std::int64_t uid) { request(WSCommand::REJECT_FRIEND_APPLICATION, uid); }
void FriendModel::reqGetUserInfo() { request(WSCommand::GET_USER_INFO); }
void FriendModel::reqFriendCoinGetNum() { request(WSCommand::GET_PENDING_FRIEND_COIN); }

std::vector<PublicUserInfo> FriendModel::getHaveTeamBuildingList() const {
    std::vector<PublicUserInfo> friends = friendList_;
    std::erase_if(friends, [](const PublicUserInfo& user) { return !user.haveTeamBuilding; });
    return friends;
}

const PublicUserInfo* FriendModel::getFriendData(std::int64_t uid) const {
    const auto found = std::ranges::find(friendList_, uid, &PublicUserInfo::uid);
    return found == friendList_.end() ? nullptr : &*found;
}

void FriendModel::setFriendCoin(bool sent, std::int64_t uid) {
    if (const auto found = std::ranges::find(friendList_, uid, &PublicUserInfo::uid); found != friendList_.end()) {
        found->alreadySendFriendCoin = sent;
    }
}

void FriendModel::processedGetSearchUser(const std::string& body) {
    searchUserList_ = readUsers(body);
    if (body != "ERROR") {
        postEvent(FriendEvent::UPDATE_FRIEND_REQ_ADD_LIST_VIEW);
    }
}

void FriendModel::onFrame(WSCommand command, const std::string& body) {
    if (body == "OK") {
        onGranted(command);
    }
    switch (command) {
        case WSCommand::GET_FRIEND_LIST:
            friendList_ = readUsers(body);
            postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
            postEvent(GameCustomEvent::UPDATE_PIERVISIT_FRIEND_VIEW);
            postEvent(GameCustomEvent::UPDATE_TEAM_FIND_DATA);
            break;
        case WSCommand::REQUEST_FRIEND_CALLBACK:
            reqAddFriendList_.push_back(readUser(Json::parse(body)));
            postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
            setRedPoint(TownSubBtn::Friends, true);
            break;
        case WSCommand::GET_PENDING_FRIEND_LIST:
            reqAddFriendList_ = readUsers(body);
            setRedPoint(TownSubBtn::Friends, !reqAddFriendList_.empty());
            postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
            break;
        case WSCommand::SEARCH_USER: processedGetSearchUser(body); break;
        case WSCommand::ADD_FRIEND_CALLBACK:
            if (const PublicUserInfo user = readUser(Json::parse(body)); !isHasFriendById(user.uid)) {
                friendList_.push_back(user);
                postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
            }
            break;
        case WSCommand::GET_USER_INFO:
            userInfo_ = readUser(Json::parse(body));
            postEvent(FriendEvent::UPDATE_USER_INFO);
            postEvent(GameCustomEvent::UPDATE_MAILBOX_VIEW);
            break;
        case WSCommand::GET_PENDING_FRIEND_COIN:
            friendCoinGetNum_ = leadingInt(body);
            if (friendCoinGetNum_ >= 1) {
                setRedPoint(TownSubBtn::FriendCoins, true);
            }
            break;
        default: break;
    }
}

void FriendModel::onGranted(WSCommand command) {
    switch (command) {
        case WSCommand::REQUEST_FRIEND: return showToast("已发送添加请求！");
        case WSCommand::COLLECT_ALL_FRIEND_COIN: return showToast("收取成功！");
        case WSCommand::CHANGE_USERNAME: return postEvent(FriendEvent::CHANGE_USERNAME_OK);
        case WSCommand::ACCEPT_FRIEND_REQUEST:
        case WSCommand::REMOVE_FRIEND:
        case WSCommand::REJECT_FRIEND_APPLICATION: return reqFriendData();
        default: return;
    }
}

}  // namespace kyv
