/*
 * Holds the shared operations on what the player owns: items, copper, jade, experience and beauty.
 * Other rules call these instead of changing the counters themselves, so that caps, deeds and
 * level-up messages are handled in one place. Failure takes two forms: a function that returns
 * bool leaves the decision to its caller, while the others refuse the request through require. A
 * reward passes through nearly all of it: grant checks the room, tells the client, then adds each
 * part.
 */
#include "server/rules/belongings/Belongings.h"

#include "server/rules/belongings/Roster.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

// Adds in 64 bits and clamps afterwards, since the plain int sum could overflow before a limit was
// applied.
void raise(int& counter, int amount) {
    counter = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{counter} + amount, -kCounterLimit, kCounterLimit));
}

std::map<int, int> readGains(const Json& list) {
    std::map<int, int> gains;
    for (const Json& gain : list.items()) {
        gains[gain["targetId"].asInt()] = gain["value"].asInt();
    }
    return gains;
}

/// Adds each gain to that counter of its card, and lists those whose card is owned.
Json giveToCards(Request& request, const std::map<int, int>& gains, int Card::*counter) {
    Json given = Json::array();
    for (const auto& [cardId, value] : gains) {
        // A gain for a card that the player lacks is left out of both the counters and the
        // message, and does not refuse the rest of the reward.
        if (request.read<Roster>().cards.contains(cardId)) {
            raise(request.edit<Roster>().card(cardId).*counter, value);
            given.push(Json::object({{"targetId", cardId}, {"value", value}}));
        }
    }
    return given;
}

// Never lowers the points. With a maximum of 100, 80 + 30 becomes 100, but 120 stays 120, and a
// negative gain counts as 0.
void restore(int& points, int gain, int maximum) {
    points = std::max(points, std::min(points + std::max(gain, 0), maximum));
}

}  // namespace

void Backpack::start(Request& request) {
    const Json& first = request.tables.table("newAccount");
    // The slots must exist before the first items are put into them.
    growTo(first["slots"].asInt());
    for (const auto& [itemId, amount] : Reward::from(first).items) {
        const ItemInfo& item = catalogueOf(request).item(itemId);
        Stack stack = Stack::of(item, amount);
        // A new watering can starts with the water that its first value gives.
        stack.water = item.is(Goods::WateringCan) ? item.value(0) : 0;
        put(stack);
    }
}

void Town::start(Request& request) {
    const Json& first = request.tables.table("newAccount");
    copper = first["money"].asInt();
    jade = first["rechargeableCoin"].asInt();
    friendCoins = first["friendCoin"].asInt();
    beauty = first["beauty"].asInt();
}

Reward Reward::from(const Json& json) {
    Reward reward{.copper = json["money"].asInt(),
                  .townExp = json["cityExp"].asInt(),
                  .jade = json["rechargeableCoin"].asInt(),
                  .cardExp = readGains(json["cardExpMap"]),
                  .cardFavour = readGains(json["cardApproveMap"])};
    for (const Json& item : json["itemList"].items()) {
        reward.items.emplace_back(item["itemId"].asInt(), item["amount"].asInt());
    }
    return reward;
}

// The result belongs to the catalogue and not to the stack, so callers go on using it after they
// have emptied the slot.
const ItemInfo& itemInSlot(Request& request, int slot) {
    const Stack* stack = request.read<Backpack>().at(slot);
    require(stack, "the slot is empty");
    return catalogueOf(request).item(stack->itemId);
}

bool give(Request& request, const Stack& stack) {
    if (!request.edit<Backpack>().put(stack)) {
        return false;
    }
    // Reported after the item is stored, so a full backpack counts for nothing. Items that come
    // back, such as detached bait, pass through here as well.
    report(request, Deed::Obtain, stack.itemId, stack.amount);
    return true;
}

bool give(Request& request, int itemId, int amount) {
    return give(request, Stack::of(catalogueOf(request).item(itemId), amount));
}

bool fits(Request& request, int itemId, int amount) {
    return request.read<Backpack>().fits(Stack::of(catalogueOf(request).item(itemId), amount));
}

// Tries the exchange on a copy of the backpack. What is taken goes first and frees its room, then
// the items are put in one after another, so that they compete for the same slots. Asking fits for
// each item alone would count one free slot several times.
bool fitsAll(Request& request, const std::vector<std::pair<int, int>>& items, const std::map<int, int>& taken) {
    Backpack trial = request.read<Backpack>();
    return trial.take(taken, 1) && std::ranges::all_of(items, [&](const std::pair<int, int>& item) {
               return trial.put(Stack::of(catalogueOf(request).item(item.first), item.second));
           });
}

void takeFromSlot(Request& request, int slot, int amount) {
    require(request.edit<Backpack>().takeFrom(slot, amount), "the slot holds too few");
}

// Derives the level from the total experience. With steps 100, 200 and 300, an experience of 250
// pays the first step, and the 150 left do not cover the second, so the level is 2. The level
// cannot pass the number of steps, here 3, so the last step is not read.
int townLevel(Request& request) {
    const std::vector<int>& steps = catalogueOf(request).townLevels;
    int left = request.read<Town>().experience;
    int level = 1;
    for (; level < std::ssize(steps) && left >= steps[level - 1]; ++level) {
        left -= steps[level - 1];
    }
    return level;
}

int copperCap(int townLevel) { return 450'000 + 50'000 * townLevel; }

void addTownExp(Request& request, int amount) {
    const int before = townLevel(request);
    raise(request.edit<Town>().experience, amount);
    // Sends one message with the final level, even if the amount spans several levels.
    if (const int after = townLevel(request); after > before) {
        request.push(Command::UserUpgradeCallback, after);
    }
}

void addBeauty(Request& request, int amount) {
    raise(request.edit<Town>().beauty, amount);
    // Reports the new total and not the gain.
    report(request, Deed::BeautyInAll, 0, request.read<Town>().beauty);
}

bool addCopper(Request& request, int amount) {
    // The cap is tested before adding, so one gain may pass it: at level 1 the cap is 500,000, and
    // 499,999 + 1,000 gives 500,999, after which further gains are turned down. A negative amount
    // skips the test.
    if (amount >= 0 && request.read<Town>().copper >= copperCap(townLevel(request))) {
        return false;
    }
    raise(request.edit<Town>().copper, amount);
    return true;
}

void addJade(Request& request, int amount) { raise(request.edit<Town>().jade, amount); }

void payCopper(Request& request, std::int64_t amount) {
    require(amount >= 0 && request.read<Town>().copper >= amount, "too little copper");
    // The cast loses nothing, because the check above has shown that the amount is no larger than
    // the int copper.
    request.edit<Town>().copper -= static_cast<int>(amount);
}

void payJade(Request& request, int amount) {
    require(amount >= 0 && request.read<Town>().jade >= amount, "too little jade");
    request.edit<Town>().jade -= amount;
}

bool consume(Request& request, int slot, std::optional<int> cardId) {
    const ItemInfo& item = itemInSlot(request, slot);
    // Looks the card up on demand, so that a blueprint, which acts on no card, does not need one.
    const auto user = [&]() -> Card& {
        Roster& roster = request.edit<Roster>();
        return roster.card(cardId.value_or(roster.currentCardId));
    };
    if (item.is(Goods::Fruit) || item.is(Goods::Dish) || item.is(Goods::Medicine)) {
        Card& card = user();
        restore(card.stamina, item.value(0), fullStamina(request, card));
        restore(card.health, item.value(1), fullHealth(request, card));
    } else if (item.is(Goods::Book)) {
        raise(user().experience, item.value(0));
    } else if (item.is(Goods::Blueprint)) {
        for (std::size_t i = 0; i < item.values.size(); ++i) {
            request.edit<Workshop>().learned.insert(item.value(i));
        }
    } else {
        // Other goods have no use here; nothing has changed, and the caller decides what that
        // means.
        return false;
    }
    require(townLevel(request) >= item.level, "the town's level is too low");
    takeFromSlot(request, slot);
    return true;
}

// The result of addCopper is ignored below: with the purse at its cap the copper is lost, but the
// rest of the reward still arrives.
void grant(Request& request, const Reward& reward) {
    // Checked before anything is given: what is paid for or earned is never dropped.
    require(fitsAll(request, reward.items), "the backpack has no room for the reward", kBackpackFull);
    Json items = Json::array();
    for (const auto& [itemId, amount] : reward.items) {
        items.push(Json::object({{"itemId", itemId}, {"amount", amount}}));
    }
    // The card gains are applied while this message is being built, so it lists just those that
    // were really given.
    request.push(Command::RewardCallback,
                 Json::object({{"money", reward.copper},
                               {"cityExp", reward.townExp},
                               {"rechargeableCoin", reward.jade},
                               {"itemList", items},
                               {"cardExpMap", giveToCards(request, reward.cardExp, &Card::experience)},
                               {"cardApproveMap", giveToCards(request, reward.cardFavour, &Card::favour)}}));
    // In the client's order: the copper meets the cap of the level before the experience.
    addCopper(request, reward.copper);
    addTownExp(request, reward.townExp);
    addJade(request, reward.jade);
    // Each item is given singly so that its deed is reported; the room for all of them was checked
    // at the start.
    for (const auto& [itemId, amount] : reward.items) {
        give(request, itemId, amount);
    }
}

Json townFigures(Request& request) {
    const Town& town = request.read<Town>();
    return Json::object({{"experience", Json::object({{"value", town.experience}})},
                         {"aestheticDegree", town.beauty},
                         {"money", town.copper},
                         {"friendCoin", town.friendCoins},
                         {"rechargeableCoin", town.jade}});
}

Json backpackFigures(Request& request) {
    const Backpack& backpack = request.read<Backpack>();
    return Json::object({{"gridCount", backpack.size()}, {"list", backpack.list()}});
}

// Pushes under the command that also answers the client's own question, so both carry the same
// figures.
void tellTown(Request& request) { request.push(Command::GetCity, townFigures(request)); }

void tellHoldings(Request& request) {
    tellTown(request);
    request.push(Command::GetBackpack, backpackFigures(request));
}

}  // namespace server
