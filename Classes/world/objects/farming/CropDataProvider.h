#pragma once

#include "world/objects/farming/CropData.h"

namespace kyv {

/// The growth rules of every plant. Filled on the main thread with the item catalogue, and only read afterwards.
class CropDataProvider {
public:
    static inline CropDataProvider* instance = nullptr;
    static void init();

    /// Values that are missing read as 0 or empty.
    void addValuesData(int itemId, ItemType type, const std::vector<std::string>& values);
    /// Null for an item that is no plant.
    const CropData* getById(int itemId) const;
    /// An empty record, and a log line, for an item that is no plant.
    CropData dataOrEmpty(int itemId) const;

private:
    std::map<int, CropData> plants_;
};

}  // namespace kyv
