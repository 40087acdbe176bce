/*
 * Creates, registers, shows and removes the screens, each under one id. `showView` places a new
 * view in the middle layer and enters it in `views_` and `stack_`; the hiding methods take it out
 * of the map, while `popView` works back through the stack and tolerates ids whose view has gone.
 * Other threads leave requests in a locked queue that `processQueue` carries out. Every
 * `getInstance` first makes sure that the layers belong to the running scene.
 */
#include "foundation/ui/UIViewMgr.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "foundation/nodes/Global.h"
#include "foundation/ui/BaseView.h"

namespace kyv {
namespace {

constexpr std::string_view kFadeName = "fade";

float depthOf(UINAME id) {
    switch (id) {
        case UINAME::LoginPhone:
        case UINAME::LoginAgreement:
        case UINAME::AntiAddiction: return uiDepth::kAboveLoading;
        case UINAME::Loading:
        case UINAME::HotUpdate: return uiDepth::kLoading;
        // 0 tells `place` to leave the view's depth as it is.
        default: return 0;
    }
}

Ref<Node> addLayer(int order) {
    const Ref<Layer> layer = make<Layer>();
    layer->setZ(uiDepth::kLayers);
    // The layers share one depth, and their local orders tell them apart.
    Stage::get().scene()->addChild(layer, order);
    return layer;
}

}  // namespace

UIViewMgr* UIViewMgr::getInstance() {
    static UIViewMgr manager;
    manager.init();
    return &manager;
}

bool UIViewMgr::init() {
    // The layers belong to the running scene. The game runs one scene for good; a process that runs another after it,
    // as the tests do one after another, starts over there without the views of the last.
    const Scene* running = Stage::get().scene();
    // With no scene running, existing layers are kept. The very first call does need a running
    // scene, since the layers are added to it.
    if (layer_ && (!running || layer_->parent() == running)) {
        return true;
    }
    views_.clear();
    stack_.clear();
    layer_ = addLayer(Global::_uiLayer);
    upperLayer_ = addLayer(Global::_uiUpLayer);
    lowerLayer_ = addLayer(Global::_uiDownLayer);

    // A window-sized layout in the upper layer that takes touches when visible; it starts hidden.
    ui::Layout& lock = upperLayer_->add<ui::Layout>(windowSize());
    lock.setTouchEnabled(true);
    lock.setVisible(false);
    lock_ = &lock;
    return true;
}

Node* UIViewMgr::showView(UINAME id) {
    if (Node* known = getView(id)) {
        // A known view is only made visible: it keeps its position and its place in the stack, and
        // the hooks below do not run again.
        known->setVisible(true);
        return known;
    }
    const Ref<Node> view = createView(id);
    if (!view) {
        return nullptr;
    }
    place(*view, id);
    // Registered before the hooks run, so that they can find the view by its id.
    MappingView(view, id);
    pushView(id);
    guideShowViewHandle(id);
    showRedPointHandle(id);
    return view;
}

void UIViewMgr::place(Node& view, UINAME id) {
    if (const float depth = depthOf(id); depth != 0) {
        view.setZ(depth);
    }
    // Centres the design area in the window: 2340 by 1080 gives an offset of 210, 0.
    view.setPosition(windowSize().center() - kDesignSize.center());
    if (id == UINAME::CityInfo) {
        // The move is relative to the position just set, so it has to come after it. The view ends
        // half a window further right.
        view.runAction(act::moveBy(0.2f, {windowSize().width / 2, 0}, Ease::ExpoIn));
    }
    layer_->addChild(&view);
}

void UIViewMgr::MappingView(Node* view, UINAME id) {
    if (!view) {
        return;
    }
    views_[id] = view;
    // This id is what lets `BaseView::close` go through the manager. A view that is a plain node
    // has none.
    if (auto* screen = dynamic_cast<BaseView*>(view)) {
        screen->id_ = id;
    }
}

Node* UIViewMgr::getView(UINAME id) const { return valueOr(views_, id); }

bool UIViewMgr::isViewShow(UINAME id) const {
    const Node* view = getView(id);
    return view && view->isVisible();
}

void UIViewMgr::hideView(UINAME id, bool remove) {
    // Both hooks run while the view is still registered, and also when there is no view of that
    // id.
    guideHideViewHandle(id);
    closeRedPointHandle(id);
    if (remove) {
        unregister(id);
    } else if (Node* view = getView(id)) {
        // A view that is merely hidden stays registered, so `showView` brings back the same object
        // with its state.
        view->setVisible(false);
    }
}

void UIViewMgr::unregister(UINAME id) {
    // The entry leaves the map before the node leaves its parent, so code that runs during the
    // removal no longer finds the view by id.
    if (const auto entry = views_.extract(id)) {
        entry.mapped()->removeFromParent();
    }
}

void UIViewMgr::popView() {
    while (!stack_.empty()) {
        const UINAME id = stack_.back();
        stack_.pop_back();
        // Ids closed by other means are skipped. With A, B, C stacked and C already gone, one call
        // removes B and leaves A. A hidden view still counts, being registered.
        if (getView(id)) {
            return hideView(id, true);
        }
    }
}

void UIViewMgr::hideAll() {
    hideOtherView();
    unregister(UINAME::Main);
    stack_.clear();
}

void UIViewMgr::hideOtherView() {
    // Walks a copy, because `unregister` erases from `views_`. The ids stay in the stack, where
    // `popView` passes over them.
    for (const auto& [id, view] : std::map(views_)) {
        if (id != UINAME::Main) {
            unregister(id);
        }
    }
}

int UIViewMgr::countVisibleExcept(std::initializer_list<UINAME> ignored) const {
    return static_cast<int>(std::ranges::count_if(
        views_, [&](const auto& entry) { return entry.second->isVisible() && !contains(ignored, entry.first); }));
}

int UIViewMgr::getUiCounts() const { return countVisibleExcept({UINAME::Main, UINAME::VisitProgress}); }

Node* UIViewMgr::topView() const {
    Node* top = nullptr;
    // Each visit overwrites the one before, so the last view of the walk is returned, or null when
    // none is shown.
    forEachShownView([&](Node& view) { top = &view; });
    return top;
}

bool UIViewMgr::isShownScreen(const Node& child) const {
    // Compared by address: a node inside a registered view does not match.
    const auto view = std::ranges::find_if(views_, [&](const auto& entry) { return entry.second.get() == &child; });
    return view != views_.end() && child.isVisible() && view->first != UINAME::Main &&
           view->first != UINAME::VisitProgress;
}

std::vector<Node*> UIViewMgr::shownViews() const {
    std::vector<Node*> shown;
    forEachShownView([&](Node& view) { shown.push_back(&view); });
    return shown;
}

bool UIViewMgr::isShownPlayerUpgradeView() const {
    return countVisibleExcept({UINAME::Main, UINAME::VisitProgress, UINAME::PlayerUpgrade}) > 0;
}

void UIViewMgr::showViewFromThread(UINAME id, std::function<void(Node*)> onShown, std::function<void()> onOther,
                                   bool showById) {
    const std::lock_guard lock(queueMutex_);
    queue_.push_back({id, std::move(onShown), showById, std::move(onOther)});
}

void UIViewMgr::processQueue() {
    const auto takeBatch = [this] {
        const std::lock_guard lock(queueMutex_);
        // The lock is held only for the swap. Callbacks run without it and may queue further
        // requests themselves.
        return std::exchange(queue_, {});
    };
    // Repeats until the queue is empty, so requests made by callbacks are carried out in the same
    // call.
    for (std::vector<ShowViewQueue> batch = takeBatch(); !batch.empty(); batch = takeBatch()) {
        for (const ShowViewQueue& request : batch) {
            if (!request.showById) {
                // The view is shown even without a callback; with one, it receives null when the
                // view could not be created.
                isNotCsbHander(request);
            } else if (Node* view = showView(request.viewId); request.onShown) {
                request.onShown(view);
            }
        }
    }
}

void UIViewMgr::isNotCsbHander(const ShowViewQueue& request) {
    if (request.viewId == UINAME::Fade) {
        transitionFade(request.onOther);
    }
}

void UIViewMgr::transitionFade(std::function<void()> then) {
    constexpr int kAboveAllViews = 99999;
    beginFade();
    ColorLayer& fade = layer_->add<ColorLayer>(kBlack);
    fade.setName(kFadeName);
    fade.setLocalOrder(kAboveAllViews);
    fade.setZ(uiDepth::kCover);
    // Black for 1 s, then 1.5 s of fading, so `then` runs about 2.5 s after the start. `endFade`
    // comes before it, so that the follow-up finds the fade finished.
    fade.runAction(act::sequence({act::delay(1), act::fadeOut(1.5f), act::call([&fade, then = std::move(then)] {
                                      fade.removeFromParent();
                                      endFade();
                                      if (then) {
                                          then();
                                      }
                                  })}));
}

void UIViewMgr::cancelFades() {
    // Fades that overlap share one name, and each pass removes one of them.
    while (Node* fade = layer_->childByName(kFadeName)) {
        fade->removeFromParent();
    }
}

}  // namespace kyv
