#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteFrame.h"
#include "foundation/Common.h"

namespace kyv {

/// The geometry of a mesh that is made of upright rectangles. Any thread.
struct Quads {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// `uv` has its top edge at y. Gives the new corners, the top-left one first.
    std::span<Vertex> add(Vec2 topLeft, Vec2 bottomRight, const Rect& uv, Color color = kWhite) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({topLeft, 0, color, {uv.x, uv.y}});
        vertices.push_back({{bottomRight.x, topLeft.y}, 0, color, {uv.maxX(), uv.y}});
        vertices.push_back({{topLeft.x, bottomRight.y}, 0, color, {uv.x, uv.maxY()}});
        vertices.push_back({bottomRight, 0, color, {uv.maxX(), uv.maxY()}});
        for (const std::uint32_t corner : {0u, 1u, 2u, 3u, 2u, 1u}) {
            indices.push_back(first + corner);
        }
        return std::span(vertices).last(4);
    }
};

/// The frame's texture coordinates without a rim of `texels`, which keeps its neighbours on the sheet out.
inline Rect insetUv(const SpriteFrame& frame, float texels) {
    const Size sheet = frame.texture->size();
    return {(frame.rect.x + texels) / sheet.width, (frame.rect.y + texels) / sheet.height,
            (frame.rect.width - 2 * texels) / sheet.width, (frame.rect.height - 2 * texels) / sheet.height};
}

}  // namespace kyv
