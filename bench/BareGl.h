#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
class Window;
}

namespace bench {

/// A 1920 × 1080 offscreen window, and the yardstick for drawing in it: plain GL calls with the engine's shader,
/// vertex format and depth state. Both kinds of drawing return when the last pixel is done.
class BareGl {
public:
    BareGl();
    ~BareGl();

    void drawStage();

    void addQuad(const engine::Rect& area, const engine::Rect& uv);
    /// Clears the window and draws the quads added since the last call, in one draw call.
    void drawQuads(engine::Texture& texture);

private:
    std::unique_ptr<engine::Window> window_;
    std::vector<engine::Vertex> vertices_;
    std::size_t indexedQuads_ = 0;
    unsigned buffers_[2] = {};
};

}  // namespace bench
