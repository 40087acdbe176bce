#pragma once

#include <algorithm>
#include <array>
#include <map>

#include "foundation/Common.h"
#include "world/MapObjectKind.h"

namespace kyv {

class MapObject;

/// The objects of one map by kind and id.
class ObjectRegistry {
public:
    using Table = std::map<int, Ref<MapObject>>;

    const Table& of(MapObjectKind kind) const { return kinds_[static_cast<std::size_t>(kind)].table; }

    MapObject* find(MapObjectKind kind, int id) const {
        const auto found = of(kind).find(id);
        return found == of(kind).end() ? nullptr : found->second.get();
    }

    /// From 1.
    int lowestFreeId(MapObjectKind kind) const {
        const Kind& entry = kinds_[static_cast<std::size_t>(kind)];
        int id = entry.noneFreeBelow;
        for (auto held = entry.table.find(id); held != entry.table.end() && held->first == id; ++held) {
            ++id;
        }
        return id;
    }

    void put(MapObjectKind kind, int id, Ref<MapObject> object) {
        Kind& entry = kinds_[static_cast<std::size_t>(kind)];
        entry.table[id] = std::move(object);
        entry.noneFreeBelow = lowestFreeId(kind);
    }

    /// Null when there is no such object.
    Ref<MapObject> take(MapObjectKind kind, int id) {
        Kind& entry = kinds_[static_cast<std::size_t>(kind)];
        auto node = entry.table.extract(id);
        if (!node) {
            return nullptr;
        }
        entry.noneFreeBelow = std::clamp(id, 1, entry.noneFreeBelow);
        return std::move(node.mapped());
    }

private:
    struct Kind {
        Table table;
        int noneFreeBelow = 1;  ///< Saves a map of thousands of props from counting them for each new one.
    };

    std::array<Kind, kMapObjectKindCount> kinds_;
};

}  // namespace kyv
