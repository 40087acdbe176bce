/*
 * Compares what the client believes an account owns with what the server keeps, by writing both
 * out as text in one format. One test runs a fixed chain of actions and expects the same text
 * after a new login, and another checks that leaving an account clears data held in shared
 * singletons. The last plays random weighted operations and compares both sides after every one.
 * Actions reach the server asynchronously, so settle() has to come between an action and the
 * comparison that judges it.
 */
#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "net/WSManager.h"
#include "server/rules/belongings/Belongings.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/AnimalModel.h"
#include "systems/shops/ShopSystem.h"
#include "tests/support/game/Journey.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kWood = 12001;
constexpr int kChestItem = 35001;
/// The chest beside the home.
constexpr int kBoxId = 1;

Backpack& bag() { return *Backpack::instance; }

Box& chest() { return *MainGame::instance->getBox(kBoxId); }

// Gives the slot of the first stack of this kind, which moveItem, use and destroyItem take. It
// throws when the backpack has none, so the item must be there already.
int slotOf(int itemId) { return bag().getItemListByItemId(itemId).at(0)->uniqueId; }

// Both sides write their stacks through this one function, so a difference in the text is a
// difference in the data. Five of item 12001 in slot 3 begin with "3:12001x5", followed by
// quality, portal, water and bait.
std::string describeStack(int slot, int itemId, int amount, int quality, int portalId, int water, int bait) {
    return fmt::format("{}:{}x{} q{} p{} w{} b{}\n", slot, itemId, amount, quality, portalId, water, bait);
}

// Writes the item's own uniqueId and not the loop's slot. The server side writes the loop's slot,
// so an item whose uniqueId has drifted from its position shows up as a mismatch.
template <class Container>
std::string clientStacks(const Container& container, int slots) {
    std::string text;
    for (int slot = 0; slot < slots; ++slot) {
        if (const Item* item = container.at(slot)) {
            text += describeStack(item->uniqueId, item->itemId, item->amount, item->quality, item->portalId,
                                  item->useLeft, item->attachedItem ? item->attachedItem->amount : 0);
        }
    }
    return text;
}

// The server's water stands against the client's useLeft, and its bait against the client's
// attachedItem; a stack without bait counts as 0 on both sides.
std::string serverStacks(const server::Inventory& inventory) {
    std::string text;
    for (int slot = 0; slot < inventory.size(); ++slot) {
        if (const server::Stack* stack = inventory.at(slot)) {
            text += describeStack(slot, stack->itemId, stack->amount, stack->quality, stack->portalId, stack->water,
                                  stack->bait ? stack->bait->amount : 0);
        }
    }
    return text;
}

// The backpack is read up to kMaxSlots, beyond the slots in use, while the server's text ends at
// its inventory's size. A stack the client holds outside its usable slots therefore makes the
// texts differ.
std::string clientHoldings() {
    const MainGame& game = *MainGame::instance;
    return fmt::format("{} copper, {} jade, {} slots\n{}chest\n{}", game.money, game.diamond, bag().usableSlotCount(),
                       clientStacks(bag(), Backpack::kMaxSlots), clientStacks(chest(), chest().slotCount()));
}

// The text is put together inside the callback, so nothing read from the request is used after act
// returns. Its layout has to match clientHoldings to the letter.
std::string serverHoldings(server::LocalServer& server) {
    std::string text;
    server.act(Journey::kAccount, [&](server::Request& request) {
        const auto& town = request.read<server::Town>();
        const auto& backpack = request.read<server::Backpack>();
        text = fmt::format("{} copper, {} jade, {} slots\n{}chest\n{}", town.copper, town.jade, backpack.size(),
                           serverStacks(backpack), serverStacks(request.read<server::Chest>(kBoxId)));
    });
    return text;
}

// Covers what the holdings leave out: town, cards, crafting jobs, finished missions and two
// crafting facts. A job is written with its length and not its start and end, so the text does not
// depend on absolute times.
std::string clientProgress() {
    const MainGame& game = *MainGame::instance;
    std::string text = fmt::format("town {} {} {}\n", game.townLevel, game.townExp, game.beauty);
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        text += fmt::format("card {}: level {} {}, stamina {}, craft {}, task {}, housed {}\n", card->id, card->level,
                            card->exp, card->sp, card->craft, card->taskId, card->hasHouse());
    }
    for (const auto& job : CraftManager::instance->getQueueList()) {
        text += fmt::format("job {}: {} of {}, {} ms\n", job->taskId, job->count, job->recipeId,
                            job->endTime - job->startTime);
    }
    for (const Mission* mission : MissionSystem::instance->getFinishedList()) {
        text += fmt::format("finished {}\n", mission->missionId);
    }
    return text + fmt::format("chests crafted {}, lantern known {}",
                              ItemProvider::instance->getTemplate(kChestItem)->craftedTotal,
                              CraftManager::instance->getRecipe(45)->unlocked);
}

TEST_F(Journey, StateSurvivesLogin) {
    constexpr int kBook = 32001;
    constexpr int kBell = 45002;
    constexpr int kLanternBlueprint = 48111;
    constexpr int kChestRecipe = 44;
    enterFarm();

    grant(kWood, 150);
    grant(kBell);
    grant(kLanternBlueprint);
    // The account starts with 20 wood, and 150 + 20 = 170.
    EXPECT_EQ(inBackpack(kWood), 170);
    // Moving the stack to a known slot first lets the next line name it as 35.
    bag().moveItem(slotOf(kWood), 35);
    EXPECT_TRUE(chest().put(bag().at(35)));
    settle();
    bag().destroyItem(slotOf(8003));
    settle();
    bag().use(slotOf(kLanternBlueprint));
    settle();

    CharacterCard* helper = CharacterSystem::instance->getById(2);
    bag().use(slotOf(kBook), helper);
    EXPECT_EQ(helper->level, 2);
    EXPECT_TRUE(helper->equipAccessory(bag().at(slotOf(kBell))));
    settle();

    CraftManager& crafts = *CraftManager::instance;
    ASSERT_TRUE(crafts.craft(kChestRecipe, 2, helper, nullptr));
    settle();
    // Moves the clock past the end of the first job, since finishQueue is tried only once the job
    // reports itself done.
    skipTime(21s);
    settle();
    ASSERT_TRUE(crafts.getQueueList().at(0)->done);
    crafts.finishQueue(helper->taskId);
    settle();
    EXPECT_EQ(inBackpack(kChestItem), 3);
    EXPECT_EQ(helper->exp, 20);
    // This second job is left running, so the login has an unfinished queue to restore as well as
    // finished work.
    ASSERT_TRUE(crafts.craft(kChestRecipe, 3, helper, nullptr));
    settle();

    // The id is copied out first, because the check below asks for the mission by id after it has
    // been completed.
    const int firstMission = MissionSystem::instance->getActiveList().at(0)->missionId;
    MissionSystem::instance->setMissionTrackingList({firstMission});
    MissionSystem::instance->debugCompleteCurrentMission();
    settle();
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(firstMission));

    const std::string before = clientHoldings() + clientProgress();
    logInAgain();
    EXPECT_EQ(clientHoldings() + clientProgress(), before);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

TEST_F(Journey, TheNextAccountInheritsNoPetHousesOrCraftedTotals) {
    enterFarm();
    Item& chestTemplate = *ItemProvider::instance->getTemplate(kChestItem);
    // Both marks are set on the client alone, without telling the server, so it is the return to
    // the login screen that must clear them. The template reference is read again afterwards,
    // which counts on the reset changing the template in place.
    chestTemplate.craftedTotal = 3;
    AnimalModel::getInstance()->petHouses[30].petId = 12;

    game().returnToLogin();
    waitForState(BootState::WaitForLogin);
    EXPECT_EQ(chestTemplate.craftedTotal, 0);
    EXPECT_FALSE(AnimalModel::getInstance()->checkHasAnimalIn(30));
}

TEST_F(Journey, ClientAndServerAgree) {
    constexpr int kOperations = 2000;
    // Few kinds, so that stacks meet: materials, a tool, rods and their baits, an accessory, a limited book, and a
    // blueprint that costs strawberries.
    constexpr std::array kGoods{kWood, 12002, 10005, 11001, 3002, 5001, 6001, 46001, 46002, 45001, 32001, 48001};
    // What the shops sell of them, and a sapling of which five a day are sold.
    constexpr std::array kListed{3002, 48001, 9001};
    enterFarm();

    // The fixed seed makes every run draw the same sequence, so the operation number in a failure
    // leads back to the same step. Adding, removing or reordering a draw changes all that follow
    // it.
    Random dice(20260105);
    ShopSystem& shop = *ShopSystem::instance;
    WSManager& link = *WSManager::instance;
    const auto anyGoods = [&] { return kGoods[dice.below(kGoods.size())]; };
    // For stackable goods a coin flip picks the upper bound, 5 or 160, so that small top-ups and
    // amounts large enough to spill over both occur. Other goods come one at a time.
    const auto anyAmount = [&](int itemId) {
        return ItemProvider::instance->getTemplate(itemId)->stackable ? dice.between(1, dice.below(2) ? 5 : 160) : 1;
    };
    // The range runs one past the end on purpose of coverage: with 40 usable slots the result is 0
    // to 40, and 40 is not a usable slot. Operations must cope with that slot and with empty ones.
    const auto anySlot = [&] { return dice.below(bag().usableSlotCount() + 1); };
    // Gives null for an empty list, without drawing from the dice. attachTo and equipAccessory
    // receive that null as it is, while the other users test for it first.
    const auto anyOf = [&](const std::vector<Item*>& items) {
        return items.empty() ? nullptr : items[dice.below(static_cast<int>(items.size()))];
    };
    const auto anyTackle = [&] {
        return anyOf(bag().getItemListByTypeIdMulti({ItemType::FishingRod, ItemType::CrabCage}));
    };
    CharacterCard& wearer = *CharacterSystem::instance->getById(2);

    // The weight is the number of cards an operation gets in the deck, and the name identifies it
    // in failures and in the set of effective operations.
    struct Operation {
        const char* name;
        int weight;
        std::function<void()> run;
    };
    const Operation operations[] = {
        {"gain", 8,
         [&] {
             const int itemId = anyGoods();
             grant(itemId, anyAmount(itemId));
         }},
        {"gain a better quality", 2,
         [&] {
             // The stack is handed over on the server's side, so the client has to ask for its
             // backpack afterwards to learn of it.
             server().act(kAccount, [&](server::Request& request) {
                 auto stack = server::Stack::of(server::catalogueOf(request).item(10005), dice.between(1, 120));
                 stack.quality = dice.between(2, 3);
                 server::give(request, stack);
             });
             link.getBackpack();
         }},
        {"move", 6,
         [&] {
             // Drawn in a statement of its own because C++ leaves the evaluation order of
             // arguments open; two draws in one call could swap between compilers and change the
             // run.
             const int from = anySlot();
             bag().moveItem(from, anySlot());
         }},
        {"destroy", 4, [&] { bag().destroyItem(anySlot()); }},
        {"sort", 1, [&] { link.getSortBackpack(); }},
        {"buy a slot", 1,
         [&] {
             // Trying this with less than 50 jade is avoided, as the final check accepts no
             // refusal but the one for a full backpack.
             if (game().diamond >= 50) {
                 link.unlockBackpackGrid();
             }
         }},
        {"buy", 5,
         [&] {
             const int itemId = kListed[dice.below(kListed.size())];
             shop.buyItem(itemId, anyAmount(itemId));
         }},
        {"sell", 4,
         [&] {
             const int slot = anySlot();
             shop.sellItem(slot, dice.between(1, 40));
         }},
        {"recycle", 1,
         [&] {
             if (const Item* item = anyOf(bag().getItemListBySellable())) {
                 // Slots are sent here counted from one: five items in slot 0 go out as "1:5".
                 link.getRecycleBoxList(fmt::format("{}:{}", item->uniqueId + 1, item->amount));
             }
         }},
        {"store", 6, [&] { chest().put(bag().at(anySlot())); }},
        {"fetch", 6, [&] { chest().get(dice.below(chest().slotCount())); }},
        {"destroy in the chest", 1, [&] { chest().destroy(dice.below(chest().slotCount())); }},
        {"bait", 2,
         [&] {
             if (Item* bait = anyOf(bag().getItemListByTypeId(ItemType::Bait))) {
                 bait->attachTo(anyTackle());
             }
         }},
        {"unbait", 1,
         [&] {
             if (Item* tackle = anyTackle()) {
                 tackle->detach();
             }
         }},
        {"wear or take off", 2,
         [&] {
             // Taking off is tried first, and a new accessory is put on only if there was nothing
             // to take off, so successive turns alternate between the two.
             if (!wearer.unequipAccessory()) {
                 wearer.equipAccessory(anyOf(bag().getItemListByTypeId(ItemType::Accessory)));
             }
         }},
    };
    // Each operation's pointer is repeated by its weight. The weights add up to 50, so "gain" with
    // 8 comes up in about 16 of 100 draws.
    std::vector<const Operation*> deck;
    for (const Operation& operation : operations) {
        deck.insert(deck.end(), operation.weight, &operation);
    }

    std::set<std::string> effective;
    std::string holdings = clientHoldings();
    for (int i = 0; i < kOperations; ++i) {
        const Operation& operation = *deck[dice.below(static_cast<int>(deck.size()))];
        operation.run();
        settle();
        // Stores the new text and hands back the previous one, so an operation counts as effective
        // only if it changed the holdings.
        const std::string before = std::exchange(holdings, clientHoldings());
        if (holdings != before) {
            effective.insert(operation.name);
        }
        // Stops at the first disagreement, since later ones would mostly follow from it.
        ASSERT_EQ(holdings, serverHoldings(server())) << "operation " << i << ": " << operation.name;
    }
    // An operation that never changed anything would have tested nothing, so each must have had an
    // effect at least once.
    EXPECT_EQ(effective.size(), std::size(operations)) << testing::PrintToString(effective);
    // A grant that does not fit is refused whole, and nothing else is.
    EXPECT_THAT(server().refusals(), Each(HasSubstr("the backpack has no room for the reward")));
}

}  // namespace
}  // namespace kyv
