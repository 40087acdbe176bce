/*
 * Holds the chat partners and the lines of the current conversation, and decides which marks a
 * pushed line lights. Server replies replace either list whole and then post an event for the
 * views. `curTalkUid_`, set by `reqTalkMsgList`, ties the parts together: it tells which
 * conversation to fetch again after sending and which pushed lines belong to the stored one.
 * RequestHooks must be set before a request is made.
 */
#include "systems/social/TalkModel.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"

namespace kyv {
namespace {

Talk readTalk(const Json& talk) {
    const Json& user = talk["userInfo"];
    return {.id = talk["id"].asInt64(),
            .uid = user["uid"].asInt64(),
            .username = user["username"].asString(),
            .playerLevel = user["playerLevel"].asInt(),
            .alreadySendFriendCoin = user["alreadySendFriendCoin"].asBool()};
}

TalkMessage readMessage(const Json& message) {
    return {.content = message["content"].asString(),
            .contentType = message["contentType"].asInt(),
            .type = message["type"].asInt(),
            .time = message["time"].asInt64(),
            .senderId = message["senderId"].asInt64()};
}

// The records keep the order of the reply; `read` turns one element into a record, so both lists
// share this loop.
template <class Record>
std::vector<Record> readList(const std::string& body, Record (*read)(const Json&)) {
    std::vector<Record> records;
    const Json list = Json::parse(body);
    for (const Json& each : list.items()) {
        records.push_back(read(each));
    }
    return records;
}

// Only lights the point, never clears it; without a HUD nothing happens.
void lightChatPoint() {
    if (HudHooks* hud = HudHooks::get()) {
        hud->setTownRedPointInfo(TownSubBtn::Chat, true);
    }
}

}  // namespace

TalkModel* TalkModel::getInstance() {
    static TalkModel model;
    return &model;
}

void TalkModel::init() {
    using enum WSCommand;
    bindNetCommandEventCallBack({
        {GET_TALK_LIST,
         [this](const std::string& body) {
             talkPlayerList_ = readList(body, readTalk);
             postEvent(TalkEvent::UPDATE_TALK_PLAYER_LIST_VIEW);
         }},
        {GET_MESSAGE_LIST,
         [this](const std::string& body) {
             talkMsgList_ = readList(body, readMessage);
             postEvent(TalkEvent::UPDATE_TALK_MSG_LIST_VIEW);
         }},
        {SEND_MESSAGE,
         [this](const std::string& body) {
             // `reqSendMsg` does not store the sent line, so the conversation is fetched again to
             // show it. Another body than "OK" leaves the list as it is.
             if (body == "OK") {
                 reqTalkMsgList(curTalkUid_);
             }
         }},
        {MESSAGE_CALLBACK, [this](const std::string& body) { onPushed(body); }},
    });
}

void TalkModel::clearData() {
    talkMsgList_.clear();
    talkPlayerList_.clear();
}

void TalkModel::reqTalkPlayerList() { RequestHooks::instance->request(WSCommand::GET_TALK_LIST); }

void TalkModel::reqTalkMsgList(std::int64_t uid) {
    // Set before the reply arrives, so a line pushed meanwhile by this partner already joins the
    // list, until the reply replaces it.
    curTalkUid_ = uid;
    RequestHooks::instance->request(WSCommand::GET_MESSAGE_LIST, uid);
}

void TalkModel::reqSendMsg(std::int64_t uid, const std::string& text) {
    RequestHooks::instance->request(WSCommand::SEND_MESSAGE, uid, text);
}

void TalkModel::reqzengsongFriend(std::int64_t uid) {
    RequestHooks::instance->request(WSCommand::SEND_FRIEND_COIN, uid);
}

// The entry is local: no request is sent, no event is posted, and a partner already listed is not
// looked for. The next GET_TALK_LIST reply replaces it with the rest.
void TalkModel::addTalkPlayerUid(std::int64_t uid, const std::string& name, int level) {
    talkPlayerList_.push_back({.id = uid, .uid = uid, .username = name, .playerLevel = level});
}

// A line of the open conversation joins it. The sender's mark is lit unless the chat screen is open, and the HUD's
// chat point too unless the line comes from the partner with whom the screen was opened.
void TalkModel::onPushed(const std::string& body) {
    const Json line = Json::parse(body);
    const TalkMessage message = readMessage(line);
    // The friend list is no judge of the sender: the friends screen and the pier empty it until it is asked for
    // again, and a friend's line must still mark its sender meanwhile.
    if (!line.isObject() || message.senderId <= 0) {
        return log::warning("chat: a line from no sender is dropped: {}", body);
    }
    // `curTalkUid_` starts at -1 and only positive senders get this far, so no line matches before
    // a conversation is first asked for.
    if (message.senderId == curTalkUid_) {
        talkMsgList_.push_back(message);
        postEvent(TalkEvent::UPDATE_TALK_MSG_LIST_VIEW);
    }
    const int sender = static_cast<int>(message.senderId);
    if (UIViewMgr::getInstance()->getView(UINAME::Talk)) {
        CollectionSystem::instance->setTalkUnread(sender, false);
        // With the chat opened with 7, a line from 7 lights nothing, while one from 9 lights the
        // HUD's point. An empty `chatOpenedWith` differs from every sender, so the point is lit
        // then too.
        if (chatOpenedWith != message.senderId) {
            lightChatPoint();
        }
        return;
    }
    CollectionSystem::instance->setTalkUnread(sender, true);
    if (markFriendCell) {
        markFriendCell(message.senderId);
    }
    lightChatPoint();
}

}  // namespace kyv
