#include "systems/items/HouseDataProvider.h"

#include <climits>

#include "foundation/Fields.h"

namespace kyv {

void HouseDataProvider::init() {
    static HouseDataProvider provider;
    instance = &provider;
}

void HouseDataProvider::addValuesData(int itemId, const std::string& text) {
    if (text.empty()) {
        return;
    }
    std::map<int, int> values;
    for (const std::string& part : Fields(text, '-')) {
        const Fields pair(part, ':');
        const std::optional<int> key = pair.intInRange(0, 0, INT_MAX);
        const std::optional<int> value = parseInt(pair[1]);
        if (pair.size() == 2 && key && value) {
            values[*key - 1] = *value;
        }
    }
    houseValues[itemId] = std::move(values);
}

}  // namespace kyv
