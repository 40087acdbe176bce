#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"

namespace engine {

Mesh::~Mesh() {
    if (buffers_[0] != 0 && Gpu::current()) {
        glDeleteBuffers(2, buffers_);
    }
}

void Mesh::set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    if (std::ranges::any_of(indices, [&](std::uint32_t index) { return index >= vertices.size(); })) {
        return log::error("a mesh has an index beyond its {} vertices", vertices.size());
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    bounds_ = boundsOf(vertices_);
    uploaded_ = false;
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
