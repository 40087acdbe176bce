/*
 * Keeps areas of maps locked until the player unlocks them, and covers the locked ones with
 * clouds. The table is parsed first, then a pass over its entries raises the lock count on each
 * area's cells. Unlocking takes two steps: one method only sends the request, another changes the
 * flag and lowers the count. Clouds are handled apart from the locks: they are made for the
 * current map alone, and unlocking an area does not remove its cloud here.
 */
#include "world/areas/MapUnlockManager.h"

#include <optional>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "world/GameMap.h"
#include "world/objects/MapObject.h"

namespace kyv {
namespace {

/// Where the lower-left corner of an area's cloud lies.
struct CloudData {
    int areaId;
    int mapId;
    MapCell cell;
};

// The first entry puts area 1's cloud on map 5 with its lower-left corner at column 40, row 66.
// Rows grow downwards, so the picture extends towards smaller rows.
constexpr CloudData kCloudData[] = {
    {1, 5, {40, 66}},   {2, 5, {0, 43}},    {3, 5, {25, 99}},   {4, 5, {0, 99}},   {5, 10, {0, 61}},
    {6, 10, {51, 60}},  {7, 10, {0, 109}},  {8, 10, {41, 109}}, {9, 9, {44, 49}},  {10, 9, {45, 99}},
    {11, 11, {91, 84}}, {12, 11, {92, 52}}, {13, 11, {57, 85}}, {14, 11, {0, 82}}, {15, 13, {4, 129}},
    {16, 13, {0, 59}},  {17, 13, {28, 56}}, {18, 12, {3, 55}},
};

constexpr float kCloudScale = 1.666f;

MapCell cellFrom(const Json& point) { return {point["x"].asInt(), point["y"].asInt()}; }

// A map that can't be found is skipped, though callers still change the area's flag.
void changeLocks(const MapUnlockEntry& area, int change) {
    if (GameMap* map = GameHooks::instance->getMapById(area.mapId)) {
        map->changeLockCount(area.start, area.end, change);
    }
}

/// Clouds are too large for a sheet: each is a picture of its own, and may be left out of the package.
bool loadCloudFrame(const std::string& picture) {
    if (frames::find(picture)) {
        return true;
    }
    const Ref<Texture> texture = files::exists(picture) ? textures::load(picture) : nullptr;
    if (!texture) {
        return false;
    }
    const Ref<SpriteFrame> frame = make<SpriteFrame>(texture);
    // A zero anchor makes the sprite's position its lower-left corner, which is what the cloud
    // table gives.
    frame->anchor = Vec2{};
    frames::add(picture, frame);
    return true;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void MapUnlockManager::init() {
    // Emplacing destroys the previous manager with its entries and clouds, so the table must be
    // parsed again afterwards.
    static std::optional<MapUnlockManager> manager;
    instance = &manager.emplace();
}

void MapUnlockManager::parseJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "limitScope", "id");
        if (!key) {
            continue;
        }
        MapUnlockEntry area{.id = *key,
                            .mapId = row["mapId"].asInt(),
                            .start = cellFrom(row["start"]),
                            .end = cellFrom(row["end"]),
                            .coin = row["coin"].asInt(),
                            .beauty = row["beauty"].asInt(),
                            .exp = row["exp"].asInt()};
        for (const Json& item : row["items"].items()) {
            area.items.push_back({item["itemId"].asInt(), item["amount"].asInt()});
        }
        // The items must be gathered before this copy. A later row with the same id replaces the
        // earlier one.
        entries[area.id] = area;
    }
}

void MapUnlockManager::apply() {
    for (auto& [id, area] : entries) {
        area.unlocked = false;
        changeLocks(area, 1);
    }
}

void MapUnlockManager::unlock(int areaId) { RequestHooks::instance->unlockScope(areaId); }

void MapUnlockManager::processUnlock(int areaId) {
    const auto found = entries.find(areaId);
    // The exchange returns the old flag, so a repeated call for one area lowers the count only
    // once.
    if (found != entries.end() && !std::exchange(found->second.unlocked, true)) {
        changeLocks(found->second, -1);
    }
}

// Clears flags only; the lock counts on the maps stay as they are, unlike in apply().
void MapUnlockManager::reset() {
    for (auto& [id, area] : entries) {
        area.unlocked = false;
    }
}

// Both corners belong to the area: columns 3 to 5 cover 3, 4 and 5. Returns 0 when no locked area
// holds the cell.
int MapUnlockManager::showUnlockView(int mapId, int col, int row) const {
    for (const auto& [id, area] : entries) {
        if (!area.unlocked && area.mapId == mapId && col >= area.start.col && col <= area.end.col &&
            row >= area.start.row && row <= area.end.row) {
            return id;
        }
    }
    return 0;
}

int MapUnlockManager::unlockedCount() const {
    return static_cast<int>(std::ranges::count_if(entries, [](const auto& entry) { return entry.second.unlocked; }));
}

// Doesn't look for clouds already made, so remove those before calling it again for the same map.
void MapUnlockManager::createCloud() {
    GameMap* map = GameHooks::instance->currentMap;
    if (!map) {
        return;
    }
    for (const auto& [areaId, mapId, cell] : kCloudData) {
        const auto area = entries.find(areaId);
        // An area absent from the table counts as locked and still gets its cloud.
        if (mapId != map->mapId || (area != entries.end() && area->second.unlocked)) {
            continue;
        }
        // Map first, then area: area 1 on map 5 gives "cloud/cloud_5_1.png".
        const std::string picture = fmt::format("cloud/cloud_{}_{}.png", mapId, areaId);
        if (!loadCloudFrame(picture)) {
            continue;
        }
        const int objectId = map->spawnStatic(cell.col, cell.row, picture);
        map->getStaticById(objectId)->setScale(kCloudScale);
        clouds_.push_back({areaId, mapId, objectId, picture});
    }
}

void MapUnlockManager::removeCloud(const CloudInfo& cloud) {
    if (GameMap* map = GameHooks::instance->getMapById(cloud.mapId)) {
        map->removeStatic(cloud.objectId);
    }
    // The picture is dropped even when the map is gone.
    frames::drop(cloud.picture);
    textures::drop(cloud.picture);
}

void MapUnlockManager::removeAllCloud() {
    std::ranges::for_each(clouds_, removeCloud);
    clouds_.clear();
}

// Takes an area id, not a position in the list. The entry is erased last because removeCloud()
// reads it by reference.
void MapUnlockManager::removeCloudByIndex(int areaId) {
    if (const auto cloud = std::ranges::find(clouds_, areaId, &CloudInfo::areaId); cloud != clouds_.end()) {
        removeCloud(*cloud);
        clouds_.erase(cloud);
    }
}

}  // namespace kyv
