#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"

namespace engine {

/// Triangles with their own z, colours and texture coordinates. They stay on the GPU until they are set again.
class MeshNode : public Node {
public:
    /// Without a texture the triangles have their vertices' colours.
    explicit MeshNode(Texture* texture = nullptr);

    void setTexture(Texture* texture) { texture_ = texture; }
    void setBlend(Blend blend) { blend_ = blend; }
    void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    const Mesh& mesh() const { return *mesh_; }

protected:
    void draw(Canvas& canvas) override;

private:
    Ref<Mesh> mesh_;
    Ref<Texture> texture_;
    Blend blend_ = Blend::Normal;
};

/// Lines, rectangles and circles, kept until `clear`.
class ShapeNode : public Node {
public:
    void clear();
    void line(Vec2 from, Vec2 to, Color color, float width = 2);
    void strokeRect(const Rect& rect, Color color, float width = 2);
    void fillRect(const Rect& rect, Color color);
    void strokeCircle(Vec2 center, float radius, Color color, float width = 2);
    void fillCircle(Vec2 center, float radius, Color color);
    /// A convex polygon.
    void fillPolygon(std::span<const Vec2> corners, Color color);

protected:
    void draw(Canvas& canvas) override;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

/// Shows its children only inside a rectangle of its own space. It does not clip touches.
class RectClip : public Node {
public:
    explicit RectClip(const Rect& rect = {}) : rect_(rect) {}
    void setRect(const Rect& rect) { rect_ = rect; }

protected:
    bool beginClip(Canvas& canvas) override;

private:
    Rect rect_;
};

/// Shows its children only where the stencil draws, or only where it does not. It does not clip touches.
class StencilClip : public Node {
public:
    /// The stencil is placed in this node's space but is not one of its children.
    explicit StencilClip(Node* stencil = nullptr) : stencil_(stencil) {}

    Node* stencil() const { return stencil_; }
    void setStencil(Node* stencil) { stencil_ = stencil; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    /// Only stencil pixels whose alpha (0 to 1) is above this count.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

protected:
    bool beginClip(Canvas& canvas) override;

private:
    Ref<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 0;
};

}  // namespace engine
