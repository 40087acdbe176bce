/*
 * Shows a shelf offer: its icon, its name, the purchases left and either a price or the town level
 * that unlocks it. `setData` fills the whole cell, while `setAmount` needs only the item's id and
 * can refresh the number alone.
 */
#include "views/common/cells/ShopItem.h"

#include "core/MainGame.h"
#include "engine/core/Utf8.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

/// This blueprint is on sale only while its mission runs.
constexpr int kMissionBlueprintId = 48036;
constexpr int kBlueprintMissionId = 334;
constexpr int kShownForUnlimited = 99;
/// A paper's name ends in the word for its kind, for which the cell has a mark.
constexpr std::size_t kPaperSuffixLength = 2;
constexpr float kPriceFontSize = 26;
constexpr float kLevelFontSize = 23;

// The mission's blueprint counts as one while its mission is ongoing and as none otherwise,
// whatever its template says. An unknown item has none left.
int purchasesLeft(int itemId) {
    if (itemId == kMissionBlueprintId) {
        return MissionSystem::instance->getOngoingMissionById(kBlueprintMissionId) ? 1 : 0;
    }
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        return 0;
    }
    return item->buyLimit == Item::kUnlimited ? kShownForUnlimited : item->buyCount;
}

}  // namespace

Ref<ShopItem> ShopItem::create() { return createNode<ShopItem>("game/npcShop/ShopItem.csb"); }

void ShopItem::setData(const ShopEntry* entry) {
    if (!entry) {
        return;
    }
    const Item* item = ItemProvider::instance->getTemplate(entry->itemId);
    // True only when `item` is not null, which the level text below relies on. An unknown item
    // counts as unlocked and is named by its entry.
    const bool locked = item && item->purchaseLevel > MainGame::instance->townLevel;
    setPicture("frame", locked ? "ui/npcshop/lockFrame.png" : "ui/npcshop/itemFrame.png");
    showIcon(widget("frame"), iconOf(entry->itemId), 0.5f);
    showName(item ? item->name : entry->name, item && item->type == ItemType::Blueprint);
    setAmount(entry->itemId);

    setShown("money", !locked);
    setText("moneyT", locked ? fmt::format("{}级", item->purchaseLevel) : std::to_string(entry->price.money));
    widget<ui::Text>("moneyT").setFontSize(locked ? kLevelFontSize : kPriceFontSize);
}

void ShopItem::showName(const std::string& name, bool isPaper) {
    setShown("paperImg", isPaper);
    if (isPaper) {
        const bool isForCooks = name.find("谱") != std::string::npos;
        setPicture("paperImg", isForCooks ? "ui/npcshop/cookImg.png" : "ui/npcshop/paperImg.png");
    }
    // Counts characters, not bytes, since one Chinese character takes several bytes in UTF-8. A
    // paper's name of 5 characters keeps its first 3. A name shorter than the suffix stays whole,
    // as the unsigned subtraction would wrap around.
    const std::size_t length = utf8::length(name);
    const bool shortened = isPaper && length >= kPaperSuffixLength;
    setText("nameT", utf8::firstCharacters(name, shortened ? length - kPaperSuffixLength : length));
}

void ShopItem::setAmount(int itemId) { showAmount(widget<ui::Text>("amountT"), purchasesLeft(itemId)); }

}  // namespace kyv
