#pragma once

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

using test::Frames;

/// The sample's tables, with short ways to arrange and read the backpack, cards and buildings.
class Holdings : public test::MapTest {
protected:
    static constexpr int kAxe = 3001;
    static constexpr int kRod = 5001;
    static constexpr int kCarrot = 10005;
    static constexpr int kWood = 12001;
    static constexpr int kStone = 12002;
    static constexpr int kWorm = 46001;

    static Backpack& bag() { return *Backpack::instance; }
    static CharacterSystem& cards() { return *CharacterSystem::instance; }
    static Item& templateOf(int itemId) { return *ItemProvider::instance->getTemplate(itemId); }
    static std::unique_ptr<Item> stack(int itemId, int amount = 1) {
        return ItemProvider::instance->spawnItemWithAmount(itemId, amount);
    }

    /// Replaces the backpack with `usable` slots that start with these stacks; item 0 leaves a slot empty.
    static void fill(const std::vector<ItemAmount>& stacks, int usable = 10) {
        bag().setUsableSlots(usable);
        for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
            bag().exchange(slot, slot < std::ssize(stacks) ? stack(stacks[slot].itemId, stacks[slot].amount) : nullptr);
        }
    }

    /// "0:12001x5 3:3001x1".
    static std::string slots() {
        std::string text;
        for (const Item* item : bag().getHasItems()) {
            text += fmt::format("{}{}:{}x{}", text.empty() ? "" : " ", item->uniqueId, item->itemId, item->amount);
        }
        return text;
    }

    static CharacterCard& addCard(int id) {
        auto card = std::make_unique<CharacterCard>();
        card->id = id;
        card->name = fmt::format("卡{}", id);
        return *cards().addCard(std::move(card));
    }

    /// Adds a card in a squad of its own, and makes it the avatar.
    static CharacterCard& playAs(int id) {
        CharacterCard& card = addCard(id);
        cards().addSquad()->cards[0] = &card;
        cards().setActiveSquad(static_cast<int>(cards().getAllSquads().size()) - 1);
        cards().setCurrent(id, false);
        return card;
    }

    /// Puts a building on the home farm, which is made at the first call, and forgets the requests that it causes.
    Building& build(int itemId, int id) {
        GameMap* farm = game().getMapById(kHomeFarmMapId);
        Building& building = *(farm ? *farm : addMap(kHomeFarmMapId, 20, 20))
                                  .spawnBuilding(itemId, 5 * kTileSize, 10 * kTileSize, nullptr, id, -1, true);
        sent();
        return building;
    }

    /// Throttled toasts are dropped for two seconds after the start and after each toast.
    void waitOutThrottle() {
        MsgMgr::getInstance();
        runFor(2.5f);
    }

    static void wait(std::chrono::milliseconds time) { Clock::advance(time); }
};

inline std::ostream& operator<<(std::ostream& out, const ItemAmount& item) {
    return out << item.itemId << 'x' << item.amount;
}

}  // namespace kyv
