#pragma once

#include <optional>
#include <vector>

namespace rbp {

struct RectSize {
    int width = 0;
    int height = 0;
};

/// A height of 0 stands for "no place".
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

enum class FreeRectChoiceHeuristic { BestShortSideFit, BestLongSideFit, BestAreaFit, BottomLeft, ContactPoint };

/// Places rectangles in one bin without overlap, keeping a list of its largest free rectangles. It only fills up.
class MaxRectsBinPack {
public:
    MaxRectsBinPack() = default;
    MaxRectsBinPack(int width, int height, bool allowFlip) { Init(width, height, allowFlip); }
    void Init(int width, int height, bool allowFlip);

    /// Width and height come back exchanged when the rectangle was turned.
    Rect Insert(int width, int height, FreeRectChoiceHeuristic method);
    /// Places the best-scoring size first, again and again. Those that fit nowhere stay in `sizes`.
    void Insert(std::vector<RectSize>& sizes, std::vector<Rect>& placed, FreeRectChoiceHeuristic method);
    /// The best place, without taking it. Smaller scores are better; both are the largest integer when nothing fits.
    Rect ScoreRect(int width, int height, FreeRectChoiceHeuristic method, int& score1, int& score2) const;

    /// The share of the bin that is taken.
    float Occupancy() const;

private:
    std::pair<int, int> score(const Rect& room, const Rect& candidate, FreeRectChoiceHeuristic method) const;
    int ContactPointScoreNode(const Rect& candidate) const;
    void PlaceRect(const Rect& placed);
    bool SplitFreeNode(const Rect& room, const Rect& placed);
    void InsertNewFreeRectangle(const Rect& piece);
    void PruneFreeList();

    int width_ = 0;
    int height_ = 0;
    bool allowFlip_ = false;
    std::vector<Rect> used_;
    std::vector<Rect> free_;
    /// The pieces that the placement in progress has cut, and how many of them earlier splits made.
    std::vector<Rect> newFree_;
    std::size_t olderPieces_ = 0;
};

}  // namespace rbp
