#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// How a frame is laid over its cell.
enum class TileFit : std::uint8_t {
    Ground,   ///< At its own size, a pixel larger to hide the seams.
    Water,    ///< Stretched over the cell and that pixel.
    Overlay,  ///< As `Ground`, but in front of the next layer's ground.
    Exact,    ///< Stretched over the cell: a tile of an interior's tileset.
};

/// One layer of a map's ground: at most one picture for each cell, all drawn in one call. Its mesh holds only the
/// cells around the view, so neither a frame nor an edit costs more on a large map. Main thread.
class TileLayer : public Node {
public:
    /// Empties the layer.
    void reset(int columns, int rows);
    /// A frame that the sheets lack leaves the cell as it was; it is logged unless the picture is an overlay.
    void put(int col, int row, const std::string& frameName, TileFit fit);
    /// The same for the frame whose name `nameOf` makes, which `ground` and `key` stand for: the name is made and
    /// looked up only the first time that they are put, since a map's ground repeats a few dozen pictures. Keys are
    /// small numbers, such as a cell's mask and variant.
    template <class NameOf>
    void put(int col, int row, std::string_view ground, std::uint32_t key, NameOf nameOf, TileFit fit) {
        std::uint32_t& picture = pictureByKey(ground, key);
        if (picture == 0) {
            picture = pictureOf(nameOf(), fit);
        }
        if (picture != 0) {
            show(col, row, picture);
        }
    }
    /// For a frame that is in no sheet; its name tells it from the others.
    void put(int col, int row, SpriteFrame& frame, TileFit fit);
    void remove(int col, int row);
    /// Null where the layer shows nothing.
    const SpriteFrame* frameAt(int col, int row) const;
    /// Has the next drawing show what was put and removed.
    void commit() { meshStale_ = true; }

protected:
    void draw(Canvas& canvas) override;

private:
    struct Picture {
        Ref<SpriteFrame> frame;
        TileFit fit = TileFit::Ground;
    };
    /// Cells from `first` up to, but not including, `end`.
    struct Span {
        int first = 0;
        int end = 0;
        bool operator==(const Span&) const = default;
    };
    /// The quads that share a texture: all of them, unless a ground's frames are spread over several sheets.
    struct Batch {
        Ref<Texture> texture;
        Ref<Mesh> mesh;
    };

    void show(int col, int row, std::uint32_t picture);
    /// 0 when the sheets lack the frame.
    std::uint32_t pictureOf(const std::string& frameName, TileFit fit);
    /// 0 until the frame has been found.
    std::uint32_t& pictureByKey(std::string_view ground, std::uint32_t key);
    void buildMesh();

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Picture> pictures_;
    std::map<std::string, std::uint32_t> pictureByName_;    ///< Counted from 1, as in `cells_`.
    std::vector<std::string> grounds_;                      ///< Those that `put` has been given, in their order.
    std::size_t lastGround_ = 0;                            ///< The one that `put` was given last.
    std::vector<std::vector<std::uint32_t>> pictureByKey_;  ///< By ground, then by key.
    std::vector<std::uint32_t> cells_;                      ///< 0 for none. Empty until something is put.

    std::vector<Batch> batches_;
    Span meshColumns_;
    Span meshRows_;
    bool meshStale_ = false;
};

}  // namespace kyv
