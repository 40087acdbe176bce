#include "actors/animals/UnconsciousAnimalDataProvider.h"

#include <optional>

#include "engine/core/Log.h"
#include "foundation/Fields.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void UnconsciousAnimalDataProvider::init() {
    static std::optional<UnconsciousAnimalDataProvider> created;
    instance = &created.emplace();
}

void UnconsciousAnimalDataProvider::addValuesData(int itemId, const std::vector<std::string>& values) {
    if (values.size() < 2 || values[1].empty()) {
        return;
    }
    std::map<int, int> products;
    for (const std::string& part : Fields(values[1], ';')) {
        const Fields pair(part, ':');
        const std::optional<int> productId = pair.size() == 2 ? parseInt(pair[0]) : std::nullopt;
        const std::optional<int> amount = pair.size() == 2 ? parseInt(pair[1]) : std::nullopt;
        if (!productId || !amount) {
            log::warning("item {}: \"{}\" is no product id and amount joined by a colon, and is skipped", itemId, part);
            continue;
        }
        products[*productId] = *amount;
    }
    exchangeTable[itemId] = std::move(products);
}

}  // namespace kyv
