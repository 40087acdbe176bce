/*
 * Turns the text values of a plant item into a CropData record and keeps one for each item id.
 * init has to run before instance is used; addValuesData then fills the catalogue, and
 * Crop::setData reads it through dataOrEmpty.
 */
#include "world/objects/farming/CropDataProvider.h"

#include <optional>

#include "foundation/Common.h"
#include "foundation/Fields.h"

namespace kyv {
namespace {

std::vector<int> numbersIn(std::string_view list) { return list.empty() ? std::vector<int>{} : Fields(list).ints(); }

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void CropDataProvider::init() {
    static std::optional<CropDataProvider> provider;
    // emplace destroys the previous provider, and the pointers that its getById gave out end with
    // it.
    instance = &provider.emplace();
}

void CropDataProvider::addValuesData(int itemId, ItemType type, const std::vector<std::string>& values) {
    const auto value = [&](std::size_t index) { return index < values.size() ? values[index] : std::string(); };
    CropData data;
    data.itemId = itemId;
    data.seasons = numbersIn(value(0));
    for (const std::string& pair : Fields(value(1))) {
        // The pair 2:501 adds item 501 to season 2; a pair without both parts is skipped.
        if (const Fields yield(pair, ':'); yield.size() >= 2) {
            data.yields[yield.intAt(0)].push_back(yield.intAt(1));
        }
    }
    data.matureTime = leadingInt(value(2));
    data.regrowTime = leadingInt(value(3));
    data.regrows = data.regrowTime >= 1;
    data.harvestExp = leadingInt(value(4));
    data.flag = leadingInt(value(5)) == 1;
    // Three thresholds allow at most 4 stages, whatever value 6 says.
    data.thresholds = numbersIn(value(7));
    // Every stage but the last needs a threshold to leave it by.
    data.stageCount = std::clamp(leadingInt(value(6)), 0, static_cast<int>(data.thresholds.size()) + 1);
    if (type == ItemType::FlowerSeed) {
        data.beauty = leadingInt(value(8));
        data.flowerList = numbersIn(value(9));
    }
    plants_[itemId] = std::move(data);
}

const CropData* CropDataProvider::getById(int itemId) const {
    const auto found = plants_.find(itemId);
    return found == plants_.end() ? nullptr : &found->second;
}

CropData CropDataProvider::dataOrEmpty(int itemId) const {
    if (const CropData* data = getById(itemId)) {
        // A copy, so Crop can add to and scale its thresholds without touching the catalogue.
        return *data;
    }
    log::warning("item {} is no plant", itemId);
    return {};
}

}  // namespace kyv
