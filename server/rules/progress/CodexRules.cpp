// The codex with its rewards, the marks behind the "new" dots, and what a town level brings.

#include <algorithm>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/animals/Barnyard.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/progress/Payout.h"
#include "server/rules/progress/Records.h"

namespace server {
namespace {

constexpr int kCodexTag = 123;
/// The "type" of a collection, which also names the lists of a level's hint.
constexpr int kItems = 0;
constexpr int kCards = 2;
constexpr int kPets = 3;
constexpr int kAnimals = 4;

constexpr std::string_view kSetTable = "collectionMissions";
constexpr std::string_view kSingleTable = "collectionSingleMissions";

// The ids of rewards already taken. The two tables have separate id ranges to check, so the same
// number may stand in both sets.
struct CodexRewards {
    static constexpr std::string_view kSection = "codexRewards";

    std::set<int> sets;
    std::set<int> singles;

    void fields(auto& field) { field("sets", sets)("singles", singles); }
};

/// The most pets of each kind and farm animals of each breed that the player has had at once.
struct CodexOwned {
    static constexpr std::string_view kSection = "codexOwned";

    // Counts by kind or breed, not by the id of a single pet or animal.
    std::map<int, std::int64_t> pets;
    std::map<int, std::int64_t> animals;

    void fields(auto& field) { field("pets", pets)("animals", animals); }
};

// Counts only rise: 3 kept and 2 now stays 3, while 4 now makes it 4. An id that is missing from
// now keeps its old count, and a new one starts from 0.
void keepMost(std::map<int, std::int64_t>& kept, const std::map<int, std::int64_t>& now) {
    for (const auto& [id, count] : now) {
        kept[id] = std::max(kept[id], count);
    }
}

/// Brings the record of the pets and farm animals up to what the player holds now.
const CodexOwned& ownedNow(Request& request) {
    std::map<int, std::int64_t> pets;
    for (const Pet& pet : request.read<Kennel>().pets) {
        ++pets[pet.kind];
    }
    std::map<int, std::int64_t> animals;
    for (const Beast& beast : request.read<Barnyard>().beasts) {
        ++animals[beast.breed];
    }
    // The current counts are complete before they are merged, since keepMost compares totals and
    // does not add them up.
    CodexOwned& owned = request.edit<CodexOwned>();
    keepMost(owned.pets, pets);
    keepMost(owned.animals, animals);
    return owned;
}

std::int64_t countOf(const std::map<int, std::int64_t>& counts, int id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

/// Only the items of the codex are listed as had, so a claim counts no other: the client shows the rest as missing.
std::int64_t itemsHad(Request& request, int id) {
    const auto& items = catalogueOf(request).items;
    const auto item = items.find(id);
    return item != items.end() && item->second.hasTag(kCodexTag) ? request.read<Tally>().count(Deed::Obtain, id) : 0;
}

// The measure differs by type: items count what was obtained, cards are 1 or 0, and pets and
// animals use the most held at once. An unknown type counts as 0.
std::int64_t collected(Request& request, int type, int id) {
    switch (type) {
        case kItems: return itemsHad(request, id);
        case kCards: return request.read<Roster>().cards.contains(id) ? 1 : 0;
        case kPets: return countOf(ownedNow(request).pets, id);
        case kAnimals: return countOf(ownedNow(request).animals, id);
        default: return 0;
    }
}

// Zero counts are left out, so a missing id means none.
Json asCounts(const std::map<int, std::int64_t>& counts) {
    Json map = Json::object();
    for (const auto& [id, count] : counts) {
        if (count > 0) {
            map.set(std::to_string(id), count);
        }
    }
    return map;
}

void describeCodex(Request& request) {
    Json items = Json::object();
    for (const auto& [id, item] : catalogueOf(request).items) {
        // Goes through collected, as the claims do, so the codex shows the same count that a
        // reward is checked against.
        if (const std::int64_t count = collected(request, kItems, id); count > 0) {
            items.set(std::to_string(id), count);
        }
    }
    Json cards = Json::array();
    for (const auto& [id, card] : request.read<Roster>().cards) {
        cards.push(id);
    }
    // Brings the record up to date before it is described, so a pet or animal gained since login
    // is shown.
    const CodexOwned& owned = ownedNow(request);
    request.reply(Json::object({{"itemMap", items},
                                {"petMap", asCounts(owned.pets)},
                                {"animalMap", asCounts(owned.animals)},
                                {"cardList", cards}}));
}

void listSets(Request& request) {
    Json sets = Json::object();
    for (const Json& row : request.tables.table(kSetTable).items()) {
        sets.set(std::to_string(row["id"].asInt()), row);
    }
    request.reply(sets);
}

// Holds only the rewards that were taken; the others are absent and not listed as false.
Json asStates(const std::set<int>& received) {
    Json states = Json::object();
    for (int id : received) {
        states.set(std::to_string(id), true);
    }
    return states;
}

/// Reads the request's id, enters it into `received` and returns its row.
const Json& claim(Request& request, std::string_view table, std::set<int>& received) {
    const int id = request.arguments.integer();
    const auto rows = request.tables.table(table).items();
    const auto row = std::ranges::find(rows, id, [](const Json& each) { return each["id"].asInt(); });
    // The row is checked first, so an unknown id is not entered. An id entered before makes insert
    // report false, which refuses a second claim. The entry is made before the caller checks that
    // the reward is earned, so both callers count on a refused request not keeping it.
    require(row != rows.end() && received.insert(id).second, "no such reward is waiting");
    return *row;
}

void rewardSet(Request& request) {
    const Json& row = claim(request, kSetTable, request.edit<CodexRewards>().sets);
    // Maps an id to the count it needs, all of the row's one type. For pets, {"7": 2, "9": 1} asks
    // for two of kind 7 held at once and one of kind 9. JSON keys are text, hence the stoi.
    for (const auto& [id, count] : row["require"].members()) {
        require(collected(request, row["type"].asInt(), std::stoi(id)) >= count.asInt(), "the set is not complete");
    }
    payOut(request, row["reward"]);
    request.reply(row["id"]);
}

void rewardSingle(Request& request) {
    const Json& row = claim(request, kSingleTable, request.edit<CodexRewards>().singles);
    // A rung of no count (-1) closes the ladder: it reads "all taken" and pays nothing.
    require(row["count"].asInt() >= 0, "the rung has no count");
    // Counts are compared and not used up: with 10 had, the rungs of 5 and of 10 can both be
    // claimed, each by its own id.
    require(collected(request, row["type"].asInt(), row["itemId"].asInt()) >= row["count"].asInt(), "too few");
    payOut(request, row["reward"]);
    request.reply(row["id"]);
}

void setMark(Request& request) {
    // The first field holds two numbers split by a colon and the next argument is the value:
    // "3:12" followed by 1 stores 1 under "3:12". Building the key anew from the parsed numbers
    // keeps one spelling for each pair.
    Arguments key(request.arguments.field(), ':');
    const int kind = key.integer();
    const int id = key.integer();
    request.edit<Marks>().values[fmt::format("{}:{}", kind, id)] = request.arguments.integer();
}

void listMarks(Request& request) {
    Json marks = Json::object();
    for (const auto& [key, value] : request.read<Marks>().values) {
        marks.set(key, value);
    }
    request.reply(marks);
}

/// The items that can be bought, or built once more, from this level on.
void describeLevel(Request& request) {
    const int level = request.arguments.integer();
    // A set, so an item found both by its purchase level and by a recipe is named once, and the
    // ids come out in ascending order.
    std::set<int> unlocked;
    for (const auto& [id, item] : catalogueOf(request).items) {
        // Equal and not "at most": the hint names what this level adds, not what earlier ones
        // opened.
        if (item.purchaseLevel == level) {
            unlocked.insert(id);
        }
    }
    for (const Json& recipe : request.tables.table("recipes").items()) {
        // The list is looked up by level, so a recipe counts at each level that it names.
        if (readAmounts(recipe["amountLimitList"].asString(), ',').contains(level)) {
            unlocked.insert(recipe["output"]["itemId"].asInt());
        }
    }
    Json hint = Json::object();
    // A level that brings nothing gives an empty hint without a list. Otherwise the ids stand as
    // one text under the item type, such as {"0": "12,40"}.
    if (!unlocked.empty()) {
        hint.set(std::to_string(kItems), fmt::to_string(fmt::join(unlocked, ",")));
    }
    request.reply(Json::object({{"hint", hint}}));
}

}  // namespace

void addCodexRules(Rules& rules) {
    // Records at login what the player holds, so that pets and animals count even if they are gone
    // by the time the codex is opened.
    rules.onLogin([](Request& request) { ownedNow(request); });
    rules.on(Command::GetCollectionMap, describeCodex);
    rules.on(Command::GetCollectionMissionDataList, listSets);
    rules.on(Command::GetCollectionMissionStateList,
             [](Request& request) { request.reply(asStates(request.read<CodexRewards>().sets)); });
    rules.answered(Command::ReceiveCollectionMissionReward, rewardSet);

    rules.on(Command::GetSingleItemCollectionMissionList,
             [](Request& request) { request.reply(request.tables.table(kSingleTable)); });
    rules.on(Command::GetSingleItemCollectionMissionState,
             [](Request& request) { request.reply(asStates(request.read<CodexRewards>().singles)); });
    rules.answered(Command::ReceiveSingleItemCollectionMissionReward, rewardSingle);

    rules.on(Command::SetUnread, setMark);
    rules.on(Command::GetUnread, listMarks);
    rules.on(Command::GetUpgradeUnlockPropPrompt, describeLevel);
}

}  // namespace server
