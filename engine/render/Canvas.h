#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class DrawList;
class Node;
class SpriteFrame;
struct Insets;

/// What a node draws on, in its own space. The canvas applies the node's transform, z, colour and opacity, leaves out
/// what cannot be seen and joins what can be drawn together. It needs no GL. Main thread.
class Canvas {
public:
    explicit Canvas(DrawList& list) : list_(list) {}

    /// `uv` has its top edge at y; a negative width or height mirrors it.
    void quad(const Rect& area, const Rect& uv, const Material& material, Color color = kWhite);
    void fill(const Rect& area, Color color) { quad(area, {}, {}, color); }
    /// A frame whose untrimmed size is stretched over `area`.
    void frame(const SpriteFrame& frame, const Rect& area, Color color = kWhite);
    /// As `frame`, but the borders keep their size.
    void nineSlice(const SpriteFrame& frame, const Rect& area, const Insets& insets, Color color = kWhite);
    /// Triangles that are sent anew with each frame and join their neighbours' draw call: for small geometry.
    void triangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Material& material);
    /// Triangles that stay on the GPU, in a draw call of their own: for large geometry.
    void mesh(Mesh& mesh, const Material& material);

    /// Replaces the colour and opacity that the node and its ancestors give to what it draws from here on.
    void setTint(Color tint) { state_.tint = tint; }

    /// Whether anything inside `area` could be seen.
    bool isInView(const Rect& area) const;

    /// For `Node::beginClip`.
    void clipToRect(const Rect& area);
    void clipToStencil(Node& stencil, bool inverted, float alphaThreshold);

    /// Draws a node that is no child, and all below it, as a part of the node being drawn.
    void drawPart(Node& node);
    /// Draws a scene, or any node without regard to its ancestors.
    void drawTree(Node& node);

private:
    struct State {
        Affine transform;
        float z = 0;
        Color tint;
        Color childTint;
        unsigned cameraMask = ~0U;
        float globalOrder = 0;
        bool insidePart = false;  ///< Parts keep their owner's camera mask and global order.
    };

    DrawList& list_;
    State state_;
};

}  // namespace engine
