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
    ~Mesh() override;

    /// Geometry with an index beyond the vertices is refused.
    void set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    const Rect& bounds() const { return bounds_; }

private:
    friend class Gpu;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Rect bounds_;
    unsigned buffers_[2] = {};
    bool uploaded_ = false;
};

/// The upright box around the vertices.
Rect boundsOf(std::span<const Vertex> vertices);

}  // namespace engine
