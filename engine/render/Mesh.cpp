/*
 * Keeps a mesh's geometry on the CPU and works out its bounds and pieces whenever it is set;
 * `Gpu::draw` makes the buffers and fills them at the next draw.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"

namespace engine {

Mesh::~Mesh() {
    // The buffers exist only once the mesh has been drawn, and can be deleted only on a thread
    // with GL.
    if (buffers_[0] != 0 && Gpu::current()) {
        glDeleteBuffers(2, buffers_);
    }
}

void Mesh::set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    // Refused before anything changes, so the mesh keeps its former geometry.
    if (std::ranges::any_of(indices, [&](std::uint32_t index) { return index >= vertices.size(); })) {
        return log::error("a mesh has an index beyond its {} vertices", vertices.size());
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    bounds_ = boundsOf(vertices_);
    uploaded_ = false;

    pieces_.clear();
    constexpr std::uint32_t kPieceIndices = 3 * kPieceTriangles;
    const auto count = static_cast<std::uint32_t>(indices_.size());
    // A piece takes 3 * 16 = 48 indices. A mesh of 100 triangles has 300, which makes six full
    // pieces and one of 12; up to 48 there are none.
    if (count <= kPieceIndices) {
        return;
    }
    for (std::uint32_t first = 0; first < count; first += kPieceIndices) {
        const std::uint32_t taken = std::min(kPieceIndices, count - first);
        // Starts from a real corner, since a box begun at zero would take in the origin.
        Vec2 low = vertices_[indices_[first]].position;
        Vec2 high = low;
        for (std::uint32_t index = first; index < first + taken; ++index) {
            const Vec2 corner = vertices_[indices_[index]].position;
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        pieces_.push_back({first, taken, {low.x, low.y, high.x - low.x, high.y - low.y}});
    }
}

Rect boundsOf(std::span<const Vertex> vertices) {
    if (vertices.empty()) {
        return {};
    }
    Vec2 low = vertices.front().position;
    Vec2 high = low;
    for (const Vertex& vertex : vertices) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine
