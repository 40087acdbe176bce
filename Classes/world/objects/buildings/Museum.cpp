/*
 * Maps the stands of a museum's interior to display slots and shows the artifacts put there.
 * loadJson fills a table shared by all museums, keyed by item id, and each museum looks itself up
 * by its buildingId. Both putArtifact forms end in the one by cell, which records the artifact and
 * swaps the picture.
 */
#include "world/objects/buildings/Museum.h"

#include <array>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"

namespace kyv {

void Museum::loadJson(const Json& table) {
    // Read again, as by a game started after another in the same process, the table replaces the last reading.
    museumPosMap.clear();
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "treasureRoomOrder", "itemId");
        if (!key || !ItemProvider::instance->knowsItems(std::array{*key}, "treasureRoomOrder", *key)) {
            continue;
        }
        MuseumLayout layout;
        for (const Json& order : row["orders"].items()) {
            const int slot = order["pos"].asInt();
            const MapCell stand{order["x"].asInt(), order["y"].asInt()};
            if (slot < 0 || slot >= kDisplaySlots) {
                log::warning("museum {} cannot have a display slot {}", *key, slot);
                continue;
            }
            // The two maps are inverses as long as no slot or cell repeats. If slot 3 is listed
            // for two cells, both cells lead to 3, but slot 3 leads to the later cell.
            layout.slotByPosition[stand] = slot;
            layout.positionBySlot[slot] = stand;
        }
        museumPosMap[*key] = std::move(layout);
    }
}

void Museum::destroy() {
    // The pictures are children of the interior map, not of this building, so they are removed one
    // by one.
    for (const auto& [slot, picture] : std::exchange(artifactSprites_, {})) {
        picture->removeFromParent();
    }
    Building::destroy();
}

int Museum::slotAt(int x, int y) const {
    const auto layout = museumPosMap.find(buildingId);
    return layout == museumPosMap.end() ? -1 : valueOr(layout->second.slotByPosition, {x, y}, -1);
}

bool Museum::checkDisplayEmpty(int x, int y) const {
    const int slot = slotAt(x, y);
    return slot >= 0 && valueOr(displays, slot) == 0;
}

int Museum::putArtifact(int itemId, int x, int y) {
    const int slot = slotAt(x, y);
    if (slot < 0) {
        return -1;
    }
    // The slot is recorded even when no picture can be shown, as without an interior map.
    displays[slot] = itemId;
    // Taking out the old entry first keeps a replaced artifact's picture from staying on the
    // stand.
    if (const auto old = artifactSprites_.extract(slot)) {
        old.mapped()->removeFromParent();
    }
    GameMap* interior = getInteriorMap();
    if (const Ref<MapObject> picture = createWithSpriteFrameName(fmt::format("artifact_{}", itemId));
        picture && interior) {
        // The picture is set one row further and one unit more: cell (5, 7) gives (5, 8) times the
        // tile size, plus 1 in y.
        picture->setPos(Vec2{x, y + 1} * kTileSize + Vec2{0, 1}, true);
        picture->setCameraMask(interior->cameraMask());
        interior->addChild(picture);
        artifactSprites_[slot] = picture;
    }
    return slot;
}

int Museum::putArtifact(int itemId, int slot) {
    const auto layout = museumPosMap.find(buildingId);
    if (layout == museumPosMap.end() || !layout->second.positionBySlot.contains(slot)) {
        log::warning("museum {} has no display slot {}", buildingId, slot);
        return -1;
    }
    // The slot is turned into its cell, and the other form looks the slot up again from there.
    const MapCell stand = layout->second.positionBySlot.at(slot);
    return putArtifact(itemId, stand.col, stand.row);
}

}  // namespace kyv
