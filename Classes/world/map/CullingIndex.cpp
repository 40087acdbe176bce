/*
 * Narrows a visibility pass to the objects near the view by keeping a grid of squares, each
 * listing the objects whose boundaries touch it. Changes of boundary are not filed at once: they
 * queue objects under a mutex, and the next pass files them before it looks at the grid. A pass
 * then gathers the queued objects, those in the squares under the view and those in the squares of
 * the previous view, and sorts them by serial. The slot inside each object carries the bookkeeping
 * that ties these steps together.
 */
#include "world/map/CullingIndex.h"

#include "world/objects/MapObject.h"

namespace kyv {
namespace {

constexpr int kSquareSide = 512;

// At 1300 pixels the quotient is about 2.54, hence square 2; negative values give 0. The upper
// limit is applied before the cast, so a huge coordinate cannot overflow the 16 bits.
std::int16_t squareAt(float pixels, int squares) {
    // Written so that a coordinate that is no number lands in square 0.
    return static_cast<std::int16_t>(pixels > 0 ? std::min(pixels / kSquareSide, static_cast<float>(squares - 1)) : 0);
}

}  // namespace

template <class Visit>
void CullingIndex::forEachSquare(SquareRange range, Visit visit) {
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int col = range.left; col <= range.right; ++col) {
            visit(squares_[row * columns_ + col]);
        }
    }
}

void CullingIndex::resize(int mapWidth, int mapHeight) {
    for (const std::vector<MapObject*>& square : squares_) {
        for (MapObject* object : square) {
            // An empty range equals no computed one, so `noteMoved` is certain to queue the object
            // for the new grid.
            object->cullingSlot.squares = {};
            noteMoved(*object);
        }
    }
    // The extra square keeps at least one even for a map of size 0; a width of 1000 pixels gives 2
    // columns, 1024 gives 3.
    columns_ = mapWidth / kSquareSide + 1;
    rows_ = mapHeight / kSquareSide + 1;
    squares_.assign(static_cast<std::size_t>(columns_) * rows_, {});
    lastView_ = {};
}

void CullingIndex::insert(MapObject& object) {
    CullingSlot& slot = object.cullingSlot;
    // Counting starts at 1, since 0 marks an object outside the index.
    slot.serial = ++inserted_;
    slot.lastPass = 0;
    slot.squares = {};
    noteMoved(object);
}

void CullingIndex::erase(MapObject& object) {
    CullingSlot& slot = object.cullingSlot;
    file(object, {});
    // A queued object must leave the queue too, or the next pass would follow a pointer that the
    // index no longer has a claim to.
    if (slot.moved) {
        const std::lock_guard guard(movedMutex_);
        std::erase(moved_, &object);
    }
    slot.moved = false;
    slot.serial = 0;
}

void CullingIndex::noteMoved(MapObject& object) {
    CullingSlot& slot = object.cullingSlot;
    // Movement within the same squares costs no lock, and an object already queued is not queued
    // twice.
    if (slot.serial == 0 || slot.moved || squaresOf(object) == slot.squares) {
        return;
    }
    slot.moved = true;
    const std::lock_guard guard(movedMutex_);
    moved_.push_back(&object);
}

void CullingIndex::candidates(const ViewBoundary& view, std::vector<Ref<MapObject>>& ordered) {
    ++pass_;
    // With its serial beside it, so that the sort below reads no object again.
    picked_.clear();
    const auto pick = [this](const std::vector<MapObject*>& objects) {
        for (MapObject* object : objects) {
            // An object that spans four squares is met four times but picked once, because the
            // first meeting stamps it with this pass.
            if (std::exchange(object->cullingSlot.lastPass, pass_) != pass_) {
                picked_.emplace_back(object->cullingSlot.serial, object);
            }
        }
    };

    // What has moved may have jumped out of the view, and what is new may have been put into the scene by hand.
    {
        const std::lock_guard guard(movedMutex_);
        filing_.swap(moved_);
    }
    for (MapObject* object : filing_) {
        object->cullingSlot.moved = false;
        file(*object, squaresOf(*object));
    }
    pick(filing_);
    filing_.clear();

    const SquareRange seen = squaresOf(view);
    forEachSquare(seen, pick);
    if (seen != lastView_) {
        // Squares just left are visited once more, so that their objects get the chance to leave
        // the view. With an unmoved view this would repeat the same squares.
        forEachSquare(std::exchange(lastView_, seen), pick);
    }

    // The workers report moves in no fixed order, and the order of attaching decides between equal drawing orders.
    std::ranges::sort(picked_, {}, &std::pair<std::uint64_t, MapObject*>::first);
    ordered.clear();
    ordered.reserve(picked_.size());
    for (const auto& [serial, object] : picked_) {
        ordered.emplace_back(object);
    }
}

SquareRange CullingIndex::squaresOf(const ViewBoundary& area) const {
    // Sorted ends keep a boundary with swapped sides from becoming an empty range.
    const auto [left, right] = std::minmax({squareAt(area.left, columns_), squareAt(area.right, columns_)});
    const auto [top, bottom] = std::minmax({squareAt(area.top, rows_), squareAt(area.bottom, rows_)});
    return {left, right, top, bottom};
}

SquareRange CullingIndex::squaresOf(const MapObject& object) const {
    return squaresOf(ViewBoundary{object.boundMinX, object.boundMaxX, object.boundMinY, object.boundMaxY});
}

// An empty range runs from 0 to -1 and visits nothing, so the same steps file a new object, move
// an old one or, given `{}`, take it out.
void CullingIndex::file(MapObject& object, SquareRange range) {
    forEachSquare(std::exchange(object.cullingSlot.squares, range),
                  [&object](std::vector<MapObject*>& square) { std::erase(square, &object); });
    forEachSquare(range, [&object](std::vector<MapObject*>& square) { square.push_back(&object); });
}

}  // namespace kyv
