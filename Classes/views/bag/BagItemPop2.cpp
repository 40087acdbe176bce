/*
 * Fills the details of a tool that carries something, on top of what the base class draws for each
 * item. The base calls `show` when the item is set and again after backpack changes, so water and
 * bait stay current while the pop-up is open.
 */
#include "views/bag/BagItemPop2.h"

#include "engine/ui/Controls.h"
#include "views/common/ItemPictures.h"

namespace kyv {

Ref<BagItemPop2> BagItemPop2::create() { return createView<BagItemPop2>("game/bag/BagItemPop2.csb"); }

void BagItemPop2::bindEvents() {
    ItemDetailsView::bindEvents();
    onTap("Image_xiaxia", [this] { takeBaitOff(); });
}

void BagItemPop2::show(const Item& item) {
    showAmount(widget<ui::Text>("amountT"), item.amount);
    setShown("Image_mask", item.locked);

    const bool isCan = item.type == ItemType::WateringCan;
    setShown("Text_spnum", isCan);
    setShown("LoadingBar_spmask", isCan);
    if (isCan) {
        const int capacity = item.value(0);
        setText("Text_spnum", fmt::format("水量 {}", item.useLeft));
        // With 30 uses left of 40 the bar stands at 75. A can without capacity shows an empty bar,
        // as the division is skipped.
        widget<ui::LoadingBar>("LoadingBar_spmask")
            .setPercent(capacity > 0 ? 100.0f * static_cast<float>(item.useLeft) / static_cast<float>(capacity) : 0);
    }

    const Item* bait = item.attachedItem.get();
    setShown("Panel_yg", bait != nullptr);
    if (bait) {
        showIcon(widget("Image_gua"), bait->frameName, 0.4f);
        showAmount(widget<ui::Text>("Text_num"), bait->amount);
    }
}

void BagItemPop2::takeBaitOff() {
    // The stack may have left its slot since the pop-up opened. `itemOrClose` has then closed the
    // pop-up already, so returning is enough.
    Item* tool = itemOrClose();
    if (!tool || !takesBait(tool->type)) {
        return;
    }
    if (tool->attachedItem) {
        tool->detach();
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
    close();
}

}  // namespace kyv
