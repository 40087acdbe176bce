/*
 * Asks for confirmation and then destroys the stack in a backpack slot. getData() must come before
 * initData(): the first remembers the stack, the second writes the question, or closes the view
 * when the stack is gone. Each backpack update runs initData() again, so the text follows the
 * stack.
 */
#include "views/bag/BagDestoryItemView.h"

namespace kyv {

Ref<BagDestoryItemView> BagDestoryItemView::create() {
    return createView<BagDestoryItemView>("game/bag/BagdestoryItem.csb", {"plist/bag.plist"});
}

void BagDestoryItemView::initUI() { adaptiveMaskLayer("hidebg"); }

void BagDestoryItemView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
    onTap("cancel", [this] { close(); });
    onTap("sure", [this] { sure(); });
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] { initData(); });
}

void BagDestoryItemView::getData(int itemId, int uniqueId) {
    // A slot that holds a different item counts as empty, so initData() then closes the view.
    const Item* item = Backpack::instance->find(uniqueId);
    item_ = KeptItem(item && item->itemId == itemId ? item : nullptr);
}

void BagDestoryItemView::initData() {
    const Item* item = item_.get();
    if (!item) {
        return close();
    }
    setText("question", fmt::format("是否销毁{},\n可获得铜钱{}。", item->name, Backpack::refundFor(*item)));
}

void BagDestoryItemView::sure() {
    if (item_.get()) {
        Backpack::instance->destroyItem(item_.slot());
    }
    close();
}

}  // namespace kyv
