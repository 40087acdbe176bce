#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// One item of a mail's reward.
struct reChargeItem {
    int itemId = 0;
    int amount = 0;
};

/// What a mail pays once received.
struct MailReward {
    /// Stored, shown by no screen.
    std::int64_t cityExp = 0;
    std::int64_t cardExp = 0;
    int money = 0;
    int rechargeableCoin = 0;
    std::vector<reChargeItem> itemList;
};

/// One system mail.
struct Mail {
    int id = 0;
    std::string title;
    std::string content;
    std::string sender;
    std::optional<MailReward> reward;
    /// While unread.
    bool canRead = false;
    /// While the reward waits.
    bool canReceive = false;
    /// Milliseconds since 1970.
    std::int64_t sendDate = 0;
    std::int64_t expireTime = 0;
};

/// The player's system mail: the list, reading, receiving the rewards one at a time or in a chain, deleting, and the
/// server's news of a new mail. Main thread.
class MailModel : public BaseModel {
public:
    static MailModel* getInstance();

    /// The system mail screen's answer to a single receipt that the server has confirmed for `mailId`. The screen fills
    /// it when the game's library is loaded; while it is empty, no screen is told.
    static inline void (*rewardReceived)(int mailId) = nullptr;

    MailModel();

    void reqGetMailList();
    void reqReadMail(int id);
    /// Asks for the mail's reward. The replies carry no id: they answer the receipts in the order in which they were
    /// asked.
    void reqReceiveMailItem(int id);
    void reqDeleteMail(int id);
    void reqDeleteReadMail();

    /// The stored mails by ascending id. They stay the model's.
    std::vector<const Mail*> getMailList() const;
    const Mail* getMail(int id) const;
    /// How many are unread.
    int getNewMail() const;
    /// Marks it read and tells the server, if it was unread.
    void readMail(int id);
    /// Deletes it, unless its reward waits.
    void deletMial(int id);
    /// Receives every waiting reward, one request at a time.
    void getRewardAllMail();
    void getRewardCallback(int id);
    void clearData();
    /// Beyond `clearData`: the receipts asked and the receive-all go too, as the account does.
    void forgetAccount();
    /// The receipts asked go unanswered, as with the connection that carried them.
    void forgetReceipts() { askedReceipts_.clear(); }
    /// Whether a receipt of the mail waits for its reply.
    bool isReceiptAsked(int id) const;

    void processedGetMailList(const std::string& text);
    void processedReceiveCallback(const std::string& text);
    void processedReceiveMailCallback(const std::string& text);
    void processedDeleteReadMail(const std::string& text);

    /// Set by a receive-all; the system mail screen clears it before a single receipt.
    bool receiveAll = false;

private:
    /// The first mail in id order whose reward waits and is not asked for yet.
    void askNextInChain();

    std::map<int, Mail> mails_;
    /// The mails whose receipts are asked, oldest first.
    std::deque<int> askedReceipts_;
};

}  // namespace kyv
