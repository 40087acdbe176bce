#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One frame's draws in world space, for all cameras, joined into as few draw calls as their order allows.
/// It points at textures, shaders and meshes, so it holds only until released objects are next freed.
class DrawList {
public:
    static constexpr int kNoClip = -1;

    struct View {
        unsigned flag;
        Rect area;
    };

    /// What draws must share to be one draw call.
    struct Key {
        Material material;
        unsigned cameraMask = 0;
        float globalOrder = 0;
        int clip = kNoClip;

        bool operator==(const Key&) const = default;
    };

    struct Batch {
        Key key;
        /// While a batch is nothing but quads on consecutive vertices from a multiple of four, as sprites are, it
        /// only counts them: they are drawn from one list of indices that every such batch shares.
        std::uint32_t quadVertex = 0;
        std::uint32_t quadCount = 0;
        /// Otherwise its triangles.
        std::vector<std::uint32_t> indices;
        Rect bounds;
        /// The box of each draw, while they are few.
        std::vector<Rect> boxes;

        Mesh* mesh = nullptr;
        Affine meshTransform;
        float meshZ = 0;
        Color meshTint;

        /// Adds the quad whose four vertices start at `first`: two triangles, the second on its upper edge.
        void addQuad(std::uint32_t first);
        /// For other triangles: the list that they join, with the batch's quads in it.
        std::vector<std::uint32_t>& triangles();
    };

    struct Clip {
        int parent = kNoClip;
        /// Already cut down to its parents'. An inverted stencil alone has none.
        std::optional<Rect> area;
        /// The nearest clip with a stencil: this one or a parent.
        int stencilClip = kNoClip;
        std::vector<Batch> stencil;
        bool inverted = false;
        float alphaThreshold = 0;
    };

    void begin(std::vector<View> cameraViews);
    void finish();

    bool canSee(const Rect& box, unsigned cameraMask) const;
    /// The batch that a draw covering `box` joins. It is good until the next call.
    Batch& batchFor(const Material& material, unsigned cameraMask, float globalOrder, const Rect& box);
    Batch& meshBatch(const Material& material, unsigned cameraMask, float globalOrder, const Rect& box);

    void pushClip(std::optional<Rect> area);
    /// Pushes a clip whose stencil is what `drawStencil` draws.
    void pushStencil(bool inverted, float alphaThreshold, const std::function<void()>& drawStencil);
    void popClip() { clip_ = clips[clip_].parent; }
    /// Whether the present clip lets nothing through.
    bool isClippedAway() const { return clip_ != kNoClip && clips[clip_].area && clips[clip_].area->empty(); }

    int drawCalls() const;

    std::vector<View> views;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    std::vector<Clip> clips;

private:
    Batch& newBatch(const Key& key, const Rect& box);

    int clip_ = kNoClip;
    /// Last frame's batches, kept for their memory.
    std::vector<Batch> spare_;
};

}  // namespace engine
