/*
 * Keeps an account's system mail, which the client lists, reads, collects and deletes. Letters
 * posted here, by postLetter or as a neighbour's welcome, go through sendLetter, which numbers and
 * dates them. Two flags carry a letter's state: canRead is true while it is unread, canReceive
 * while its reward waits. The delete commands refuse or pass over a letter whose reward waits, but
 * expiry, applied when the mail is listed, looks at neither flag.
 */
#include <algorithm>
#include <set>
#include <string>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Mailbox.h"
#include "server/rules/social/Neighbours.h"

namespace server {

// Replaces the reward rather than adding to it. Copper of -5 with the item {8006, 0} comes to
// nothing, so canReceive stays false and the letter can be deleted at once.
void Letter::attach(int copper, int rechargeableCoin, std::vector<std::pair<int, int>> itemList) {
    std::erase_if(itemList, [](const std::pair<int, int>& item) { return item.second < 1; });
    money = std::max(copper, 0);
    jade = std::max(rechargeableCoin, 0);
    items = std::move(itemList);
    canReceive = money > 0 || jade > 0 || !items.empty();
}

Json Letter::toJson(int id) const {
    Json json = Json::object({{"id", id},
                              {"title", title},
                              {"content", content},
                              {"sender", sender},
                              {"canRead", canRead},
                              {"canReceive", canReceive},
                              {"sendDate", sendDate},
                              {"expireTime", expireTime}});
    // Judged by the amounts, not by canReceive, so a letter whose reward is taken still shows what
    // it paid.
    if (money > 0 || jade > 0 || !items.empty()) {
        Json itemList = Json::array();
        for (const auto& [itemId, amount] : items) {
            itemList.push(Json::object({{"itemId", itemId}, {"amount", amount}}));
        }
        json.set("reward", Json::object({{"cityExp", 0},
                                         {"cardExp", 0},
                                         {"money", money},
                                         {"rechargeableCoin", jade},
                                         {"itemList", itemList}}));
    }
    return json;
}

namespace {

// The reference points into the saved mailbox, so a change through it is kept; it holds until that
// letter is erased.
Letter& letterOf(Request& request, int id) {
    auto& letters = request.edit<Mailbox>().letters;
    require(letters.contains(id), "no such mail");
    return letters.at(id);
}

void listLetters(Request& request) {
    Mailbox& mailbox = request.edit<Mailbox>();
    // A letter goes at the very millisecond of its expiry, along with any reward not yet taken.
    std::erase_if(mailbox.letters, [&](const auto& entry) { return entry.second.expireTime <= request.now; });
    Json letters = Json::array();
    for (const auto& [id, letter] : mailbox.letters) {
        letters.push(letter.toJson(id));
    }
    request.reply(letters);
}

void readLetter(Request& request) { letterOf(request, request.arguments.integer()).canRead = false; }

/// Pays the letter's reward whole or not at all: the copper is refused once the purse is at its cap, the items
/// unless they all fit.
void receiveLetter(Request& request) {
    Letter& letter = letterOf(request, request.arguments.integer());
    require(letter.canReceive, "the mail's reward is taken");
    // A letter without copper can be received even with a full purse.
    require(letter.money == 0 || request.read<Town>().copper < copperCap(townLevel(request)), "the purse is full");
    require(fitsAll(request, letter.items), "the backpack has no room for the mail's reward");
    // Cleared only after every check, so a refused letter can be tried again later; once cleared,
    // a second request is refused above.
    letter.canReceive = false;
    grant(request, {.copper = letter.money, .jade = letter.jade, .items = letter.items});
    request.reply("Ok");
}

void deleteLetter(Request& request) {
    const int id = request.arguments.integer();
    // The lookup also refuses an unknown id, so the erase below always has a letter to remove.
    require(!letterOf(request, id).canReceive, "the mail's reward waits");
    request.edit<Mailbox>().letters.erase(id);
}

void deleteReadLetters(Request& request) {
    Json removed = Json::array();
    std::erase_if(request.edit<Mailbox>().letters, [&](const auto& entry) {
        // A letter that is read but still holds a reward stays.
        const bool gone = !entry.second.canRead && !entry.second.canReceive;
        if (gone) {
            removed.push(entry.first);
        }
        return gone;
    });
    request.reply(removed);
}

/// A letter in the form in which the client reads one, with a reward of money, jade and items.
void postLetter(Request& request) {
    const Json row = Json::parse(request.arguments.text());
    if (!row.isObject()) {
        throw Malformed("a mail is a JSON object");
    }
    Letter letter{
        .title = row["title"].asString(), .content = row["content"].asString(), .sender = row["sender"].asString()};
    letter.attach(row["reward"]["money"].asInt(), row["reward"]["rechargeableCoin"].asInt(),
                  Reward::from(row["reward"]).items);
    // The entries are looked up before the letter is sent, so an id that the catalogue refuses
    // posts nothing. Amounts below one are already gone.
    for (const auto& [itemId, amount] : letter.items) {
        catalogueOf(request).item(itemId);
    }
    sendLetter(request, std::move(letter));
}

}  // namespace

// Overwrites whatever dates the caller set, and returns the letter's new id.
int sendLetter(Request& request, Letter letter, bool tell) {
    Mailbox& mailbox = request.edit<Mailbox>();
    // Ids only count up, so a deleted letter's id does not come back and the emplace below meets
    // no duplicate.
    const int id = mailbox.nextId++;
    letter.sendDate = request.now;
    letter.expireTime = request.now + kLetterValidity;
    if (tell) {
        // Must come before the emplace, which moves the letter's texts and items away.
        request.push(Command::ReceiveMailCallback, letter.toJson(id));
    }
    mailbox.letters.emplace(id, std::move(letter));
    return id;
}

namespace {

/// The players whom a neighbour has welcomed.
struct Welcomed {
    // Saved with the neighbour's account, not the player's, so deleting the letter does not bring
    // another welcome.
    static constexpr std::string_view kSection = "welcomed";
    std::set<int> players;

    void fields(auto& field) { field("players", players); }
};

struct Welcome {
    int neighbour = 0;
    std::string_view title;
    std::string_view content;
    int copper = 0;
    std::vector<std::pair<int, int>> items;
};

// One list, built on the first call; the search in mailAWelcome relies on each call returning the
// same one, as it compares iterators from separate calls.
const std::vector<Welcome>& welcomes() {
    static const std::vector<Welcome> all{
        {101, "邻居的问候", "听说隔壁老宅来了新人，我就住在溪边。一点铜钱和萝卜种子，给你添个开头。", 200, {{8006, 5}}},
        {102,
         "一点种子",
         "地荒了这些年，先种些土豆和麦子最稳当。缺什么农具，到镇上铁匠铺看看。",
         0,
         {{8003, 5}, {8001, 5}}},
        {103,
         "修屋的料",
         "老屋的篱笆和小路都该修修了。这些木料和石板你先用着，不够再到镇上去买。",
         100,
         {{12001, 10}, {25001, 5}}},
    };
    return all;
}

}  // namespace

// A neighbour mails each player a welcome with a small reward, once, when it first hears the player log in. The letter
// is not pushed: the game asks for its mail as it starts, and the login's own answers come first.
void mailAWelcome(Request& neighbour, const Neighbours::Heard& heard, std::vector<std::string>&) {
    const int player = std::stoi(std::string(heard.payload));
    const auto welcome = std::ranges::find(welcomes(), heard.neighbour, &Welcome::neighbour);
    // The order matters: a neighbour without a welcome records nobody. When 101 first hears 10001,
    // the insert succeeds and the letter follows; at the next login it reports a duplicate and
    // nothing is sent.
    if (welcome == welcomes().end() || !neighbour.edit<Welcomed>().players.insert(player).second ||
        !neighbour.hasAccount(player)) {
        return;
    }
    Letter letter{.title = std::string(welcome->title),
                  .content = std::string(welcome->content),
                  .sender = neighbour.publicRecordOf(neighbour.userId()).name};
    // Neighbour 102 gives no copper, yet its seeds alone make the letter receivable.
    letter.attach(welcome->copper, 0, welcome->items);
    sendLetter(neighbour.onAccount(player), std::move(letter), false);
}

void addMailRules(Rules& rules) {
    rules.on(Command::GetMailList, listLetters);
    rules.on(Command::ReadMail, readLetter);
    rules.answered(Command::ReceiveMailItems, receiveLetter);
    rules.on(Command::DeleteMail, deleteLetter);
    rules.on(Command::DeleteReadMail, deleteReadLetters);
    rules.developer(Command::DevSendMail, postLetter);
}

}  // namespace server
