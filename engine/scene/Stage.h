#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Bitmap;
class Camera;
class Node;
class Scene;
class Texture;

struct FrameStatistics {
    int drawCalls = 0;
    std::size_t vertices = 0;
    float framesPerSecond = 0;
};

/// Runs the scene: one tick after another, each optionally drawn. Main thread.
class Stage {
public:
    static constexpr float kFrameTime = 1.f / 60;

    static Stage& get();

    /// The scene enters at the start of the next tick; `scene()` gives it at once.
    void runScene(Scene* scene);
    Scene* scene() const;

    /// The window in pixels, as the host opened it.
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size size) { frameSize_ = size; }
    /// The window in the units that nodes are placed in. It does not change when the window is resized.
    Size designSize() const { return designSize_; }
    void setDesignSize(Size size) { designSize_ = size; }
    /// The part of the window that nothing of the device covers.
    Rect safeArea() const { return {{}, designSize_}; }

    /// While paused, ticks do nothing.
    void setPaused(bool paused) { paused_ = paused; }

    /// Posted calls, input, actions, frame steps, interval calls, `present` if given, and the freeing of released
    /// objects.
    void tick(float dt, const std::function<void()>& present = {});
    std::uint64_t tickCount() const { return tickCount_; }

    /// Works out what the scene draws, which needs no GL.
    void compose();
    /// Composes the scene and draws it into that part of the window, given in pixels.
    void draw(const Rect& viewport);
    /// The scene as it would be drawn now, one pixel for each design unit. Empty without GL.
    Bitmap capture();
    /// Saves `capture()` as a PNG of that name in the writable folder after this tick, then reports.
    void captureToFile(const std::string& name, std::function<void(bool, const std::filesystem::path&)> done);
    /// Draws `node` and its children, whatever their camera masks, into a new texture that shows `area` of the
    /// node's parent space. Without GL the texture is blank.
    Ref<Texture> renderToTexture(Node& node, const Rect& area);

    /// Of the last composed frame.
    const FrameStatistics& statistics() const { return statistics_; }
    /// The host shows them in the window's title when it runs verbosely.
    void setShowsStatistics(bool shows) { showsStatistics_ = shows; }
    bool showsStatistics() const { return showsStatistics_; }

    /// The working cameras, in drawing order.
    std::vector<Camera*> cameras() const;
    /// The topmost camera that draws `node`, or null.
    Camera* cameraOf(const Node& node) const;

    /// Ends the scene and frees what it held.
    void shutDown();

private:
    friend class Camera;
    Stage();

    Ref<Scene> scene_;
    Ref<Camera> defaultCamera_;
    std::vector<Camera*> cameras_;
    Size frameSize_{1920, 1080};
    Size designSize_{1920, 1080};
    FrameStatistics statistics_;
    std::uint64_t tickCount_ = 0;
    bool paused_ = false;
    bool showsStatistics_ = false;
};

/// The window's size in design units.
inline Size windowSize() { return Stage::get().designSize(); }

}  // namespace engine
