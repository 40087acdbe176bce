#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

/// Draws lists with OpenGL ES 3. It lives on the thread, and as long, as the GL context that it was made in.
class Gpu {
public:
    Gpu();
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    /// This thread's, or null where there is no GL.
    static Gpu* current();
    /// Tells this context apart from every other of the process, before or after it.
    std::uint64_t context() const { return context_; }

    void drawToWindow(const DrawList& list, const Rect& viewport);
    /// Called once a frame has been shown: waits until the driver has finished the frame before it. A window whose
    /// swap does not wait (an offscreen one, or one without vsync) would otherwise let a software driver fall behind
    /// by any number of frames, and hold the memory of each.
    void endFrame();
    /// Whether the driver has finished every frame handed to it, without waiting for it. Until it has, a new frame's
    /// change to a texture that the last one reads waits for it.
    bool isIdle() const;
    void drawToTexture(const DrawList& list, Texture& texture);
    Bitmap drawToBitmap(const DrawList& list, Size size);
    /// Whether the frames drawn next hand the pictures of hidden draws to the driver, one a frame, as they do unless
    /// told otherwise. A frame drawn while the program hurries hands none over: such a frame shows a screen that
    /// waits, and its time is the work's.
    void setHandsOverHidden(bool handsOver) { handsOverHidden_ = handsOver; }

    /// Sets the standard shader, blending and depth state for drawing `area` of the world. With `describeVertices`
    /// it lets a benchmark issue bare GL calls that cost what the engine's do.
    void useStandardState(const Rect& area);
    /// Points the attributes at the `Vertex` array in the bound buffer.
    static void describeVertices();

private:
    struct Pass;
    struct Program {
        unsigned name = 0;
        int transform = -1;
        int tint = -1;
        int threshold = -1;
    };

    static Program withUniforms(unsigned name);
    Program use(Shader* shader);
    void run(const DrawList& list, const Rect& viewport, bool topRowFirst, float clearAlpha);
    void drawOffscreen(const DrawList& list, Texture& texture, float clearAlpha, Bitmap* readBack);
    void applyClip(Pass& pass, int clip);
    int paintStencil(Pass& pass, int clip);
    void draw(const Pass& pass, const DrawList::Batch& batch, float alphaThreshold);
    void drawQuads(const DrawList::Batch& batch);

    Program standard_;
    Ref<Texture> white_;
    Ref<Mesh> unitSquare_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    /// The indices of consecutive quads, for batches of nothing else, and how many quads they cover.
    unsigned quadIndexBuffer_ = 0;
    std::uint32_t quadIndexCount_ = 0;
    /// The end of the frame before the one being drawn; a GL sync object.
    void* lastFrame_ = nullptr;
    std::uint64_t context_;
    bool handsOverHidden_ = true;
};

}  // namespace engine
