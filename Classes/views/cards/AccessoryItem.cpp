/*
 * Draws one cell of the accessory screen, either as an accessory that can be worn (`setData`) or
 * as material with an amount to choose (`setItemData`). `isMaterial` records which, and decides
 * what the "status" button does and whether the wearer's state may change its picture. The buttons
 * change nothing themselves: they hand the press to the open `AccessoryView`, and without one it
 * is ignored.
 */
#include "views/cards/AccessoryItem.h"

#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/AccessoryView.h"
#include "views/common/ItemPictures.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {

constexpr float kIconScale = 0.7f;
constexpr float kWearerRadius = 30;
constexpr float kWearerScale = 0.3f;

AccessoryView* openView() { return UIViewMgr::getInstance()->getView<AccessoryView>(UINAME::Accessory); }

}  // namespace

// `byQuality` is the caller's own choice of frame, used only for an id that is in neither list.
std::string qualityFrameOf(int itemId, std::string_view byQuality) {
    // The middle list wins over the high one.
    if (contains(middleQualityList, itemId)) {
        return "bag/quality2.png";
    }
    if (contains(highQualityList, itemId)) {
        return "bag/quality3.png";
    }
    return std::string(byQuality);
}

Accessory* accessoryOf(const Item& item) { return AccessoriesManager::instance->getById(item.portalId); }

Ref<AccessoryItem> AccessoryItem::create() {
    return createNode<AccessoryItem>("game/vudize/AccessoriesItem.csb", {"plist/accessories.plist", "plist/bag.plist"});
}

void AccessoryItem::initUI() {
    widget<ui::Text>("levelT").setOutline(kBlack, 2);
    setShown("up", false);
    setShown("amountT", false);
}

void AccessoryItem::bindEvents() {
    onRelease("status", [this] {
        if (AccessoryView* view = openView()) {
            // `isMaterial` is read at the time of the press, so the handler can be bound before
            // the cell has its data.
            isMaterial ? view->fillUp(*this) : view->unEquip();
        }
    });
    onRelease("add", [this] {
        if (AccessoryView* view = openView()) {
            view->addOne(*this);
        }
    });
    onRelease("reduce", [this] {
        if (AccessoryView* view = openView()) {
            view->reduceOne(*this);
        }
    });
}

void AccessoryItem::showPicture(const Item& item, std::string_view frame) {
    ui::Image& picture = widget<ui::Image>("frame");
    picture.setPicture(frame);
    showIcon(picture, item.frameName, kIconScale);
    setText("nameT", item.name);
}

void AccessoryItem::setData(const Item& item) {
    // An accessory with an owner is drawn but not kept, so `kept_` is empty for it.
    kept_ = KeptItem(item.ownerCardId >= 1 ? nullptr : &item);
    // Rarity counts from 0 and the pictures from 1: rarity 1 gives quality1 + 1, that is quality2,
    // and 5 is clamped to 2 and gives quality3. The lists in `qualityFrameOf` still go first.
    const Accessory* record = accessoryOf(item);
    // An accessory whose registration has not come back shows its picture and name only.
    showPicture(item, qualityFrameOf(item.itemId, record ? fmt::format("ui/newCardView/quality{}.png",
                                                                       std::clamp(record->rarity, 0, 2) + 1)
                                                         : "ui/newCardView/quality1.png"));
    setShown("levelT", record != nullptr);
    if (record) {
        setText("levelT", fmt::format("{}级", record->level));
    }
    setShown("allAmountT", false);
    setShown("amountT", false);
    showWearer(item);
}

void AccessoryItem::setItemData(const Item& item) {
    kept_ = KeptItem(&item);
    // Has to be set before `showWearer`, which would otherwise replace the "addFull" picture by
    // the equip or unequip one. `setData` doesn't reset it, so a cell that has shown a material
    // stays one.
    isMaterial = true;
    if (item.type == ItemType::Accessory) {
        expPerUnit = AccessoriesManager::instance->getAccessoryExp(item.itemId);
    } else if (item.type == ItemType::UpgradeStone) {
        // A stone's first value is what one unit is worth, and a stone without values counts as 0.
        // Types other than these two leave `expPerUnit` as it was.
        expPerUnit = item.values.empty() ? 0 : item.values.front();
    }
    showPicture(item, qualityFrameOf(item.itemId, "bag/quality1.png"));
    // Only accessories have a record, so a stone shows no level.
    const Accessory* record = item.type == ItemType::Accessory ? accessoryOf(item) : nullptr;
    setShown("levelT", record != nullptr);
    if (record) {
        setText("levelT", fmt::format("{}级", record->level));
    }
    setShown("allAmountT", true);
    setText("allAmountT", std::to_string(item.amount));
    setText("amountT", std::to_string(amount));
    setPicture("status", "ui/newCardView/addFull.png");
    showWearer(item);
}

// Owner ids start at 1. An id for which no card is found is treated like no wearer: no lock, and
// the equip picture.
void AccessoryItem::showWearer(const Item& item) {
    const CharacterCard* wearer =
        item.ownerCardId >= 1 ? CharacterSystem::instance->getById(item.ownerCardId) : nullptr;
    setShown("lock", wearer != nullptr);
    if (!isMaterial) {
        setPicture("status", wearer ? "ui/newCardView/unequip.png" : "ui/newCardView/equip.png");
    }
    if (wearer) {
        ui::Image& ring = widget<ui::Image>("card");
        // Clamped because there are pictures only for the names 0 to 3 used here: a rarity of 4
        // shows the ring of 3.
        ring.setPicture(fmt::format("ui/newCardView/sRarity{}.png", std::clamp(wearer->rarity, 0, 3)));
        showRoundPortrait(ring, wearer->avatarFrame, kWearerRadius, kWearerScale);
    }
}

// This replaces the quality frame, which comes back only when the cell is given its data again.
void AccessoryItem::resetBg(bool selected) {
    setPicture("frame", selected ? "ui/newCardView/selectBookFrame.png" : "ui/newCardView/bookFrame.png");
}

void AccessoryItem::showChosen(bool chosen) {
    for (const char* name : {"up", "amountT", "status"}) {
        setShown(name, chosen);
    }
}

// Nothing here compares the value with the stack's amount, so the caller has to keep it in range.
void AccessoryItem::setAmount(int value) {
    amount = value;
    setText("amountT", std::to_string(amount));
}

}  // namespace kyv
