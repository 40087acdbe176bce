// Gifts to the townsfolk, and the rewards that their favour earns.

#include <span>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Townsfolk.h"

namespace server {
namespace {

constexpr int kGiftsPerDay = 10;
/// From here on a resident takes only what it likes.
constexpr int kChoosyFavour = 500;
/// At the stop a woman or a man takes only this.
constexpr int kStopGiftItemId = 26027;

const Json& templateOf(Request& request, int npcId) {
    for (const Json& row : request.tables.table("npcList").items()) {
        if (row["npcId"].asInt() == npcId) {
            return row;
        }
    }
    refuse("no such resident");
}

bool listed(const Json& row, std::string_view list, int itemId) {
    const std::vector<int> ids = row[list].asInts();
    return std::ranges::find(ids, itemId) != ids.end();
}

/// The client's rules for a gift: the day's count, then what the favour lets the resident take, then the gain.
int gainOf(const Json& row, const Resident& resident, const ItemInfo& item) {
    const bool liked = listed(row, "likeItemList", item.id);
    const bool stopGift = item.id == kStopGiftItemId;
    const int gender = row["gender"].asInt();
    // At exactly 800, residents of gender 0 or 1 take nothing but the knot, while others take it
    // or any presentable item. Past 800 the other branch applies again, so only liked items count.
    if (resident.favour == kFavourStop) {
        require(!(gender == 0 || gender == 1) || stopGift, "at the stop only the knot is taken");
    } else {
        require(resident.favour < kChoosyFavour || liked, "only what it likes is taken now");
        require(!stopGift, "the knot is only for the stop");
    }
    // The knot passes even if the catalogue does not call it presentable.
    require(stopGift || item.presentable, "that is no gift");
    if (resident.favour == kFavourStop) {
        return item.favour;
    }
    // Liking is tested first, so an item on both lists doubles. Halving drops the fraction: a
    // disliked gift worth 5 gives 2.
    return liked ? item.favour * 2 : listed(row, "dislikeItemList", item.id) ? item.favour / 2 : item.favour;
}

void giveGift(Request& request) {
    const int slot = readSlot(request);
    const int npcId = request.arguments.integer(1, kLastTownsfolkId);
    const ItemInfo& item = itemInSlot(request, slot);
    Resident& resident = request.edit<Townsfolk>().resident(npcId);
    // Days start at multiples of kDayMillis, so the count turns at midnight UTC, not 24 hours
    // after the last gift. A resident never given anything has giftDay 0 and starts afresh here.
    if (request.now - resident.giftDay >= kDayMillis) {
        resident.giftDay = request.now - request.now % kDayMillis;
        resident.giftCount = 0;
    }
    require(resident.giftCount < kGiftsPerDay, "enough gifts for one day");
    // The gain is worked out before the item is taken, so that a gift refused here stays in its
    // slot.
    const int gain = gainOf(templateOf(request, npcId), resident, item);
    takeFromSlot(request, slot);
    // No gift carries the favour across the stop in one go: 790 and 30 make 800, not 820. From 800
    // the same gift gives 830, and 990 and 30 end at 1000.
    const int raised = resident.favour + gain;
    resident.favour =
        std::min(resident.favour < kFavourStop && raised > kFavourStop ? kFavourStop : raised, kMaxFavour);
    resident.giftCount += 1;
    reportGift(request, Deed::Present, npcId, item.id);
    report(request, Deed::AddFavour, npcId, gain);
}

/// The next favour reward, once the favour has reached it and the backpack holds all of it; "[]" otherwise.
void handOutReward(Request& request) {
    const int npcId = request.arguments.integer(1, kLastTownsfolkId);
    Resident& resident = request.edit<Townsfolk>().resident(npcId);
    const std::span<const Json> rewards = templateOf(request, npcId)["approveGiftMap"].items();
    // The count already handed out is the index of the next: with 5 in the table and 3 left it is
    // 2. It is negative if the table has fewer than are left, which the next line catches before
    // the lookup.
    const auto next = static_cast<std::ptrdiff_t>(rewards.size() - resident.rewardsLeft.size());
    if (resident.rewardsLeft.empty() || next < 0 || resident.favour < resident.rewardsLeft.front()) {
        return request.reply(Json::array());
    }
    const std::span<const Json> itemList = rewards[next]["itemList"].items();
    // All entries go into one copy, because two that fit singly may not fit together. If one
    // fails, the copy is dropped and the reward stays due for a later request.
    Backpack trial = request.read<Backpack>();
    for (const Json& entry : itemList) {
        const ItemInfo& item = catalogueOf(request).item(entry["itemId"].asInt());
        if (!trial.put(Stack::of(item, entry["amount"].asInt()))) {
            return request.reply(Json::array());
        }
    }
    Json given = Json::array();
    for (const Json& entry : itemList) {
        const ItemInfo& item = catalogueOf(request).item(entry["itemId"].asInt());
        give(request, item.id, entry["amount"].asInt());
        given.push(Json::object(
            {{"type", item.type}, {"itemId", item.id}, {"amount", entry["amount"].asInt()}, {"quality", 1}}));
    }
    // Dropping the first threshold moves the index on by one, so this reward is not handed out
    // twice.
    resident.rewardsLeft.erase(resident.rewardsLeft.begin());
    request.reply(given);
}

}  // namespace

void addTownsfolkGiftRules(Rules& rules) {
    rules.on(Command::SendNpcGifts, giveGift);
    rules.answered(Command::RequestNpcGifts, handOutReward);
}

}  // namespace server
