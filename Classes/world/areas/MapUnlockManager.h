#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Common.h"
#include "world/MapBlock.h"

namespace engine {
class Json;
}

namespace kyv {

/// A part of a map that stays locked until it is bought.
struct MapUnlockEntry {
    struct ItemInfo {
        int itemId = 0;
        int amount = 0;
    };

    int id = 0;
    int mapId = 0;
    bool unlocked = false;
    MapCell start;  ///< Both corners belong to the area.
    MapCell end;
    int coin = 0;
    int beauty = 0;  ///< What the town must have.
    int exp = 0;     ///< What the town gains.
    std::vector<ItemInfo> items;
};

/// Blocks the locked areas and covers those of the current map with clouds. Main thread.
class MapUnlockManager {
public:
    /// An area's sign is the building with this item id plus the area's id.
    static constexpr int kSignItemIdBase = 26682;

    static inline MapUnlockManager* instance = nullptr;
    static void init();

    /// Reads the table "/limitScope".
    void parseJson(const Json& table);
    /// Locks every area on the freshly loaded maps. The server then says which are open.
    void apply();
    /// Asks the server.
    void unlock(int areaId);
    void processUnlock(int areaId);
    void reset();
    /// The locked area that holds the cell, or 0.
    int showUnlockView(int mapId, int col, int row) const;
    int unlockedCount() const;

    void createCloud();
    void removeAllCloud();
    void removeCloudByIndex(int areaId);

    std::map<int, MapUnlockEntry> entries;

private:
    struct CloudInfo {
        int areaId = 0;
        int mapId = 0;
        int objectId = 0;
        std::string picture;
    };

    static void removeCloud(const CloudInfo& cloud);

    std::vector<CloudInfo> clouds_;
};

}  // namespace kyv
