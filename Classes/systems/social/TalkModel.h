#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// A chat partner.
struct Talk {
    std::int64_t id = 0;
    std::int64_t uid = 0;
    std::string username;
    int playerLevel = 0;
    bool alreadySendFriendCoin = false;
};

/// One line of a chat.
struct TalkMessage {
    std::string content;
    int contentType = 0;
    int type = 0;
    std::int64_t time = 0;
    std::int64_t senderId = 0;
};

/// Chat between friends: the partners, the lines of the open conversation, and the marks that a line from someone
/// else lights. The screens above fill the hooks while they are open. Main thread.
class TalkModel : public BaseModel {
public:
    static TalkModel* getInstance();

    TalkModel() { init(); }

    void init();
    /// Empties both lists; the open conversation's partner stays.
    void clearData();

    void reqTalkPlayerList();
    /// Opens the conversation with that partner.
    void reqTalkMsgList(std::int64_t uid);
    /// The text goes as the last field, as it stands.
    void reqSendMsg(std::int64_t uid, const std::string& text);
    void reqzengsongFriend(std::int64_t uid);

    std::vector<TalkMessage> getTalkMsgList() const { return talkMsgList_; }
    std::vector<Talk> getTalkPlayerListData() const { return talkPlayerList_; }
    void addTalkPlayerUid(std::int64_t uid, const std::string& name, int level);
    std::int64_t curTalkUid() const { return curTalkUid_; }

    // Filled from above

    /// The partner with whom the open chat screen was opened; nothing while it is closed.
    std::optional<std::int64_t> chatOpenedWith;
    /// Lights the chat mark of the sender's cell on the open friends screen.
    std::function<void(std::int64_t uid)> markFriendCell;

private:
    void onPushed(const std::string& body);

    std::vector<Talk> talkPlayerList_;
    std::vector<TalkMessage> talkMsgList_;
    std::int64_t curTalkUid_ = -1;
};

}  // namespace kyv
