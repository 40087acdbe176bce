#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"
#include "systems/items/Item.h"

namespace kyv {

/// One chest's contents as a plain list, with requests of its own. Whoever sends one hands the answer to the matching
/// `processed…`. The chests on the map do not use it: see `Box`. Main thread.
class StorageModel : public BaseModel {
public:
    static StorageModel* getInstance();

    void saveItemInBox(const Item* item, int amount);
    void fetchItemInbox(const Item* item, int amount);
    void getItemInBox(int boxId);

    void processedGetItemInBox(const std::string& text);
    void processedSaveItemInBox(const std::string& text);
    void processedFetchItemInBox(const std::string& text);

    std::vector<Item> getItemList() const { return items_; }
    /// Of the last list that was asked for.
    int boxId() const { return boxId_; }
    void clearData() { items_.clear(); }
    /// Nothing is kept by id, so there is nothing to remove.
    void removeBoxItemById(int /*id*/) {}

private:
    std::vector<Item> items_;
    std::optional<Item> pendingPut_;
    std::optional<int> pendingTakeId_;
    int boxId_ = 0;
};

}  // namespace kyv
