/*
 * Mirrors one chest's contents on the client. A put or take request remembers its item, and the
 * matching "OK" then applies it to `items_`. Since that answer doesn't say which item it means, at
 * most one put and one take should be waiting at a time.
 */
#include "systems/items/StorageModel.h"
#include "systems/game/RequestHooks.h"

#include "engine/io/Json.h"

namespace kyv {

StorageModel* StorageModel::getInstance() {
    static StorageModel model;
    return &model;
}

void StorageModel::saveItemInBox(const Item* item, int amount) {
    if (item) {
        // A copy, because the caller's stack may have changed or gone by the time the answer
        // comes.
        pendingPut_ = *item;
        RequestHooks::instance->request(WSCommand::SAVE_ITEM_INBOX, item->uniqueId, amount, 0);
    }
}

void StorageModel::fetchItemInbox(const Item* item, int amount) {
    if (item) {
        pendingTakeId_ = item->uniqueId;
        RequestHooks::instance->request(WSCommand::FETCH_ITEM_INBOX, item->uniqueId, amount, 0);
    }
}

void StorageModel::getItemInBox(int boxId) {
    boxId_ = boxId;
    RequestHooks::instance->request(WSCommand::GET_ITEM_INBOX, boxId);
}

void StorageModel::processedGetItemInBox(const std::string& text) {
    const Json list = Json::parse(text);
    items_.clear();
    for (const Json& record : list.items()) {
        // Just these three fields are filled; name, type and the rest keep their defaults.
        Item& item = items_.emplace_back();
        item.uniqueId = record["id"].asInt();
        item.itemId = record["itemId"].asInt();
        item.amount = record["amount"].asInt();
    }
    sendEvent(StorageEvent::UPDATE_STORAGE_GOODS_LIST_VIEW);
}

void StorageModel::processedSaveItemInBox(const std::string& text) {
    if (text != "OK" || !pendingPut_) {
        return;
    }
    // Merges only where the sum stays within 99: a put of 5 fits on a stack of 94 but not on 95,
    // and then becomes a row of its own.
    const auto stack = std::ranges::find_if(items_, [this](const Item& item) {
        return item.itemId == pendingPut_->itemId && item.amount <= Item::kMaxStack - pendingPut_->amount;
    });
    if (stack == items_.end()) {
        items_.push_back(*pendingPut_);
    } else {
        stack->amount += pendingPut_->amount;
    }
}

void StorageModel::processedFetchItemInBox(const std::string& text) {
    if (text == "OK") {
        std::erase_if(items_, [this](const Item& item) { return item.uniqueId == pendingTakeId_; });
    }
}

}  // namespace kyv
