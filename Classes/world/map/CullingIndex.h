#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Common.h"
#include "world/map/CullingSlot.h"
#include "world/map/MapRecords.h"

namespace kyv {

class MapObject;

/// Files a map's objects under the squares that their boundaries touch, so that a visibility pass costs what the view
/// holds rather than what the map holds. It owns nothing: the registry erases an object before it lets go of it.
/// Main thread, except `noteMoved`.
class CullingIndex {
public:
    CullingIndex() { resize(0, 0); }

    /// The map's size in pixels. What lies outside is filed at the edge.
    void resize(int mapWidth, int mapHeight);
    void insert(MapObject& object);
    void erase(MapObject& object);
    /// From the thread that has just changed the object's boundary.
    void noteMoved(MapObject& object);

    /// Every object that may be in the view or may have to leave it, in the order of their insertion, in place of
    /// what `ordered` held.
    void candidates(const ViewBoundary& view, std::vector<Ref<MapObject>>& ordered);

private:
    SquareRange squaresOf(const ViewBoundary& area) const;
    SquareRange squaresOf(const MapObject& object) const;
    template <class Visit>
    void forEachSquare(SquareRange range, Visit visit);
    void file(MapObject& object, SquareRange range);

    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::vector<MapObject*>> squares_;
    SquareRange lastView_;
    std::uint64_t inserted_ = 0;
    std::uint64_t pass_ = 0;
    /// Kept from pass to pass, with their serials beside them, so that a pass allocates nothing.
    std::vector<std::pair<std::uint64_t, MapObject*>> picked_;

    std::mutex movedMutex_;
    std::vector<MapObject*> moved_;
    std::vector<MapObject*> filing_;  ///< What a pass takes out of `moved_`.
};

}  // namespace kyv
