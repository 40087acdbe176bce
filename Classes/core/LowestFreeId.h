#pragma once

#include <map>

namespace kyv {

/// The smallest id from `first` on that the table does not have. The server picks its ids by the same rule.
template <class Value>
int lowestFreeId(const std::map<int, Value>& table, int first = 1) {
    for (auto entry = table.lower_bound(first); entry != table.end() && entry->first == first; ++entry) {
        ++first;
    }
    return first;
}

}  // namespace kyv
