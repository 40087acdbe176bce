/*
 * Keeps the player's friend lists in step with the server. The req methods only send a command;
 * the answers and the server's pushes come back through the table bound in init, whose handlers
 * parse the body, store the result and then post events that tell the views to read it again. An
 * accepted, removed or rejected friend is not edited locally: the "OK" triggers a fresh fetch.
 * Pushes of a single user go through a check that drops malformed bodies before they reach the
 * lists.
 */
#include "systems/friends/FriendModel.h"

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"

namespace kyv {
namespace {

PublicUserInfo readUser(const Json& user) {
    // Designated initializers must follow the order in which PublicUserInfo declares its fields,
    // so a new field goes in the same place in both.
    return {.uid = user["uid"].asInt64(),
            .username = user["username"].asString(),
            .avatar = user["avatar"].asInt(),
            .playerLevel = user["playerLevel"].asInt(),
            .haveDock = user["haveDock"].asBool(),
            .alreadySendFriendCoin = user["alreadySendFriendCoin"].asBool(),
            .haveTeamBuilding = user["haveTeamBuilding"].asBool()};
}

/// One pushed user, or none, with a log line, when the body is no object: a record of nobody would join the lists.
std::optional<PublicUserInfo> readOneUser(WSCommand command, const std::string& body) {
    const Json user = Json::parse(body);
    if (!user.isObject()) {
        logRejected(command, body);
        return std::nullopt;
    }
    return readUser(user);
}

std::vector<PublicUserInfo> readUsers(const std::string& body) {
    std::vector<PublicUserInfo> users;
    const Json list = Json::parse(body);
    for (const Json& user : list.items()) {
        users.push_back(readUser(user));
    }
    return users;
}

// Without a HUD the change is dropped, not kept for later.
void setRedPoint(TownSubBtn button, bool on) {
    if (HudHooks* hud = HudHooks::get()) {
        hud->setTownRedPointInfo(button, on);
    }
}

// RequestHooks::instance must be set before any req method runs, as it is used here without a null
// check.
template <class... Args>
void request(WSCommand command, const Args&... args) {
    RequestHooks::instance->request(command, args...);
}

}  // namespace

// The first call constructs the model, and its constructor runs init, so the handlers are bound
// from that call on.
FriendModel* FriendModel::getInstance() {
    static FriendModel model;
    return &model;
}

void FriendModel::init() {
    using enum WSCommand;
    // The changes are answered "OK", upon which the lists are asked for again rather than edited here.
    const auto granted = [](std::function<void()> then) {
        // Any body other than exactly "OK" is ignored, so a refused change leaves the lists and
        // the views as they were.
        return [then = std::move(then)](const std::string& body) {
            if (body == "OK") {
                then();
            }
        };
    };
    // One "OK" costs three requests, as reqFriendData fetches the friends, the applicants and the
    // coin count together.
    const auto askAgain = granted([this] { reqFriendData(); });
    // The handlers capture this, so the model has to outlive the binding; the static instance
    // lasts until the program exits.
    bindNetCommandEventCallBack({
        {GET_FRIEND_LIST, [this](const std::string& body) { onFriendList(body); }},
        {REQUEST_FRIEND_CALLBACK, [this](const std::string& body) { onAsked(body); }},
        {GET_PENDING_FRIEND_LIST, [this](const std::string& body) { onPendingList(body); }},
        {SEARCH_USER, [this](const std::string& body) { processedGetSearchUser(body); }},
        {ADD_FRIEND_CALLBACK, [this](const std::string& body) { onAdded(body); }},
        {GET_USER_INFO, [this](const std::string& body) { onUserInfo(body); }},
        {GET_PENDING_FRIEND_COIN, [this](const std::string& body) { onPendingCoins(body); }},
        {REQUEST_FRIEND, granted([] { showToast("已发送添加请求！"); })},
        {COLLECT_ALL_FRIEND_COIN, granted([] { showToast("收取成功！"); })},
        {CHANGE_USERNAME, granted([] { postEvent(FriendEvent::CHANGE_USERNAME_OK); })},
        {ACCEPT_FRIEND_REQUEST, askAgain},
        {REMOVE_FRIEND, askAgain},
        {REJECT_FRIEND_APPLICATION, askAgain},
    });
}

void FriendModel::clearData() {
    friendList_.clear();
    reqAddFriendList_.clear();
}

void FriendModel::forgetAccount() {
    clearData();
    searchUserList_.clear();
    // getUsesrInfo returns null from here until the next GET_USER_INFO reply, and pointers it gave
    // out earlier are no longer valid.
    userInfo_.reset();
    friendCoinGetNum_ = 0;
    clearHasSendAddFriend();
}

// The three replies fill separate members, so they may arrive in any order.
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

// Filters a copy, so friendList_ keeps the friends without a team building.
std::vector<PublicUserInfo> FriendModel::getHaveTeamBuildingList() const {
    std::vector<PublicUserInfo> friends = friendList_;
    std::erase_if(friends, [](const PublicUserInfo& user) { return !user.haveTeamBuilding; });
    return friends;
}

// The pointer leads into friendList_, so use it at once: a new list, an added friend or clearData
// can leave it dangling.
const PublicUserInfo* FriendModel::getFriendData(std::int64_t uid) const {
    const auto found = std::ranges::find(friendList_, uid, &PublicUserInfo::uid);
    return found == friendList_.end() ? nullptr : &*found;
}

// Changes the local record only: it sends no request and posts no event, and an unknown uid does
// nothing.
void FriendModel::setFriendCoin(bool sent, std::int64_t uid) {
    if (const auto found = std::ranges::find(friendList_, uid, &PublicUserInfo::uid); found != friendList_.end()) {
        found->alreadySendFriendCoin = sent;
    }
}

void FriendModel::processedGetSearchUser(const std::string& body) {
    searchUserList_ = readUsers(body);
    // The event is withheld for "ERROR", though the previous results have already been replaced by
    // then.
    if (body != "ERROR") {
        postEvent(FriendEvent::UPDATE_FRIEND_REQ_ADD_LIST_VIEW);
    }
}

void FriendModel::onFriendList(const std::string& body) {
    // The list is replaced before the events go out, so that listeners which read it back get the
    // new friends.
    friendList_ = readUsers(body);
    postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
    postEvent(GameCustomEvent::UPDATE_PIERVISIT_FRIEND_VIEW);
    postEvent(GameCustomEvent::UPDATE_TEAM_FIND_DATA);
}

void FriendModel::onAsked(const std::string& body) {
    const std::optional<PublicUserInfo> user = readOneUser(WSCommand::REQUEST_FRIEND_CALLBACK, body);
    if (!user) {
        return;
    }
    reqAddFriendList_.push_back(*user);
    postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
    setRedPoint(TownSubBtn::Friends, true);
}

void FriendModel::onPendingList(const std::string& body) {
    reqAddFriendList_ = readUsers(body);
    // Follows the fetched list both ways: one applicant lights the point, an empty list puts it
    // out.
    setRedPoint(TownSubBtn::Friends, !reqAddFriendList_.empty());
    postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
}

void FriendModel::onAdded(const std::string& body) {
    const std::optional<PublicUserInfo> user = readOneUser(WSCommand::ADD_FRIEND_CALLBACK, body);
    // A friend already listed is not added twice: if uid 7 is there, another push for 7 changes
    // nothing and posts no event.
    if (user && !isHasFriendById(user->uid)) {
        friendList_.push_back(*user);
        postEvent(FriendEvent::UPDATE_FRIEND_LIST_VIEW);
    }
}

void FriendModel::onUserInfo(const std::string& body) {
    const std::optional<PublicUserInfo> user = readOneUser(WSCommand::GET_USER_INFO, body);
    if (!user) {
        return;
    }
    userInfo_ = *user;
    postEvent(FriendEvent::UPDATE_USER_INFO);
    postEvent(GameCustomEvent::UPDATE_MAILBOX_VIEW);
}

void FriendModel::onPendingCoins(const std::string& body) {
    friendCoinGetNum_ = leadingInt(body);
    // A body that starts with 3 stores 3 and lights the point; 0 is stored without touching the
    // HUD.
    if (friendCoinGetNum_ >= 1) {
        setRedPoint(TownSubBtn::FriendCoins, true);
    }
}

}  // namespace kyv
