// Accessories, which the protocol calls treasures.

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

constexpr int kFeedExpByRarity[] = {100, 500, 1000};

const Json& rowOf(Request& request, const Accessory& accessory) {
    return catalogueOf(request).accessory(accessory.itemId);
}

Json describe(Request& request, int id) {
    const Accessory& accessory = request.read<Roster>().accessories.at(id);
    const Json& row = rowOf(request, accessory);
    Json record = Json::object({{"id", id},
                                {"itemId", accessory.itemId},
                                {"name", row["name"]},
                                {"rarity", row["rarity"]},
                                {"exp", Json::object({{"value", accessory.experience}})},
                                {"skill", describeSkill(row, accessory.rank)},
                                {"levelLimitList", row["levelLimitList"]}});
    for (const std::string ability : {"build", "stamina", "trade", "craft"}) {
        record.set(ability, bonusOf(request, accessory, ability)).set(ability + "Max", row[ability + "Max"]);
    }
    return record;
}

/// The id of the accessory in a backpack slot, which gets its record now if it has none.
int registerSlot(Request& request, int slot) {
    require(!catalogueOf(request).accessory(itemInSlot(request, slot).id).isNull(), "that is no accessory");
    Stack& stack = *request.edit<Backpack>().at(slot);
    if (stack.portalId < 1) {
        stack.portalId = request.edit<Roster>().addAccessory(stack.itemId);
    }
    return stack.portalId;
}

/// Uses up stones or other accessories for the accessory `id`, and returns the experience that they hold.
int sacrifice(Request& request, int id, int slot, int amount) {
    const ItemInfo& item = itemInSlot(request, slot);
    const bool jewel = item.is(Goods::Accessory);
    require(jewel ? request.read<Backpack>().at(slot)->portalId != id : item.is(Goods::UpgradeStone),
            "an accessory cannot take that");
    // A sacrificed accessory keeps its record, as on the client, so that both give the next one the same id.
    takeFromSlot(request, slot, amount);
    const int rarity = std::clamp(catalogueOf(request).accessory(item.id)["rarity"].asInt(), 0, 2);
    return amount * (jewel ? kFeedExpByRarity[rarity] : item.value(0));
}

void getAccessories(Request& request) {
    Json list = Json::array();
    for (const auto& [id, accessory] : request.read<Roster>().accessories) {
        list.push(describe(request, id));
    }
    request.reply(list);
}

void addAccessory(Request& request) {
    const int slot = readSlot(request);
    request.reply(std::to_string(slot + 1) + ',' + std::to_string(registerSlot(request, slot)));
}

void putOn(Request& request) {
    Card& card = request.edit<Roster>().card(request.arguments.integer());
    const int slot = readSlot(request);
    require(card.accessoryId == 0, "the card wears one");
    const int itemId = itemInSlot(request, slot).id;
    card.accessoryId = registerSlot(request, slot);
    takeFromSlot(request, slot);
    reportGift(request, Deed::WearAccessory, card.id, itemId);
}

void takeOff(Request& request) {
    Roster& roster = request.edit<Roster>();
    Card& card = roster.card(request.arguments.integer());
    Stack stack = Stack::of(catalogueOf(request).item(roster.accessory(card.accessoryId).itemId));
    stack.portalId = std::exchange(card.accessoryId, 0);
    require(give(request, stack), "the backpack is full");
}

/// Whether the stack in `slot` is another accessory of the same item and class as the accessory `id`.
bool isCopy(Request& request, int id, int slot) {
    const Stack* stack = request.read<Backpack>().at(slot);
    const auto& records = request.read<Roster>().accessories;
    if (!stack || stack->portalId == id || stack->itemId != records.at(id).itemId) {
        return false;
    }
    // One that has no record yet is of the first class.
    const int rank = records.contains(stack->portalId) ? records.at(stack->portalId).rank : 1;
    return rank == records.at(id).rank;
}

void raiseClass(Request& request) {
    const int id = request.arguments.integer();
    Accessory& accessory = request.edit<Roster>().accessory(id);
    require(accessory.rank < rowOf(request, accessory)["skill"]["levelLength"].asInt(), "it has its last class");
    const int slot = readSlot(request);
    require(isCopy(request, id, slot), "a class costs a copy of the same item and class");
    sacrifice(request, id, slot, 1);
    ++accessory.rank;
    request.reply(describe(request, id));
}

void feed(Request& request) {
    const int id = request.arguments.integer();
    Accessory& accessory = request.edit<Roster>().accessory(id);
    for (const auto& [wireSlot, amount] : readAmounts(request.arguments.text(), '-')) {
        accessory.experience += sacrifice(request, id, wireSlot - 1, amount);
    }
    // A row that gives no limit for the class caps nothing, rather than the experience at none.
    const Json& highestLevel = rowOf(request, accessory)["levelLimitList"][accessory.rank - 1];
    if (highestLevel.isInteger()) {
        accessory.experience =
            std::min(accessory.experience, Accessory::experienceToFill(static_cast<int>(highestLevel.asInt())));
    }
    request.reply(describe(request, id));
}

}  // namespace

void addAccessoryRules(Rules& rules) {
    rules.on(Command::GetTreasureList, getAccessories);
    rules.on(Command::ItemAddTreasuresList, addAccessory);
    rules.on(Command::WearTreasures, putOn);
    rules.on(Command::UnloadTreasures, takeOff);
    // The client waits for these two, so a refusal is answered too.
    rules.answered(Command::TreasureUpgrade, raiseClass);
    rules.answered(Command::TreasureAddExp, feed);
}

}  // namespace server
