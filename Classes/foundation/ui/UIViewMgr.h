#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/Common.h"
#include "foundation/ui/UINAME.h"

namespace kyv {

/// Depths within the interface. Smaller is nearer.
namespace uiDepth {
inline constexpr float kLayers = -100;
inline constexpr float kLoadingBackdrop = -200;
inline constexpr float kLoading = -201;
inline constexpr float kAboveLoading = -202;
inline constexpr float kCover = -9999;
}  // namespace uiDepth

/// A request to show a view at the end of the frame.
struct ShowViewQueue {
    UINAME viewId = UINAME::Fade;
    std::function<void(Node*)> onShown;
    bool showById = true;  ///< False for a special request, of which `UINAME::Fade` is the only one.
    std::function<void()> onOther;
};

/// Owns the interface's layers and opens and closes its screens. Main thread, except `showViewFromThread`.
class UIViewMgr : public Object {
public:
    /// The first call needs a scene on the stage.
    static UIViewMgr* getInstance();

    /// Makes the view visible, creating it first when it is not registered. Null when there is no such view.
    Node* showView(UINAME id);
    template <class View>
    View* showView(UINAME id) {
        return dynamic_cast<View*>(showView(id));
    }
    /// The registered view, visible or not, or null.
    Node* getView(UINAME id) const;
    template <class View>
    View* getView(UINAME id) const {
        return dynamic_cast<View*>(getView(id));
    }
    bool isViewShow(UINAME id) const;

    /// A view that is not removed keeps its state for the next `showView`.
    void hideView(UINAME id, bool remove = true);
    /// Removes the most recently created view that still exists.
    void popView();
    void pushView(UINAME id) { stack_.push_back(id); }
    /// Neither of these runs the hooks.
    void hideAll();
    /// Removes all but the HUD.
    void hideOtherView();
    /// Registers a node that was made elsewhere.
    void MappingView(Node* view, UINAME id);

    /// The visible views, not counting the HUD and the visit's progress panel.
    int getUiCounts() const;
    /// The last drawn of those views, or null.
    Node* topView() const;
    /// Those views, in the order they draw.
    std::vector<Node*> shownViews() const;
    /// Calls `visit` with each of those views, in the order they draw, and makes no list of them.
    template <class Visit>
    void forEachShownView(Visit&& visit) const {
        // The layer holds its children in drawing order: by local order, then in the order they were added.
        for (const Ref<Node>& child : layer_->children()) {
            if (isShownScreen(*child)) {
                visit(*child);
            }
        }
    }
    /// Whether a view is open that the level-up pop-up must wait for.
    bool isShownPlayerUpgradeView() const;

    Node* getUILayer() const { return layer_; }
    /// Above every view: toasts and tutorial highlights.
    Node* getUIUPLayer() const { return upperLayer_; }
    void addChildUILayer(Node* node) { layer_->addChild(node); }

    /// Swallows every touch while on. It is a flag, not a count.
    void setLock(bool on) { lock_->setVisible(on); }
    bool isLocked() const { return lock_->isVisible(); }

    /// Any thread.
    void showViewFromThread(UINAME id, std::function<void(Node*)> onShown = {}, std::function<void()> onOther = {},
                            bool showById = true);
    void processQueue();
    void isNotCsbHander(const ShowViewQueue& request);

    /// The window goes black at once and is clear again after 2.5 s, when `then` runs.
    void transitionFade(std::function<void()> then = {});
    /// Ends running fades without what was to follow them.
    void cancelFades();

    // What opening and closing particular views sets off. See views/ViewHooks.cpp.
    void guideShowViewHandle(UINAME id);
    void showRedPointHandle(UINAME id);
    void guideHideViewHandle(UINAME id);
    void closeRedPointHandle(UINAME id);

    /// Builds the layers in the running scene; `getInstance` has done so already, and a second call in the same scene
    /// changes nothing.
    bool init();

private:
    /// See views/ViewTable.cpp.
    static Ref<Node> createView(UINAME id);
    static void beginFade();
    static void endFade();

    void place(Node& view, UINAME id);
    void unregister(UINAME id);
    int countVisibleExcept(std::initializer_list<UINAME> ignored) const;
    /// Whether a child of the layer is a visible view, neither the HUD nor the visit's progress panel.
    bool isShownScreen(const Node& child) const;

    std::map<UINAME, Ref<Node>> views_;
    std::vector<UINAME> stack_;
    Ref<Node> layer_;
    Ref<Node> upperLayer_;
    Ref<Node> lowerLayer_;
    Ref<Node> lock_;

    std::mutex queueMutex_;
    std::vector<ShowViewQueue> queue_;
};

}  // namespace kyv
