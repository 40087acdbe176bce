/*
 * Packs rectangles into one bin by tracking its free rectangles, which may overlap one another.
 * ScoreRect tries a size in the corner of each free rectangle that can hold it, and both forms of
 * Insert hand the winner to PlaceRect. That cuts the free rectangles it overlaps into smaller
 * ones, drops those that lie inside others and records the place as used. Until Init has set a bin
 * size the free list is empty and nothing fits.
 */
#include "foundation/labels/MaxRectsBinPack.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace rbp {
namespace {

// As a pair this means that nothing fits, and since comparisons are strict, a candidate has to
// score below it to be taken.
constexpr int kWorst = std::numeric_limits<int>::max();

int right(const Rect& rect) { return rect.x + rect.width; }
int bottom(const Rect& rect) { return rect.y + rect.height; }

// Equal rectangles contain each other, so one of two identical pieces is dropped as well.
bool IsContainedIn(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && right(inner) <= right(outer) && bottom(inner) <= bottom(outer);
}

// The length two intervals share, or 0 when they are apart: 2 to 8 and 5 to 10 share 3.
int CommonIntervalLength(int a1, int a2, int b1, int b2) { return std::max(std::min(a2, b2) - std::max(a1, b1), 0); }

// Removes in constant time at the cost of the order. The last element now stands at `index`, so a
// loop must look at that index again before moving on.
template <class T>
void replaceWithLast(std::vector<T>& list, std::size_t index) {
    list[index] = list.back();
    list.pop_back();
}

}  // namespace

void MaxRectsBinPack::Init(int width, int height, bool allowFlip) {
    width_ = width;
    height_ = height;
    allowFlip_ = allowFlip;
    used_.clear();
    free_ = {{0, 0, width, height}};
}

// The candidate must already fit in the room. A 4 by 5 candidate in a 10 by 6 room leaves 6 and 1,
// so the short side scores 1, the long side 6 and the area 60 - 20 = 40.
std::pair<int, int> MaxRectsBinPack::score(const Rect& room, const Rect& candidate,
                                           FreeRectChoiceHeuristic method) const {
    // The braces matter: minmax of a list returns values, while its two-argument form would return
    // references to temporaries that are gone by the next line.
    const auto [shortSide, longSide] = std::minmax({room.width - candidate.width, room.height - candidate.height});
    switch (method) {
        using enum FreeRectChoiceHeuristic;
        case BestShortSideFit: return {shortSide, longSide};
        case BestLongSideFit: return {longSide, shortSide};
        case BestAreaFit: return {room.width * room.height - candidate.width * candidate.height, shortSide};
        case BottomLeft: return {bottom(candidate), candidate.x};
        // More contact is better but lower scores win, hence the minus sign.
        case ContactPoint: return {-ContactPointScoreNode(candidate), kWorst};
    }
    return {kWorst, kWorst};
}

int MaxRectsBinPack::ContactPointScoreNode(const Rect& candidate) const {
    // A side on the bin's edge counts in full. A candidate that spans the bin counts its height
    // once, not once for each edge.
    int contact = (candidate.x == 0 || right(candidate) == width_ ? candidate.height : 0) +
                  (candidate.y == 0 || bottom(candidate) == height_ ? candidate.width : 0);
    for (const Rect& other : used_) {
        if (other.x == right(candidate) || right(other) == candidate.x) {
            contact += CommonIntervalLength(other.y, bottom(other), candidate.y, bottom(candidate));
        }
        if (other.y == bottom(candidate) || bottom(other) == candidate.y) {
            contact += CommonIntervalLength(other.x, right(other), candidate.x, right(candidate));
        }
    }
    return contact;
}

Rect MaxRectsBinPack::ScoreRect(int width, int height, FreeRectChoiceHeuristic method, int& score1, int& score2) const {
    Rect best;
    std::pair bestScore{kWorst, kWorst};
    const auto consider = [&](const Rect& room, int w, int h) {
        if (room.width < w || room.height < h) {
            return;
        }
        const Rect candidate{room.x, room.y, w, h};
        // The strict comparison keeps the earliest of equal scores, so the unturned form wins a
        // tie with the turned one in the same room.
        if (const auto own = score(room, candidate, method); own < bestScore) {
            best = candidate;
            bestScore = own;
        }
    };
    for (const Rect& room : free_) {
        consider(room, width, height);
        if (allowFlip_) {
            consider(room, height, width);
        }
    }
    std::tie(score1, score2) = bestScore;
    return best;
}

Rect MaxRectsBinPack::Insert(int width, int height, FreeRectChoiceHeuristic method) {
    int score1 = 0;
    int score2 = 0;
    const Rect place = ScoreRect(width, height, method, score1, score2);
    // When nothing fits, the bin stays as it was.
    if (place.height != 0) {
        PlaceRect(place);
    }
    return place;
}

void MaxRectsBinPack::Insert(std::vector<RectSize>& sizes, std::vector<Rect>& placed, FreeRectChoiceHeuristic method) {
    placed.clear();
    while (!sizes.empty()) {
        std::pair bestScore{kWorst, kWorst};
        std::optional<std::size_t> bestIndex;
        Rect best;
        // All remaining sizes are scored anew in each round, because the last placement changed
        // the free rectangles.
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            std::pair<int, int> own;
            const Rect place = ScoreRect(sizes[i].width, sizes[i].height, method, own.first, own.second);
            if (own < bestScore) {
                bestScore = own;
                bestIndex = i;
                best = place;
            }
        }
        if (!bestIndex) {
            return;
        }
        PlaceRect(best);
        placed.push_back(best);
        // This reorders `sizes`, and `placed` follows the order of placement, so the two cannot be
        // matched by index.
        replaceWithLast(sizes, *bestIndex);
    }
}

void MaxRectsBinPack::PlaceRect(const Rect& placed) {
    for (std::size_t i = 0; i < free_.size();) {
        // The split writes its pieces to `newFree_`, so `free_` only shrinks during this loop and
        // the pieces just cut are not cut again.
        if (SplitFreeNode(free_[i], placed)) {
            replaceWithLast(free_, i);
        } else {
            ++i;
        }
    }
    PruneFreeList();
    used_.push_back(placed);
}

bool MaxRectsBinPack::SplitFreeNode(const Rect& room, const Rect& placed) {
    // Rectangles that merely share an edge do not overlap, and the room stays whole.
    if (placed.x >= right(room) || right(placed) <= room.x || placed.y >= bottom(room) || bottom(placed) <= room.y) {
        return false;
    }
    // Pieces of one split cannot contain one another, so only those of earlier splits need
    // comparing.
    olderPieces_ = newFree_.size();
    // Two strips keep the room's full width and two its full height, overlapping at the corners so
    // that each is as large as possible. Placing 4 by 3 at the origin of a 10 by 10 room leaves 10
    // by 7 at (0, 3) and 6 by 10 at (4, 0); the other two are empty.
    for (const Rect& piece : {Rect{room.x, room.y, room.width, placed.y - room.y},
                              Rect{room.x, bottom(placed), room.width, bottom(room) - bottom(placed)},
                              Rect{room.x, room.y, placed.x - room.x, room.height},
                              Rect{right(placed), room.y, right(room) - right(placed), room.height}}) {
        if (piece.width > 0 && piece.height > 0) {
            InsertNewFreeRectangle(piece);
        }
    }
    return true;
}

void MaxRectsBinPack::InsertNewFreeRectangle(const Rect& piece) {
    for (std::size_t i = 0; i < olderPieces_;) {
        if (IsContainedIn(piece, newFree_[i])) {
            return;
        }
        if (IsContainedIn(newFree_[i], piece)) {
            // Two moves, so that the older pieces stay in front of this split's.
            newFree_[i] = newFree_[--olderPieces_];
            replaceWithLast(newFree_, olderPieces_);
        } else {
            ++i;
        }
    }
    newFree_.push_back(piece);
}

// Only new pieces are tested against the surviving rooms. The reverse is needless: a piece comes
// from a listed room, and a survivor inside it would have lain inside that room before.
void MaxRectsBinPack::PruneFreeList() {
    for (const Rect& room : free_) {
        for (std::size_t i = 0; i < newFree_.size();) {
            if (IsContainedIn(newFree_[i], room)) {
                replaceWithLast(newFree_, i);
            } else {
                ++i;
            }
        }
    }
    free_.insert(free_.end(), newFree_.begin(), newFree_.end());
    newFree_.clear();
}

float MaxRectsBinPack::Occupancy() const {
    double taken = 0;
    for (const Rect& rect : used_) {
        // The product is formed in double, so that large sides cannot overflow an int.
        taken += static_cast<double>(rect.width) * rect.height;
    }
    return used_.empty() ? 0 : static_cast<float>(taken / width_ / height_);
}

}  // namespace rbp
