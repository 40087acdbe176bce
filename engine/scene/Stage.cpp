/*
 * Drives the scene one tick at a time. `tick` brings the scene in, runs posted calls, touches and
 * the timeline, and then lets `present` draw. Drawing starts with `compose`, which walks the tree
 * into one lasting draw list; `draw` and `capture` then hand that list to the GPU.
 */
#include "engine/scene/Stage.h"

#include "engine/core/Lasting.h"
#include "engine/io/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Timeline.h"
#include "engine/ui/TouchRouter.h"

namespace engine {
namespace {
struct SceneDrawList : DrawList {};
}  // namespace

Stage::Stage() : defaultCamera_(make<Camera>()) {}

Stage& Stage::get() {
    static Stage& instance = *new Stage;
    return instance;
}

Scene* Stage::scene() const { return scene_; }

void Stage::runScene(Scene* scene) {
    if (scene_ && scene_ != scene) {
        scene_->exitScene();
        scene_->cancelEverything();
    }
    scene_ = scene;
}

void Stage::tick(float dt, const std::function<void()>& present) {
    if (paused_) {
        return;
    }
    ++tickCount_;
    if (dt > 0) {
        // Moves a twentieth of the way to the newest rate, which steadies the figure: from 60, a
        // frame of 1/30 s gives 58.5.
        statistics_.framesPerSecond = std::lerp(statistics_.framesPerSecond, 1 / dt, 0.05f);
    }
    if (scene_) {
        scene_->enterScene();
    }
    Timeline::get().runPosted();
    TouchRouter::get().deliverQueued();
    Timeline::get().advance(dt);
    if (present) {
        present();
    }
    Object::freeReleased();
}

std::vector<Camera*> Stage::cameras() const {
    // The default camera steps in only when none is registered; if all registered ones are hidden,
    // the result is empty. Higher flags come first, so flag 4 is drawn before flag 1, and
    // `cameraOf` finds the topmost by keeping its last match.
    if (cameras_.empty()) {
        return {defaultCamera_.get()};
    }
    std::vector<Camera*> working = cameras_;
    std::erase_if(working, [](const Camera* camera) { return !camera->isShowing(); });
    std::stable_sort(working.begin(), working.end(),
                     [](const Camera* a, const Camera* b) { return a->flag() > b->flag(); });
    return working;
}

Camera* Stage::cameraOf(const Node& node) const {
    Camera* topmost = nullptr;
    for (Camera* camera : cameras()) {
        if (camera->flag() & node.cameraMask()) {
            topmost = camera;
        }
    }
    return topmost;
}

void Stage::compose() {
    std::vector<DrawList::View> views;
    for (const Camera* camera : cameras()) {
        views.push_back({camera->flag(), camera->view()});
    }
    DrawList& list = lasting<SceneDrawList>();
    list.begin(std::move(views));
    if (scene_) {
        Canvas(list).drawTree(*scene_);
    }
    list.finish();
    statistics_.drawCalls = list.drawCalls();
    statistics_.vertices = list.vertices().size();
}

void Stage::draw(const Rect& viewport) {
    compose();
    if (Gpu* gpu = Gpu::current()) {
        gpu->drawToWindow(lasting<SceneDrawList>(), viewport);
    }
}

Bitmap Stage::capture() {
    Gpu* gpu = Gpu::current();
    if (!gpu) {
        return {};
    }
    compose();
    return gpu->drawToBitmap(lasting<SceneDrawList>(), designSize_);
}

void Stage::captureToFile(const std::string& name, std::function<void(bool, const std::filesystem::path&)> done) {
    // Posted, so the capture runs at the start of a later tick. The path and the callback are held
    // by value because the caller has returned by then.
    scheduler::post([this, file = files::writableFolder() / name, done = std::move(done)] {
        const bool saved = capture().savePng(file);
        textures::drop(file.string());
        if (done) {
            done(saved, file);
        }
    });
}

Ref<Texture> Stage::renderToTexture(Node& node, const Rect& area) {
    const auto side = [](float length) {
        // Rounds up so that no edge of the area is cut off, 100.2 becoming 101, and gives an empty
        // area one pixel.
        return static_cast<int>(std::clamp<float>(std::ceil(length), 1, Texture::kMaxSide));
    };
    Ref<Texture> texture = Texture::fromBitmap(Bitmap(side(area.width), side(area.height)));
    if (Gpu* gpu = Gpu::current()) {
        // A list of its own leaves the scene's composed frame and its statistics alone.
        DrawList list;
        list.begin({{~0U, area}});
        Canvas(list).drawTree(node);
        list.finish();
        gpu->drawToTexture(list, *texture);
    }
    return texture;
}

void Stage::shutDown() {
    // The scene leaves first, while the touch router and the timeline still hold their entries.
    // Freeing comes last, once both have been cleared.
    runScene(nullptr);
    TouchRouter::get().clear();
    Timeline::get().clear();
    Object::freeReleased();
}

}  // namespace engine
