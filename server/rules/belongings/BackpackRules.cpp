// The backpack, chests and the town's values.

#include <climits>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"

namespace server {
namespace {

constexpr int kSlotPriceInJade = 50;
constexpr double kDestroyRefund = 0.2;
constexpr int kFishingBaitTag = 66;
constexpr int kMaxDeveloperAmount = 9999;

void getBackpack(Request& request) { request.reply(backpackFigures(request)); }

void sortBackpack(Request& request) {
    request.edit<Backpack>().sort();
    getBackpack(request);
}

void buySlot(Request& request) {
    request.arguments.integer64();  // The user's id.
    Backpack& backpack = request.edit<Backpack>();
    // Checked before the payment, so that a full backpack costs no jade.
    require(backpack.size() < Backpack::kMaxSlots, "the backpack has all its slots");
    payJade(request, kSlotPriceInJade);
    backpack.growTo(backpack.size() + 1);
    request.reply(backpack.size());
}

void moveItem(Request& request) {
    const int from = readSlot(request);
    const int to = readSlot(request);
    require(request.edit<Backpack>().move(from, to), "nothing to move, or no such slot");
}

void destroyItem(Request& request) {
    const int slot = readSlot(request);
    const ItemInfo& item = itemInSlot(request, slot);
    // A copy, because the slot is emptied below while the amount is still needed.
    const Stack stack = *request.read<Backpack>().at(slot);
    // The refund is a fifth of the worth, with the fraction cut off: one item worth 7 gives 1.4,
    // so 1 copper. It comes before the removal, and a purse at its cap refuses the request with
    // the item still in its slot.
    require(addCopper(request, static_cast<int>(item.worth(stack.quality) * kDestroyRefund * stack.amount)),
            "the purse is full");
    takeFromSlot(request, slot, stack.amount);
}

void attachBait(Request& request) {
    const int baitSlot = readSlot(request);
    const int toolSlot = readSlot(request);
    const ItemInfo& tool = itemInSlot(request, toolSlot);
    const bool forFish = itemInSlot(request, baitSlot).hasTag(kFishingBaitTag);
    // A hunting trap takes any item as bait, while a rod or a crab cage needs one with the fishing
    // bait tag.
    require(tool.is(Goods::HuntingTrap) || (forFish && (tool.is(Goods::FishingRod) || tool.is(Goods::CrabCage))),
            "that is no bait for it");
    Backpack& backpack = request.edit<Backpack>();
    // An item cannot be its own bait, and bait already attached must be detached first rather than
    // overwritten.
    require(baitSlot != toolSlot && !backpack.at(toolSlot)->bait, "it has its bait");
    // The whole stack goes onto the tool. It is copied first, since its slot is emptied at the
    // end.
    const Stack bait = *backpack.at(baitSlot);
    backpack.at(toolSlot)->bait = Stack::Bait{bait.itemId, bait.amount, bait.quality};
    takeFromSlot(request, baitSlot, bait.amount);
}

void detachBait(Request& request) {
    Stack* tool = request.edit<Backpack>().at(readSlot(request));
    require(tool && tool->bait, "there is no bait");
    // Rebuilt from the catalogue, as the tool keeps just the bait's item, amount and quality. The
    // quality has to be set separately, because Stack::of is given the item and the amount alone.
    Stack bait = Stack::of(catalogueOf(request).item(tool->bait->itemId), tool->bait->amount);
    bait.quality = tool->bait->quality;
    tool->bait.reset();
    require(give(request, bait), "the backpack is full");
}

void useWithCard(Request& request) {
    const int cardId = request.arguments.integer();
    // The card is named here, so the effect goes to it and not to the current card, which consume
    // falls back on.
    require(consume(request, readSlot(request), cardId), "a card cannot use that");
}

// Reads the id and refuses one whose chest has no slots, which is how a chest that was never set
// up shows itself.
int readBoxId(Request& request) {
    const int boxId = request.arguments.integer(1, INT_MAX);
    // A chest's size is its slots, while empty() asks whether it holds anything.
    require(request.read<Chest>(boxId).size() > 0, "no such chest");  // NOLINT(readability-container-size-empty)
    return boxId;
}

// Has no real upper bound, because takeFromChest reads the slot before it knows which chest is
// meant. The chest itself has to turn down a slot that it lacks.
int readChestSlot(Request& request) { return request.arguments.slot(INT_MAX); }

void getChest(Request& request) {
    // The client asks as it puts a new chest down, which may be before it has told of that.
    const int boxId = request.arguments.integer(1, INT_MAX);
    request.reply(std::to_string(boxId) + ',' + request.read<Chest>(boxId).list().dump());
}

void putIntoChest(Request& request) {
    const int slot = readSlot(request);
    // The arguments are consumed in the order in which they are read: backpack slot, chest, chest
    // slot, amount. Moving one of these lines would give each value the wrong meaning.
    Chest& chest = request.edit<Chest>(readBoxId(request));
    const int chestSlot = readChestSlot(request);
    const int amount = request.arguments.integer();
    require(!itemInSlot(request, slot).is(Goods::Chest), "a chest does not go into a chest");
    require(request.edit<Backpack>().transfer(slot, chest, chestSlot, amount), "it does not fit there");
}

void takeFromChest(Request& request) {
    // Here the chest slot comes ahead of the chest's id, unlike in putIntoChest.
    const int chestSlot = readChestSlot(request);
    Chest& chest = request.edit<Chest>(readBoxId(request));
    const int slot = readSlot(request);
    const int amount = request.arguments.integer();
    require(chest.transfer(chestSlot, request.edit<Backpack>(), slot, amount), "it does not fit there");
}

void destroyInChest(Request& request) {
    const int boxId = readBoxId(request);
    const int slot = readChestSlot(request);
    Chest& chest = request.edit<Chest>(boxId);
    const Stack* stack = chest.at(slot);
    require(stack && !stack->stackable, "that cannot be destroyed");
    // A destroyed accessory loses its record too, whereas one that is fed to another keeps it.
    // This must come before takeFrom, as `stack` points into the chest.
    if (catalogueOf(request).item(stack->itemId).is(Goods::Accessory)) {
        request.edit<Roster>().accessories.erase(stack->portalId);
    }
    chest.takeFrom(slot);
    // Slots count from 0 here and from 1 in the protocol.
    request.reply(std::to_string(boxId) + ',' + std::to_string(slot + 1));
}

void getTown(Request& request) { request.reply(townFigures(request)); }

// The bound on the level keeps the product in copperCap well inside an int: level 1000 gives
// 50,450,000.
void getCopperCap(Request& request) { request.reply(copperCap(request.arguments.integer(1, 1000))); }

void grantItem(Request& request) {
    const int itemId = request.arguments.integer();
    const int amount = request.arguments.integer(1, kMaxDeveloperAmount);
    grant(request, {.items = {{itemId, amount}}});
}

void grantReward(Request& request) {
    const Json json = Json::parse(request.arguments.text());
    // Text that is no object is malformed input, which is reported apart from a refusal by the
    // rules.
    if (!json.isObject()) {
        throw Malformed("a reward is a JSON object");
    }
    grant(request, Reward::from(json));
}

}  // namespace

void addBackpackRules(Rules& rules) {
    rules.on(Command::GetBackpack, getBackpack);
    rules.on(Command::BackpackOneKeySort, sortBackpack);
    // As with the accessory upgrades, a refusal is answered too.
    rules.answered(Command::UnlockBackpackGrid, buySlot);
    rules.on(Command::MoveItem, moveItem);
    rules.on(Command::DestroyItem, destroyItem);
    rules.on(Command::Assemble, attachBait);
    rules.on(Command::Disassemble, detachBait);
    rules.on(Command::UseItemWithCard, useWithCard);

    rules.on(Command::GetItemInbox, getChest);
    rules.on(Command::SaveItemInbox, putIntoChest);
    rules.on(Command::FetchItemInbox, takeFromChest);
    rules.answered(Command::DestroyBoxItem, destroyInChest);

    rules.on(Command::GetCity, getTown);
    rules.on(Command::GetCityMoneyLimit, getCopperCap);
    rules.developer(Command::DevAddItem, grantItem);
    rules.developer(Command::DevReward, grantReward);
}

}  // namespace server
