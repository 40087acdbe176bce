// Cards: their records, squads and sleep.

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

// `bedAt` takes a building for a bed only when its item carries this tag.
constexpr int kBedTag = 34;
// The squad screen adds none past the tenth and names only ten.
constexpr int kMaxSquads = 10;
constexpr int kTopClass = 4;

// Uses up the next argument, so the place of the call in a handler decides which argument is read
// as the card id.
Card& readCard(Request& request) { return request.edit<Roster>().card(request.arguments.integer()); }

// Both the full list and the push after a class upgrade use this record. A sleeping card gives its
// bed's building as `taskId`; any other gives what the workshop says, where 0 means no task, and
// its `taskType` stays null.
Json describe(Request& request, const Card& card) {
    const Json& row = catalogueOf(request).card(card.id);
    Json record = Json::object(
        {{"id", card.id},
         {"name", row["name"]},
         {"rarity", row["rarity"]},
         {"exp", Json::object({{"value", card.experience}})},
         {"approve", card.favour},
         {"sp", card.stamina},
         {"spMax", Card::kBaseStamina},
         {"hp", card.health},
         {"hpMax", Card::kBaseHealth},
         {"fragmentCount", card.fragments},
         {"skill", describeSkill(row, card.rank)},
         {"statsSwitchList", Json::arrayOf(card.workSwitches)},
         {"taskType", card.sleep ? Json("CardSleep") : Json()},
         {"taskId", card.sleep ? card.sleep->berth.site.buildingId : request.read<Workshop>().taskOf(card.id)},
         {"treasureId", card.accessoryId},
         {"talkProgress", card.talkProgress}});
    // Each name yields two fields, such as "build" and "buildMax": the first is worked out for
    // this card, the second is copied from its table row.
    for (const std::string ability : {"build", "stamina", "trade", "craft"}) {
        record.set(ability, abilityOf(request, card, ability)).set(ability + "Max", row[ability + "Max"]);
    }
    return record;
}

/// The client hears of stamina only as it logs in, so that is when a new day's rest counts.
void restOvernight(Request& request) {
    // One day is kept for the whole roster. A second login on the same day therefore changes
    // nothing, and stamina spent since the first stays spent.
    if (request.read<Roster>().restedDay == dayOf(request.now)) {
        return;
    }
    Roster& roster = request.edit<Roster>();
    roster.restedDay = dayOf(request.now);
    // Sets the figures to full instead of adding to them. Sleeping cards are filled too and sleep
    // on; the cap in `wakeUp` then keeps them from rising past full.
    for (auto& [id, card] : roster.cards) {
        card.stamina = fullStamina(request, card);
        card.health = fullHealth(request, card);
    }
}

void getCards(Request& request) {
    Json list = Json::array();
    for (const auto& [id, card] : request.read<Roster>().cards) {
        list.push(describe(request, card));
    }
    request.reply(list);
}

void raiseClass(Request& request) {
    Card& card = readCard(request);
    const Json& row = catalogueOf(request).card(card.id);
    // Classes count from 1 and the list from 0, so a card of class 1 reads entry 0, the price of
    // class 2.
    const Json& needed = catalogueOf(request).classUpFragments(row["rarity"].asInt())[card.rank - 1];
    // The client knows four classes, whatever the table's skill may have.
    const int last = std::min(row["skill"]["levelLength"].asInt(), kTopClass);
    // Both limits must hold: the table needs a number for this step, and the class must lie below
    // the lower of the two maxima. With three classes in the table `last` is 3, and a card of
    // class 3 is refused.
    require(needed.isNumber() && card.rank < last, "the card has its last class");
    require(card.fragments >= needed.asInt(), "too few fragments");
    card.fragments -= needed.asInt();
    ++card.rank;
    // Comes after the fragments are taken and the class is raised, so that the client receives the
    // new figures.
    request.push(Command::CardUpgradeCallback, describe(request, card));
    report(request, Deed::LevelCard, card.id);
}

// The four flags stand before the card id in the arguments, so they are collected first and
// `readCard` runs last.
void setWorkSwitches(Request& request) {
    std::array<int, 4> switches{};
    for (int& off : switches) {
        off = request.arguments.flag();
    }
    readCard(request).workSwitches = switches;
}

/// A client that logs in can only play a card of the active squad, which the current one may have left.
const Roster& withAvatarInSquad(Request& request) {
    Roster& roster = request.edit<Roster>();
    // `at` needs `activeSquad` to be an index into `squads`; `setSquads` and `setCurrentCard`
    // clamp it for that.
    Roster::Squad& squad = roster.squads.at(roster.activeSquad);
    // Suppose card 4 is current. If the squad holds nobody, 7 and 9, card 7 becomes current; if it
    // holds nobody at all, card 4 is put into its first place.
    if (std::ranges::find(squad, roster.currentCardId) == squad.end()) {
        const auto member = std::ranges::find_if(squad, [](int id) { return id != Roster::kNobody; });
        if (member == squad.end()) {
            squad.front() = roster.currentCardId;
        } else {
            roster.currentCardId = *member;
        }
    }
    return roster;
}

// Answers in the form that `setSquads` reads, but without the active squad at the end, which
// `getCurrentCard` sends. Though it is a query, it may change the roster through
// `withAvatarInSquad`.
void getSquads(Request& request) {
    std::vector<std::string> squads;
    for (const Roster::Squad& squad : withAvatarInSquad(request).squads) {
        squads.push_back(fmt::to_string(fmt::join(squad, ",")));
    }
    request.reply(fmt::to_string(fmt::join(squads, ":")));
}

void setSquads(Request& request) {
    // "1,2,-1:3,-1,-1,0": the squads, and after the last comma the active one.
    const std::string_view text = request.arguments.text();
    // In the example this splits off "0" as the active squad and leaves "1,2,-1:3,-1,-1" as the
    // squads.
    const std::size_t lastComma = text.rfind(',');
    Roster& roster = request.edit<Roster>();
    roster.squads.clear();
    for (Arguments squads(text.substr(0, lastComma), ':'); !squads.atEnd();) {
        Arguments ids(squads.field());
        // Adds a squad and fills its places in turn. As each id is either nobody or a card of the
        // roster, `withAvatarInSquad` can make the first member current without looking it up.
        for (int& id : roster.squads.emplace_back()) {
            id = ids.integer();
            require(id == Roster::kNobody || roster.cards.contains(id), "no such card");
        }
    }
    require(!roster.squads.empty() && roster.squads.size() <= kMaxSquads, "too few or too many squads");
    // The client may have deleted its active squad without choosing another yet.
    const int active = Arguments(text.substr(lastComma + 1)).integer();
    // With two squads, 5 becomes 1 and -1 becomes 0. The check above has ruled out an empty list,
    // for which the upper bound would fall below the lower.
    roster.activeSquad = std::clamp(active, 0, static_cast<int>(roster.squads.size()) - 1);
    report(request, Deed::MakeSquad);
}

// Settles the current card first, as `getSquads` does, so the two answers agree whichever is asked
// for first.
void getCurrentCard(Request& request) {
    const Roster& roster = withAvatarInSquad(request);
    request.reply(fmt::format("{},{}", roster.currentCardId, roster.activeSquad));
}

void setCurrentCard(Request& request) {
    // Whether the card is in that squad is not asked: the client may send its new squads afterwards.
    Roster& roster = request.edit<Roster>();
    // The card id comes before the squad in the arguments, so this must run before the next line
    // reads on.
    roster.currentCardId = readCard(request).id;
    const int squad = request.arguments.integer();
    roster.activeSquad = std::clamp(squad, 0, static_cast<int>(roster.squads.size()) - 1);
}

/// A bed gives `amount` stamina for each whole `interval`.
struct Bed {
    // Measured in the unit of `request.now`, since `wakeUp` divides a difference of two such times
    // by it.
    int interval = 0;
    int amount = 0;
    int berths = 0;
};

// The interval and the amount must be above 0 because `wakeUp` divides by the one and `goToSleep`
// by the other. A value missing from the table reads as 0 and is refused here.
Bed bedAt(Request& request, Site site) {
    const ItemInfo& item = buildingAt(request, site);
    require(item.hasTag(kBedTag) && item.value(1) > 0 && item.value(2) > 0, "that is no bed");
    return {item.value(1), item.value(2), item.value(3)};
}

// The arguments are the map, the building, the card and the berth, read in that order.
void goToSleep(Request& request) {
    const Site site = readMapThenBuilding(request);
    Card& card = readCard(request);
    const Card::Place berth{site, request.arguments.integer()};
    const Bed bed = bedAt(request, site);
    require(berth.index >= 0 && berth.index < bed.berths, "no such berth");
    require(!card.sleep && request.read<Workshop>().taskOf(card.id) == 0, "the card is busy");
    // Berths have no record of their own, so the sleeping cards are searched for one with the same
    // site and index. The card itself cannot match, as it was just found awake.
    for (const auto& [id, other] : request.read<Roster>().cards) {
        require(!other.sleep || other.sleep->berth != berth, "the berth is taken");
    }
    // The bound of 0 covers a card whose stamina stands above its full value; it gets a sleep of
    // no length.
    const int missing = std::max(fullStamina(request, card) - card.stamina, 0);
    // Rounds up, so that the last interval reaches full stamina: 25 missing at 10 an interval
    // makes (25 + 9) / 10 = 3 intervals.
    const std::int64_t intervals = (missing + bed.amount - 1) / bed.amount;
    card.sleep = {berth, request.now, intervals * bed.interval};
    request.reply("OK");
}

// The bed is looked up anew, so its figures at waking decide the gain, while the length of the
// sleep was fixed when it began.
void wakeUp(Request& request) {
    const Site site = readMapThenBuilding(request);
    Card& card = readCard(request);
    require(card.sleep && card.sleep->berth.site == site, "the card does not sleep there");
    const Bed bed = bedAt(request, site);
    // The client's clock may run a little ahead when it ends a full sleep.
    constexpr std::int64_t kClockSlack = 500;
    const std::int64_t slept = request.now - card.sleep->start;
    // The length is a whole number of intervals, so ending a moment early would cost the entire
    // last one. Of 60000, a sleep of 59600 counts in full, but one of 59400 counts as it is. Time
    // beyond the length adds nothing.
    const std::int64_t counted = slept + kClockSlack >= card.sleep->duration ? card.sleep->duration : slept;
    // The division drops an unfinished interval. The cap matters because the length was rounded
    // up: three intervals of 10 would give 30 to a card that lacks 25.
    card.stamina =
        std::min(card.stamina + static_cast<int>(counted / bed.interval) * bed.amount, fullStamina(request, card));
    // Frees the card and its berth at once, since `goToSleep` looks at nothing but this field for
    // both.
    card.sleep.reset();
}

// A sleep has no id of its own, so the card's id stands in both "id" and "cardId".
void getSleepers(Request& request) {
    Json list = Json::array();
    for (const auto& [id, card] : request.read<Roster>().cards) {
        if (const auto& sleep = card.sleep) {
            list.push(Json::object({{"id", id},
                                    {"cardId", id},
                                    {"mapIndex", sleep->berth.site.mapId},
                                    {"buildingId", sleep->berth.site.buildingId},
                                    {"startTime", sleep->start},
                                    {"endTime", sleep->duration}}));  // The client reads it as a length.
        }
    }
    request.reply(list);
}

}  // namespace

// The handlers are local to this code, so other code reaches them through the commands and the
// login bound here.
void addCardRules(Rules& rules) {
    rules.onLogin(restOvernight);
    rules.on(Command::GetCharacterCardList, getCards);
    // No rule of the sample sends a card away.
    rules.on(Command::GetCardDisable, [](Request& request) { request.reply(Json::array()); });
    rules.on(Command::CardUpgrade, raiseClass);
    rules.on(Command::ModifyStatsCardSwitchList, setWorkSwitches);

    rules.on(Command::GetCharacterCardQueue, getSquads);
    rules.on(Command::SetCharacterCardQueue, setSquads);
    rules.on(Command::GetCurrentCard, getCurrentCard);
    rules.on(Command::SetCurrentCard, setCurrentCard);

    rules.on(Command::Sleep, goToSleep);
    rules.on(Command::WakeUp, wakeUp);
    rules.on(Command::GetSleepTaskList, getSleepers);
}

}  // namespace server
