#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// What anybody may know about a player.
struct PublicUserInfo {
    std::int64_t uid = 0;
    std::string username;
    int avatar = 0;
    int playerLevel = 0;
    bool haveDock = false;
    bool alreadySendFriendCoin = false;
    bool haveTeamBuilding = false;
};

/// The player's friends, those who ask to be, the last search and the player's own record. Main thread only.
class FriendModel : public BaseModel {
public:
    static FriendModel* getInstance();

    FriendModel() { init(); }

    void init();
    /// Empties the friends and the requests.
    void clearData();

    /// Asks for the friends, the requests and the waiting coins.
    void reqFriendData();
    void reqGetFriendList();
    void requestFriend(std::int64_t uid);
    void reqAcceptFriendRequest(std::int64_t uid);
    void reqGetPendingFriendList();
    void reqRemoveFriend(std::int64_t uid);
    /// Sends the friend a coin.
    void reqzengsongFriend(std::int64_t uid);
    /// Collects every waiting coin.
    void reqAllShouqu();
    void reqFindFriend(std::int64_t uid);
    void reqsayNoFriend(std::int64_t uid);
    void reqGetUserInfo();
    void reqFriendCoinGetNum();

    std::vector<PublicUserInfo> getFriendListData() const { return friendList_; }
    std::vector<PublicUserInfo> getReqAddFriendListData() const { return reqAddFriendList_; }
    std::vector<PublicUserInfo> getSearchUserData() const { return searchUserList_; }
    std::vector<PublicUserInfo> getHaveTeamBuildingList() const;
    /// Null until the server has sent it.
    const PublicUserInfo* getUsesrInfo() const { return userInfo_ ? &*userInfo_ : nullptr; }
    const PublicUserInfo* getFriendData(std::int64_t uid) const;
    int getFriendCoinGetNum() const { return friendCoinGetNum_; }
    void setFriendCoin(bool sent, std::int64_t uid);
    bool isHasFriendById(std::int64_t uid) const { return getFriendData(uid) != nullptr; }

    bool isHasSendAddFriend(std::int64_t uid) const { return sendAddFriendIds_.contains(uid); }
    void setHasSendAddFriend(std::int64_t uid) { sendAddFriendIds_.insert(uid); }
    void clearHasSendAddFriend() { sendAddFriendIds_.clear(); }
    /// Beyond `clearData`: the search, the own record, the coins and the requests sent go too, as the account does.
    void forgetAccount();

    void processedGetSearchUser(const std::string& body);

private:
    void onFriendList(const std::string& body);
    /// Someone asks to be a friend.
    void onAsked(const std::string& body);
    void onPendingList(const std::string& body);
    /// Someone has accepted the player's request.
    void onAdded(const std::string& body);
    void onUserInfo(const std::string& body);
    void onPendingCoins(const std::string& body);

    std::vector<PublicUserInfo> friendList_;
    std::vector<PublicUserInfo> reqAddFriendList_;
    std::vector<PublicUserInfo> searchUserList_;
    std::optional<PublicUserInfo> userInfo_;
    int friendCoinGetNum_ = 0;
    std::set<std::int64_t> sendAddFriendIds_;
};

}  // namespace kyv
