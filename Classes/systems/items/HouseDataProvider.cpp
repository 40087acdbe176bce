#include "systems/items/HouseDataProvider.h"

#include <climits>
#include <optional>

#include "foundation/Fields.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void HouseDataProvider::init() {
    static std::optional<HouseDataProvider> provider;
    instance = &provider.emplace();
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
