#pragma once

#include <string_view>
#include <vector>

#include "foundation/ItemType.h"

/// How the quick bag sorts items into its tabs: tools, products, buildings and the rest. Any thread.
namespace kyv {

inline constexpr int kQuickBagTabCount = 4;
inline constexpr int kToolsTab = 0;
inline constexpr int kBuildingsTab = 2;

/// Empty for a number that is no tab. Weapons, ammunition and tickets are in none.
const std::vector<ItemType>& quickBagTypes(int tab);
/// The last tab for a type that is in none.
int quickBagTabOf(ItemType type);
/// The tools for an unknown name.
int quickBagTabNamed(std::string_view name);
/// The caption of a tab, by which callers name it.
std::string_view quickBagTabName(int tab);

}  // namespace kyv
