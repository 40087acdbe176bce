#pragma once

#include "engine/render/DrawList.h"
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

    /// `uv` has its top edge at y; a negative width or height mirrors it. Inline, since each sprite draws one.
    [[gnu::always_inline]] void quad(const Rect& area, const Rect& uv, const Material& material, Color color = kWhite) {
        const Affine& transform = state_.transform;
        if (transform.b == 0 && transform.c == 0) {
            return uprightQuad(area, uv, material, color);
        }
        const Rect box = transform.apply(area);
        color = tinted(color, state_.tint);
        if (color.a == 0 || box.empty() || !list_.canSee(box, state_.cameraMask)) {
            return;
        }
        addQuad({transform.apply(area.origin()), transform.apply(Vec2{area.maxX(), area.y}),
                 transform.apply(Vec2{area.x, area.maxY()}), transform.apply(Vec2{area.maxX(), area.maxY()})},
                box, uv, material, color);
    }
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
    static Color tinted(Color color, Color tint) {
        return tint == kWhite ? color : color == kWhite ? tint : color * tint;
    }

    /// `quad` where nothing turns, as for most sprites: the same sums without their terms of zero, which are most of
    /// them, so the same vertices.
    [[gnu::always_inline]] void uprightQuad(const Rect& area, const Rect& uv, const Material& material, Color color) {
        const Affine& transform = state_.transform;
        const float left = transform.a * area.x;
        const float right = transform.a * area.maxX();
        const float bottom = transform.d * area.y;
        const float top = transform.d * area.maxY();
        const float width = transform.a * area.width;
        const float height = transform.d * area.height;
        const Vec2 origin{left + transform.tx, bottom + transform.ty};
        const Rect box{origin.x + std::min(width, 0.f), origin.y + std::min(height, 0.f),
                       std::max(width, 0.f) - std::min(width, 0.f), std::max(height, 0.f) - std::min(height, 0.f)};
        color = tinted(color, state_.tint);
        if (color.a == 0 || box.empty() || !list_.canSee(box, state_.cameraMask)) {
            return;
        }
        const float maxX = right + transform.tx;
        const float maxY = top + transform.ty;
        addQuad({origin, {maxX, origin.y}, {origin.x, maxY}, {maxX, maxY}}, box, uv, material, color);
    }
    /// The quad's four corners, in world space, lower left, lower right, upper left, upper right.
    [[gnu::always_inline]] void addQuad(const std::array<Vec2, 4>& corners, const Rect& box, const Rect& uv,
                                        const Material& material, Color color) {
        const float z = state_.z;
        // They are worked out before any is stored: the compiler must assume that a store of the colour's bytes
        // changes whatever is read after it.
        const Vertex vertices[] = {{corners[0], z, color, {uv.x, uv.maxY()}},
                                   {corners[1], z, color, {uv.maxX(), uv.maxY()}},
                                   {corners[2], z, color, {uv.x, uv.y}},
                                   {corners[3], z, color, {uv.maxX(), uv.y}}};
        const auto first = static_cast<std::uint32_t>(list_.vertices().size());
        std::ranges::copy(vertices, list_.addVertices(std::size(vertices)));
        list_.addQuad(material, state_.cameraMask, state_.globalOrder, box, first);
    }

    struct State {
        Affine transform;
        float z = 0;
        Color tint;
        Color childTint;
        unsigned cameraMask = ~0U;
        float globalOrder = 0;
        bool insidePart = false;  ///< Parts keep their owner's camera mask and global order.
    };

    /// Draws `node` inside its parent's state `outer`, and leaves the state changed.
    void drawNode(Node& node, const State& outer);
    /// The rest of `drawNode` for a node that has children: they and the node, in their order.
    void drawWithChildren(Node& node);
    /// Takes on the state that `node` draws in, inside its parent's.
    void enter(const Node& node, const State& outer);

    DrawList& list_;
    State state_;
};

}  // namespace engine
