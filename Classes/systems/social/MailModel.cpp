/*
 * Keeps the player's system mails in a map by id, filled from server replies and pushes, and turns
 * reading, receiving and deleting into requests. Reading or deleting a single mail changes the map
 * at once, while a reward counts as received only when its reply comes. Those replies are matched
 * through a queue of asked ids, so a request for a reward has to go through `reqReceiveMailItem`
 * to be matched. Receive-all is a chain: each successful reply sends the next request.
 */
#include "systems/social/MailModel.h"

#include <algorithm>

#include "engine/io/Json.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"

namespace kyv {
namespace {

// Gives nothing when the reward holds an item that `knowsItems` does not accept; both callers then
// leave the whole mail out instead of storing it with part of its reward.
std::optional<Mail> parseMail(const Json& json) {
    Mail mail{.id = json["id"].asInt(),
              .title = json["title"].asString(),
              .content = json["content"].asString(),
              .sender = json["sender"].asString(),
              .canRead = json["canRead"].asBool(),
              .canReceive = json["canReceive"].asBool(),
              .sendDate = json["sendDate"].asInt64(),
              .expireTime = json["expireTime"].asInt64()};
    if (const Json& reward = json["reward"]; reward.isObject()) {
        MailReward& read = mail.reward.emplace(MailReward{.cityExp = reward["cityExp"].asInt64(),
                                                          .cardExp = reward["cardExp"].asInt64(),
                                                          .money = reward["money"].asInt(),
                                                          .rechargeableCoin = reward["rechargeableCoin"].asInt()});
        std::vector<int> itemIds;
        for (const Json& item : reward["itemList"].items()) {
            read.itemList.push_back({.itemId = item["itemId"].asInt(), .amount = item["amount"].asInt()});
            itemIds.push_back(read.itemList.back().itemId);
        }
        // The ids are gathered first so that one call judges the whole list. With no ItemProvider
        // the check is passed over and the mail is kept.
        if (ItemProvider::instance && !ItemProvider::instance->knowsItems(itemIds, "mail", mail.id)) {
            return std::nullopt;
        }
    }
    return mail;
}

// Without RequestHooks the request is dropped, and the caller is not told.
template <class... Args>
void request(WSCommand command, const Args&... args) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(command, args...);
    }
}

void countUnread() {
    if (MailBoxSystem::instance) {
        MailBoxSystem::instance->setSystemMail();
    }
}

}  // namespace

MailModel* MailModel::getInstance() {
    static MailModel model;
    return &model;
}

// READ_MAIL and DELETE_MAIL get no handler here, which is why `readMail` and `deletMial` change
// the map themselves. The handlers hold `this`, so the model has to outlive their binding.
MailModel::MailModel() {
    using enum WSCommand;
    bindNetCommandEventCallBack({
        {GET_MAIL_LIST, [this](const std::string& body) { processedGetMailList(body); }},
        {RECEIVE_MAIL_ITEMS, [this](const std::string& body) { processedReceiveMailCallback(body); }},
        {RECEIVE_MAIL_CALLBACK, [this](const std::string& body) { processedReceiveCallback(body); }},
        {DELETE_READ_MAIL, [this](const std::string& body) { processedDeleteReadMail(body); }},
    });
}

void MailModel::reqGetMailList() { request(WSCommand::GET_MAIL_LIST); }
void MailModel::reqReadMail(int id) { request(WSCommand::READ_MAIL, id); }

void MailModel::reqReceiveMailItem(int id) {
    // The id is queued before the request goes out, so the queue has the order of sending.
    askedReceipts_.push_back(id);
    request(WSCommand::RECEIVE_MAIL_ITEMS, id);
}

void MailModel::reqDeleteMail(int id) { request(WSCommand::DELETE_MAIL, id); }
void MailModel::reqDeleteReadMail() { request(WSCommand::DELETE_READ_MAIL); }

// The pointers lead into the map's nodes: adding other mails leaves them valid, but deleting a
// mail or reloading the list ends them.
std::vector<const Mail*> MailModel::getMailList() const {
    std::vector<const Mail*> list;
    list.reserve(mails_.size());
    for (const auto& [id, mail] : mails_) {
        list.push_back(&mail);
    }
    return list;
}

const Mail* MailModel::getMail(int id) const {
    const auto found = mails_.find(id);
    return found == mails_.end() ? nullptr : &found->second;
}

int MailModel::getNewMail() const {
    return static_cast<int>(std::ranges::count_if(mails_, [](const auto& entry) { return entry.second.canRead; }));
}

void MailModel::readMail(int id) {
    if (const auto found = mails_.find(id); found != mails_.end() && found->second.canRead) {
        // With the flag cleared here, opening the same mail again sends no second request.
        found->second.canRead = false;
        reqReadMail(id);
    }
    countUnread();
}

void MailModel::deletMial(int id) {
    const auto found = mails_.find(id);
    if (found == mails_.end()) {
        return;
    }
    if (found->second.canReceive) {
        return showToast("还没有领取物品。");
    }
    mails_.erase(found);
    reqDeleteMail(id);
    postEvent(GameCustomEvent::UPDATE_MAIL_VIEW);
}

void MailModel::getRewardAllMail() {
    receiveAll = true;
    askNextInChain();
}

// Skipping asked mails keeps a reward from being requested twice. Say 3, 5 and 8 wait and 5 was
// already asked singly: receive-all asks 3, the reply for 5 then asks 8, and the reply for 3 finds
// nothing more to ask.
void MailModel::askNextInChain() {
    for (const auto& [id, mail] : mails_) {
        if (mail.canReceive && !isReceiptAsked(id)) {
            return reqReceiveMailItem(id);
        }
    }
}

bool MailModel::isReceiptAsked(int id) const { return std::ranges::find(askedReceipts_, id) != askedReceipts_.end(); }

// An id that is no longer in the map is ignored, as when the list was reloaded between request and
// reply.
void MailModel::getRewardCallback(int id) {
    if (const auto found = mails_.find(id); found != mails_.end()) {
        found->second.canReceive = false;
    }
}

// The queue of asked receipts stays, because a list reload also comes through here while replies
// may still be due, and each of them must find its id.
void MailModel::clearData() { mails_.clear(); }

void MailModel::forgetAccount() {
    clearData();
    forgetReceipts();
    receiveAll = false;
}

void MailModel::processedGetMailList(const std::string& text) {
    clearData();
    const Json list = Json::parse(text);
    if (!list.isArray()) {
        logRejected(WSCommand::GET_MAIL_LIST, text);
    }
    for (const Json& each : list.items()) {
        if (std::optional<Mail> mail = parseMail(each)) {
            mails_.insert_or_assign(mail->id, std::move(*mail));
        }
    }
    countUnread();
    postEvent(GameCustomEvent::UPDATE_MAIL_VIEW);
}

void MailModel::processedReceiveCallback(const std::string& text) {
    const Json json = Json::parse(text);
    if (!json.isObject()) {
        return logRejected(WSCommand::RECEIVE_MAIL_CALLBACK, text);
    }
    if (std::optional<Mail> mail = parseMail(json)) {
        mails_.insert_or_assign(mail->id, std::move(*mail));
    }
    countUnread();
}

// Each reply answers the oldest receipt asked, so that two receipts asked before the first reply each mark their own
// mail.
void MailModel::processedReceiveMailCallback(const std::string& text) {
    if (askedReceipts_.empty()) {
        return logRejected(WSCommand::RECEIVE_MAIL_ITEMS, text);
    }
    const int id = askedReceipts_.front();
    // The id leaves the queue before the text is judged, since a refusal uses up its receipt too;
    // otherwise the next reply would be matched to the wrong mail.
    askedReceipts_.pop_front();
    // A refusal stops the chain, as no further mail is asked. The refused mail keeps `canReceive`
    // and can be asked for again.
    if (text != "Ok") {
        return showToast("铜钱已到上限或包袱空间不足。");
    }
    getRewardCallback(id);
    if (!receiveAll) {
        if (rewardReceived) {
            rewardReceived(id);
        }
        return;
    }
    askNextInChain();
    postEvent(GameCustomEvent::UPDATE_MAIL_VIEW);
}

void MailModel::processedDeleteReadMail(const std::string& text) {
    const Json ids = Json::parse(text);
    if (!ids.isArray()) {
        logRejected(WSCommand::DELETE_READ_MAIL, text);
    }
    for (const Json& id : ids.items()) {
        // Here the server names the mails to remove, so the map changes only with the reply. An id
        // that is not stored is passed over.
        mails_.erase(id.asInt());
    }
    postEvent(GameCustomEvent::UPDATE_MAIL_VIEW);
}

}  // namespace kyv
