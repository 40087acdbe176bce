#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/events/EventListener.h"
#include "foundation/ui/UINAME.h"

namespace kyv {

class BaseModel;

/// The area in which every screen is laid out. It is centred in a window that is wider.
inline constexpr Size kDesignSize{1920, 1080};
inline constexpr std::string_view kGameFont = "fonts/font.otf";

/// Base of every screen and list cell: a scene file whose nodes are found by name. Main thread.
///
/// A screen overrides `initUI` and `bindEvents`, makes itself with `createView`, and has a line in
/// views/ViewTable.cpp. `ShopView` is a small example. A list cell does the same with `createNode`.
class BaseView : public Node, public EventListener {
public:
    using Sheets = std::vector<std::string>;
    using TouchCallback = std::function<void(ui::Widget& sender, TouchPhase phase)>;

    BaseView();
    ~BaseView() override;

    /// A view with nothing loaded, for scripts.
    static Ref<BaseView> create();
    /// Loads a screen: its scene with the timeline and the game's font, then its sheets. Touches are locked for a
    /// moment, so that the tap that opened it does not land on it twice.
    virtual bool init(const std::string& path, const Sheets& sheets);
    /// Loads a cell: the scene and the sheets only.
    virtual bool initNode(const std::string& path, const Sheets& sheets);

    // Widgets

    /// The node of that name. When there is none of that type, this is logged and a stand-in takes the calls.
    template <class T = ui::Widget>
    T& widget(std::string_view name) {
        if (T* found = findWidget<T>(name)) {
            return *found;
        }
        reportMissing(name);
        for (Node* standIn : standIns_) {
            if (T* fitting = dynamic_cast<T*>(standIn)) {
                return *fitting;
            }
        }
        return static_cast<T&>(*standIns_.emplace_back(make<T>()));
    }
    /// Null, and silent, when the scene has no such node.
    template <class T = ui::Widget>
    T* findWidget(std::string_view name) const {
        return dynamic_cast<T*>(getUIChildByName(name));
    }
    /// Of several nodes with one name, the last in depth-first order.
    Node* getUIChildByName(std::string_view name) const;
    /// The root of the loaded scene, or null.
    Node* sceneRoot() const { return root_; }

    void setText(std::string_view name, std::string_view text) { widget<ui::Text>(name).setString(text); }
    void setPicture(std::string_view name, std::string_view picture) { widget<ui::Image>(name).setPicture(picture); }
    void setShown(std::string_view name, bool shown) { widget<Node>(name).setVisible(shown); }

    /// Enters `node` and all below it under their names, and gives texts named "txt_", "text_" or "Text_" the game's
    /// font.
    void serializeChild(Node* node);
    /// The same, leaving the fonts alone.
    void serializeNodeChild(Node* node);
    void loadPlistFiles(const Sheets& sheets);
    /// A child that leaves its parent when this view ends.
    void addChildView(Node* node);

    // Touches

    /// Makes the widget a button: it grows while pressed, and each completed tap calls `action`.
    void onTap(std::string_view name, std::function<void()> action) { onTap(widget(name), std::move(action)); }
    void onTap(ui::Widget& target, std::function<void()> action);
    /// As `onTap`, without the growing: for backgrounds and whole cells.
    void onRelease(std::string_view name, std::function<void()> action) { onRelease(widget(name), std::move(action)); }
    void onRelease(ui::Widget& target, std::function<void()> action);
    /// These two set the handler only: the widget must take touches already.
    void addClickTouchEventListener(ui::Widget* target, TouchCallback callback);
    void addEventTouch(ui::Widget* target, TouchPhase phase, TouchCallback callback);

    /// Removes this screen through the view manager, or a cell from its parent. The caller may carry on.
    void close();

    // Tutorials

    void setGuideButtonCallBack(std::function<void()> callback) { guideCallBack_ = std::move(callback); }
    bool hasGuideButtonCallBack() const { return guideCallBack_ != nullptr; }
    /// Calls the tutorial's callback, if there is one, and forgets it.
    void runGuideButtonCallBack();

    // Odds and ends

    /// Dispatches at once, past the queue.
    void sendEvent(const Event& event) { events::dispatch(event); }
    void setModel(BaseModel* model);
    BaseModel* model() const { return model_; }
    /// A hook that scripts call; it does nothing.
    BaseView* addUpdate() { return this; }

    static void setTextFontName(ui::Text* text, std::string_view fontFile);
    static void loadImageTexture(ui::Image* image, std::string_view frameName);
    /// Turns a layout into a mask that dims the whole window.
    static void adaptiveMaskLayer(ui::Layout* layout);
    void adaptiveMaskLayer(std::string_view name) { adaptiveMaskLayer(&widget<ui::Layout>(name)); }
    /// Adds a lighter mask that swallows touches.
    static void createMaskLayer(Node* parent);

    /// Whether the text has at most that many characters.
    static bool checkStringLenth(std::string_view text, int maxCharacters);

    struct DaysAndHours {
        int days = 0;
        int hours = 0;
    };
    struct HoursToSeconds {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    /// Both read a negative time as 0.
    static DaysAndHours getMailTime(std::int64_t ms);
    static HoursToSeconds getRecipeTime(std::int64_t ms);

protected:
    /// Constructs a `View` from `args`, loads it, and runs `initUI` and `bindEvents`.
    template <class View, class... Args>
    static Ref<View> createView(const std::string& path, const Sheets& sheets = {}, Args&&... args) {
        Ref<View> view = make<View>(std::forward<Args>(args)...);
        return setUp(*view, &BaseView::init, path, sheets) ? view : nullptr;
    }
    template <class View, class... Args>
    static Ref<View> createNode(const std::string& path, const Sheets& sheets = {}, Args&&... args) {
        Ref<View> view = make<View>(std::forward<Args>(args)...);
        return setUp(*view, &BaseView::initNode, path, sheets) ? view : nullptr;
    }

    /// Fills the widgets.
    virtual void initUI() {}
    /// Binds taps and events.
    virtual void bindEvents() {}

private:
    friend class UIViewMgr;
    using Loader = bool (BaseView::*)(const std::string&, const Sheets&);

    static bool setUp(BaseView& view, Loader load, const std::string& path, const Sheets& sheets);
    void loadScene(const std::string& path);
    void index(Node* node, bool applyFont);
    void reportMissing(std::string_view name) const;
    bool acceptPress(const ui::Widget& target);

    std::string path_;
    Ref<Node> root_;
    std::map<std::string, Ref<Node>, std::less<>> nodes_;
    std::vector<Ref<Node>> standIns_;
    std::vector<Weak<Node>> childViews_;
    std::map<std::string, std::int64_t> pressTimes_;
    std::function<void()> guideCallBack_;
    Weak<BaseModel> model_;
    std::optional<UINAME> id_;
};

}  // namespace kyv
