#pragma once

#include <span>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

struct Vertex {
    Vec2 position;
    float z = 0;
    Color color;
    Vec2 uv;
};

/// Triangles that are uploaded once and drawn from the GPU until they are set again. Main thread.
class Mesh : public Object {
public:
    /// A run of triangles in the order of the indices, with the box around them.
    struct Piece {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        Rect box;
    };
    /// How many triangles a piece holds.
    static constexpr std::uint32_t kPieceTriangles = 16;

    ~Mesh() override;

    /// Geometry with an index beyond the vertices is refused.
    void set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    const Rect& bounds() const { return bounds_; }
    /// The triangles in pieces, so that a large mesh that is seen in part hands the driver only the triangles that
    /// can be seen. Empty for a mesh of one piece.
    std::span<const Piece> pieces() const { return pieces_; }

private:
    friend class Gpu;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Rect bounds_;
    std::vector<Piece> pieces_;
    unsigned buffers_[2] = {};
    bool uploaded_ = false;
};

/// The upright box around the vertices.
Rect boundsOf(std::span<const Vertex> vertices);

}  // namespace engine
