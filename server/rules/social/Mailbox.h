#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/core/Request.h"

namespace server {

/// One system mail, with what it pays once received.
struct Letter {
    std::string title;
    std::string content;
    std::string sender;
    /// Since 1970, in milliseconds.
    std::int64_t sendDate = 0;
    std::int64_t expireTime = 0;
    bool canRead = true;
    bool canReceive = false;
    int money = 0;
    int jade = 0;
    /// Item ids and amounts.
    std::vector<std::pair<int, int>> items;

    void fields(auto& field) {
        field("title", title)("content", content)("sender", sender)("sendDate", sendDate)("expireTime", expireTime);
        field("canRead", canRead)("canReceive", canReceive)("money", money)("jade", jade)("items", items);
    }

    /// A letter that pays this reward. A reward of nothing is no reward.
    void attach(int copper, int rechargeableCoin, std::vector<std::pair<int, int>> itemList);
    /// As the client reads it, under its id.
    Json toJson(int id) const;
};

/// The player's system mail.
struct Mailbox {
    static constexpr std::string_view kSection = "mailbox";

    std::map<int, Letter> letters;
    int nextId = 1;

    void fields(auto& field) { field("letters", letters)("nextId", nextId); }
};

/// How long a letter keeps.
inline constexpr std::int64_t kLetterValidity = 30LL * 24 * 60 * 60 * 1000;

/// Posts a letter to the request's account, dated now, and tells its client unless `tell` is false.
int sendLetter(Request& request, Letter letter, bool tell = true);

}  // namespace server
