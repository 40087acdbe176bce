#pragma once

#include <map>
#include <vector>

#include "world/MapBlock.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

/// Which stand of a museum's interior belongs to which display slot.
struct MuseumLayout {
    std::map<MapCell, int> slotByPosition;
    std::map<int, MapCell> positionBySlot;
};

/// A building whose interior shows the artifacts that the player has handed in.
class Museum : public Building {
public:
    static constexpr int kDisplaySlots = 1024;

    /// By the museum's item id.
    static inline std::map<int, MuseumLayout> museumPosMap;
    /// Reads the table "/treasureRoomOrder".
    static void loadJson(const Json& table);

    static Ref<Museum> create() { return make<Museum>(); }
    void destroy() override;

    /// False also for a cell without a stand.
    bool checkDisplayEmpty(int x, int y) const;
    /// Returns the stand's slot, or -1 and changes nothing when the cell has no stand.
    int putArtifact(int itemId, int x, int y);
    int putArtifact(int itemId, int slot);

    std::map<int, int> displays;  ///< Slot to artifact; empty slots have no entry.

private:
    int slotAt(int x, int y) const;

    std::map<int, Ref<MapObject>> artifactSprites_;
};

}  // namespace kyv
