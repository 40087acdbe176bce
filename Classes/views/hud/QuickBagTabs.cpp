/*
 * Groups the item types by quick-bag tab once, in table order, and answers lookups by tab number,
 * type or caption. Input that fits no tab gets a fixed fallback instead of an error.
 */
#include "views/hud/QuickBagTabs.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/ItemTypeTable.h"

namespace kyv {
namespace {

static_assert(static_cast<int>(BagTab::Tools) == kToolsTab && static_cast<int>(BagTab::Buildings) == kBuildingsTab);

// Indexed by tab number, so the order has to follow `BagTab`. The assertion above pins only two of
// the four places.
constexpr std::array<std::string_view, kQuickBagTabCount> kTabNames{"工具", "产物", "建筑", "道具"};

std::array<std::vector<ItemType>, kQuickBagTabCount> typesByTab() {
    std::array<std::vector<ItemType>, kQuickBagTabCount> tabs;
    for (const ItemTypeRow& row : itemTypeRows) {
        if (row.tab != BagTab::None) {
            tabs[static_cast<std::size_t>(row.tab)].push_back(row.type);
        }
    }
    return tabs;
}

const std::array<std::vector<ItemType>, kQuickBagTabCount> kTabs = typesByTab();

}  // namespace

const std::vector<ItemType>& quickBagTypes(int tab) {
    static const std::vector<ItemType> kNone;
    return tab >= 0 && tab < kQuickBagTabCount ? kTabs[tab] : kNone;
}

int quickBagTabOf(ItemType type) {
    const BagTab tab = itemTypeRow(type).tab;
    // The fallback is tab 3, yet `quickBagTypes(3)` doesn't list such a type.
    return tab == BagTab::None ? kQuickBagTabCount - 1 : static_cast<int>(tab);
}

int quickBagTabNamed(std::string_view name) {
    const auto* found = std::ranges::find(kTabNames, name);
    return found == kTabNames.end() ? kToolsTab : static_cast<int>(found - kTabNames.begin());
}

std::string_view quickBagTabName(int tab) {
    return kTabNames.at(static_cast<std::size_t>(std::clamp(tab, 0, kQuickBagTabCount - 1)));
}

}  // namespace kyv
