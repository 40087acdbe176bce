/*
 * Keeps a picture number for each cell and draws the part in view as one mesh per texture. The
 * `put` functions turn a frame into a number and `show` stores it; `draw` works out the window of
 * cells in view and calls `buildMesh` when that window has moved or `meshStale_` is set. A number
 * is an index into `pictures_` plus one, and 0 means no picture, so the numbers hold only until
 * `reset`.
 */
#include "world/terrain/TileLayer.h"

#include "engine/render/Canvas.h"
#include "foundation/Tiles.h"
#include "world/terrain/Quads.h"

namespace kyv {
namespace {

/// The mesh's window moves by this many cells at a time.
constexpr int kWindowStep = 4;

void appendTile(Quads& quads, int col, int row, const SpriteFrame& frame, TileFit fit) {
    // Water and Exact tiles fill the cell whatever the frame's size, and ignore its offset. The
    // others keep both.
    const bool stretched = fit == TileFit::Water || fit == TileFit::Exact;
    const Size size = stretched ? Size{kTileSize, kTileSize} : frame.rect.size();
    // Rows count downwards while y grows upwards, so row 0 has its centre half a tile below zero.
    const Vec2 centre = Vec2{(col + 0.5f) * kTileSize, -(row + 0.5f) * kTileSize} + (stretched ? Vec2{} : frame.offset);
    const float seam = fit == TileFit::Exact ? 0 : 1;
    const Vec2 topLeft{centre.x - size.width / 2, centre.y + size.height / 2};
    const Vec2 bottomRight{centre.x + size.width / 2 + seam, centre.y - size.height / 2 - seam};

    const float inset = fit == TileFit::Water ? 1 : fit == TileFit::Overlay ? 0 : 0.5f;
    const std::span<Vertex> corners = quads.add(topLeft, bottomRight, insetUv(frame, inset));
    // A tile leans back from its top-left corner, so that the next one covers the pixel that they share.
    for (Vertex& corner : corners) {
        corner.z = fit == TileFit::Overlay ? -1 : seam;
    }
    // `Quads::add` gives the top-left corner first. Ground and water therefore run from 0 there to
    // 1 at the other corners, an Exact tile is flat at 0, and an overlay is flat at -1.
    if (fit != TileFit::Overlay) {
        corners.front().z = 0;
    }
}

}  // namespace

void TileLayer::reset(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    // The pictures and the lookups by name and by key go together, as a number left in either
    // would point at the wrong picture. `cells_` stays empty until something is shown, which
    // `draw`, `remove` and `frameAt` take to mean a blank layer.
    pictures_.clear();
    pictureByName_.clear();
    grounds_.clear();
    lastGround_ = 0;
    pictureByKey_.clear();
    cells_.clear();
    batches_.clear();
    meshStale_ = true;
}

void TileLayer::put(int col, int row, const std::string& frameName, TileFit fit) {
    // When the frame is not found, the cell keeps what it showed before.
    if (const std::uint32_t picture = pictureOf(frameName, fit)) {
        show(col, row, picture);
    }
}

std::uint32_t TileLayer::pictureOf(const std::string& frameName, TileFit fit) {
    // The name alone is the key, so a frame keeps the fit it was first given until the next reset.
    // Failed lookups are not remembered and are tried again.
    if (const auto known = pictureByName_.find(frameName); known != pictureByName_.end()) {
        return known->second;
    }
    if (const Ref<SpriteFrame> frame = fit == TileFit::Overlay ? frames::find(frameName) : frames::get(frameName)) {
        pictures_.push_back({frame, fit});
        return pictureByName_[frameName] = static_cast<std::uint32_t>(pictures_.size());
    }
    return 0;
}

std::uint32_t& TileLayer::pictureByKey(std::string_view ground, std::uint32_t key) {
    // A layer is mostly given one ground after another, a cell at a time.
    if (lastGround_ >= grounds_.size() || grounds_[lastGround_] != ground) {
        const auto known = std::ranges::find(grounds_, ground);
        // For a new ground this is the old size of `grounds_`, which is the index the new entry is
        // about to take. `pictureByKey_` grows in step with it.
        lastGround_ = static_cast<std::size_t>(known - grounds_.begin());
        if (known == grounds_.end()) {
            grounds_.emplace_back(ground);
            pictureByKey_.emplace_back();
        }
    }
    std::vector<std::uint32_t>& pictures = pictureByKey_[lastGround_];
    if (key >= pictures.size()) {
        // New slots are 0, meaning not looked up yet. Keys are used directly as indices, so they
        // should stay small. The reference returned holds only until the list grows again.
        pictures.resize(key + 1);
    }
    return pictures[key];
}

void TileLayer::put(int col, int row, SpriteFrame& frame, TileFit fit) {
    // A new name is entered with 0, which the next line takes as not yet known.
    std::uint32_t& picture = pictureByName_[frame.name];
    if (picture == 0) {
        pictures_.push_back({&frame, fit});
        picture = static_cast<std::uint32_t>(pictures_.size());
    }
    show(col, row, picture);
}

void TileLayer::remove(int col, int row) {
    // Without this test, removing from a blank layer would allocate the whole grid.
    if (!cells_.empty()) {
        show(col, row, 0);
    }
}

void TileLayer::show(int col, int row, std::uint32_t picture) {
    if (col >= 0 && row >= 0 && col < columns_ && row < rows_) {
        // Allocates the grid, filled with 0, on first use; later calls find the size unchanged.
        // Nothing here sets `meshStale_`, so storing a number does not by itself cause a rebuild.
        cells_.resize(static_cast<std::size_t>(columns_) * rows_);
        cells_[row * columns_ + col] = picture;
    }
}

const SpriteFrame* TileLayer::frameAt(int col, int row) const {
    if (cells_.empty() || col < 0 || row < 0 || col >= columns_ || row >= rows_) {
        return nullptr;
    }
    const std::uint32_t picture = cells_[row * columns_ + col];
    return picture == 0 ? nullptr : pictures_[picture - 1].frame.get();
}

void TileLayer::draw(Canvas& canvas) {
    if (cells_.empty()) {
        return;
    }
    // Each strip is a cell wider on both sides, for the pictures that reach beyond their cell.
    const auto seen = [&canvas](int count, auto stripOf) {
        Span span;
        // Joins the strips in view into one span, and stops at the first one out of view after
        // them. For `first` 4 the strip tested runs from cell 3 up to cell 9, but only cells 4 to
        // 7 enter the span. An `end` of 0 means that none has been found yet.
        for (int first = 0; first < count; first += kWindowStep) {
            if (canvas.isInView(stripOf((first - 1) * kTileSize, (kWindowStep + 2) * kTileSize))) {
                span = {span.end == 0 ? first : span.first, std::min(first + kWindowStep, count)};
            } else if (span.end != 0) {
                break;
            }
        }
        return span;
    };
    const Span columns = seen(columns_, [this](int x, int breadth) {
        return Rect{x, -rows_ * kTileSize, breadth, rows_ * kTileSize};
    });
    // A rectangle's y is its lower edge, so a strip that starts y below the top has its origin at
    // -y - breadth.
    const Span rows = seen(rows_, [this](int y, int breadth) {
        return Rect{0, -y - breadth, columns_ * kTileSize, breadth};
    });
    if (meshStale_ || columns != meshColumns_ || rows != meshRows_) {
        meshColumns_ = columns;
        meshRows_ = rows;
        buildMesh();
    }
    for (const Batch& batch : batches_) {
        // A batch outlives the window it was made for, so its mesh may have nothing to draw in
        // this one.
        if (!batch.mesh->indices().empty()) {
            canvas.mesh(*batch.mesh, {batch.texture});
        }
    }
}

void TileLayer::buildMesh() {
    // Runs parallel to `batches_`: entry i collects the geometry for batch i, and both grow
    // together when a new texture turns up.
    std::vector<Quads> quads(batches_.size());
    for (int row = meshRows_.first; row < meshRows_.end; ++row) {
        for (int col = meshColumns_.first; col < meshColumns_.end; ++col) {
            const std::uint32_t shown = cells_[row * columns_ + col];
            if (shown == 0) {
                continue;
            }
            const auto& [frame, fit] = pictures_[shown - 1];
            std::size_t batch = 0;
            while (batch < batches_.size() && batches_[batch].texture != frame->texture) {
                ++batch;
            }
            if (batch == batches_.size()) {
                batches_.push_back({frame->texture, make<Mesh>()});
                quads.emplace_back();
            }
            appendTile(quads[batch], col, row, *frame, fit);
        }
    }
    // Sets every mesh, including those that got no tiles, which clears the geometry of the
    // previous window.
    for (std::size_t batch = 0; batch < batches_.size(); ++batch) {
        batches_[batch].mesh->set(std::move(quads[batch].vertices), std::move(quads[batch].indices));
    }
    meshStale_ = false;
}

}  // namespace kyv
