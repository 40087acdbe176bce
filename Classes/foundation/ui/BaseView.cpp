/*
 * Turns a scene file into a screen or cell whose nodes are reached by name. `setUp` drives the
 * opening: a loader brings in the scene and indexes its nodes, then `initUI` and `bindEvents` of
 * the derived class run and can rely on that index. Touch handlers, masks, text checks and time
 * splitting serve the derived classes. The view shares its registered id with the view manager,
 * which `close` uses to decide who removes it.
 */
#include "foundation/ui/BaseView.h"

#include "engine/core/Utf8.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Stage.h"
#include "engine/ui/SceneFile.h"
#include "foundation/RunOnce.h"
#include "foundation/Utilities.h"
#include "foundation/ui/BaseModel.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr float kOpeningLockSeconds = 0.3f;
constexpr float kPressedScale = 1.1f;
constexpr std::int64_t kPressFeedbackPauseMicros = 500'000;

// Times are in milliseconds, and each unit is built from the one before.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// The mark may stand anywhere in the name: "btn_txt_ok" counts, "txtName" does not.
bool isNamedAsText(const std::string& name) {
    return std::ranges::any_of(std::array{"txt_", "text_", "Text_"},
                               [&](const char* mark) { return name.find(mark) != std::string::npos; });
}

void dimWindow(ui::Layout& mask, int opacity) {
    mask.setSize(windowSize());
    mask.setAnchor(kCenter);
    // The mask's parent is laid out in design coordinates, so the design centre is the window's
    // centre too. In a window 2340 wide the view stands at x = 210, and a mask centred on 960
    // reaches from edge to edge.
    mask.setPosition(kDesignSize.center());
    mask.setBackgroundColor(kBlack.withAlpha(opacity));
}

}  // namespace

BaseView::BaseView() : EventListener(static_cast<const Object&>(*this)) {}

BaseView::~BaseView() {
    for (Node* child : childViews_) {
        // Children still under this view go down with it. Only those moved to another parent since
        // `addChildView` have to be taken away here.
        if (child && child->parent() != this) {
            child->removeFromParent();
        }
    }
}

Ref<BaseView> BaseView::create() { return make<BaseView>(); }

// Runs after construction because virtual calls made in a constructor would not reach the derived
// class. The loader is called through a member pointer, which still picks an override of `init` or
// `initNode`. If it fails, neither hook runs and the caller gets null.
bool BaseView::setUp(BaseView& view, Loader load, const std::string& path, const Sheets& sheets) {
    if (!(view.*load)(path, sheets)) {
        return false;
    }
    view.initUI();
    view.bindEvents();
    return true;
}

bool BaseView::init(const std::string& path, const Sheets& sheets) {
    // Without a path nothing is loaded, the sheets are skipped and touches stay unlocked, yet the
    // view counts as ready.
    if (path.empty()) {
        return true;
    }
    loadScene(path);
    if (std::optional<Action> timeline = root_ ? scenes::timeline(path) : std::nullopt) {
        root_->runAction(std::move(*timeline));
    }
    serializeChild(root_);
    loadPlistFiles(sheets);

    // Not scheduled on the view, which may be gone by then.
    UIViewMgr::getInstance()->setLock(true);
    scheduler::after({}, kOpeningLockSeconds, [] { UIViewMgr::getInstance()->setLock(false); });
    return true;
}

bool BaseView::initNode(const std::string& path, const Sheets& sheets) {
    if (!path.empty()) {
        loadScene(path);
        serializeNodeChild(root_);
        loadPlistFiles(sheets);
    }
    return true;
}

void BaseView::loadScene(const std::string& path) {
    // Kept even when loading fails, as `reportMissing` names the scene by it.
    path_ = path;
    root_ = scenes::load(path);
    if (root_) {
        root_->setPosition({});
        addChild(root_);
    }
}

void BaseView::serializeChild(Node* node) { index(node, true); }

void BaseView::serializeNodeChild(Node* node) { index(node, false); }

void BaseView::index(Node* node, bool applyFont) {
    if (!node) {
        return;
    }
    // The view itself may be passed in, but is not entered: the index holds strong references, and
    // one to its owner would keep the view alive for good.
    if (node != this) {
        nodes_.insert_or_assign(node->name(), node);
    }
    if (applyFont && isNamedAsText(node->name())) {
        // A node that is named as a text but is of another type becomes null in the cast, which
        // `setTextFontName` ignores.
        setTextFontName(dynamic_cast<ui::Text*>(node), kGameFont);
    }
    for (Node* child : node->children()) {
        index(child, applyFont);
    }
}

void BaseView::loadPlistFiles(const Sheets& sheets) {
    for (const std::string& sheet : sheets) {
        frames::loadSheet(sheet);
    }
}

Node* BaseView::getUIChildByName(std::string_view name) const {
    const auto found = nodes_.find(name);
    return found == nodes_.end() ? nullptr : found->second.get();
}

void BaseView::reportMissing(std::string_view name) const {
    // Looking up the bare name again tells a node of another type from one that is absent.
    log::missing(getUIChildByName(name) ? "widget of the right type" : "widget", fmt::format("{} in {}", name, path_));
}

void BaseView::addChildView(Node* node) {
    if (node) {
        addChild(node);
        childViews_.emplace_back(node);
    }
}

void BaseView::onTap(ui::Widget& target, std::function<void()> action) {
    target.setTouchEnabled(true);
    addClickTouchEventListener(&target, [action = std::move(action)](ui::Widget&, TouchPhase) { action(); });
}

void BaseView::onRelease(ui::Widget& target, std::function<void()> action) {
    target.setTouchEnabled(true);
    addEventTouch(&target, TouchPhase::Ended, [action = std::move(action)](ui::Widget&, TouchPhase) { action(); });
}

// A cached widget may outlive the view that bound it, so these handlers hold the view weakly.

void BaseView::addClickTouchEventListener(ui::Widget* target, TouchCallback callback) {
    if (!target) {
        return;
    }
    target->setTouchHandler(
        [view = Weak<BaseView>(this), callback = std::move(callback)](ui::Widget& sender, const Touch& touch) {
            // The size is restored before the view is looked at, so a widget whose view ended in
            // mid-press does not stay enlarged.
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
                sender.setScale(1);
            }
            if (view && touch.phase == TouchPhase::Began && view->acceptPress(sender)) {
                sender.setScale(kPressedScale);
            }
            if (view && touch.phase == TouchPhase::Ended && callback) {
                callback(sender, touch.phase);
            }
        });
}

void BaseView::addEventTouch(ui::Widget* target, TouchPhase phase, TouchCallback callback) {
    if (!target) {
        return;
    }
    target->setTouchHandler(
        [view = Weak<BaseView>(this), phase, callback = std::move(callback)](ui::Widget& sender, const Touch& touch) {
            if (view && touch.phase == phase && callback) {
                callback(sender, phase);
            }
        });
}

// Only the feedback pauses: a quick second tap still counts.
bool BaseView::acceptPress(const ui::Widget& target) {
    const std::int64_t now = currentTimeMicros();
    // The key joins the widget's name and its parent's, so widgets that agree in both share one
    // pause. A first press enters its own time and is accepted at once.
    const auto [entry, first] =
        pressTimes_.try_emplace(target.name() + (target.parent() ? target.parent()->name() : ""), now);
    if (!first && now - entry->second < kPressFeedbackPauseMicros) {
        return false;
    }
    // Only an accepted press moves the time. Presses at 0, 300 and 600 ms give feedback, none, and
    // feedback again, as the last is measured from 0.
    entry->second = now;
    return true;
}

void BaseView::close() {
    // The id alone is not enough: another view may be registered under it by now, and that one
    // must stay.
    if (id_ && UIViewMgr::getInstance()->getView(*id_) == this) {
        UIViewMgr::getInstance()->hideView(*id_, true);
    } else {
        removeFromParent();
    }
}

void BaseView::runGuideButtonCallBack() { runOnce(guideCallBack_); }

// The reference is weak, so something else has to keep the model alive.
void BaseView::setModel(BaseModel* model) { model_ = model; }

void BaseView::setTextFontName(ui::Text* text, std::string_view fontFile) {
    if (text) {
        text->setFontFile(fontFile);
    }
}

void BaseView::loadImageTexture(ui::Image* image, std::string_view frameName) {
    if (image) {
        image->setFrame(frames::get(frameName));
    }
}

void BaseView::adaptiveMaskLayer(ui::Layout* layout) {
    if (layout) {
        dimWindow(*layout, 102);
    }
}

void BaseView::createMaskLayer(Node* parent) {
    if (parent) {
        ui::Layout& mask = parent->add<ui::Layout>();
        dimWindow(mask, 76);
        mask.setTouchEnabled(true);
    }
}

bool BaseView::checkStringLenth(std::string_view text, int maxCharacters) {
    // Characters are counted, not bytes. The comparison goes by value across signed and unsigned
    // types, so a negative limit fails even for an empty text.
    return std::cmp_less_equal(utf8::length(text), maxCharacters);
}

BaseView::DaysAndHours BaseView::getMailTime(std::int64_t ms) {
    ms = std::max<std::int64_t>(ms, 0);
    // The remainder below an hour is dropped: 93,600,000 ms is 26 hours and gives 1 day and 2
    // hours.
    return {static_cast<int>(ms / kDay), static_cast<int>(ms % kDay / kHour)};
}

BaseView::HoursToSeconds BaseView::getRecipeTime(std::int64_t ms) {
    ms = std::max<std::int64_t>(ms, 0);
    // Hours do not wrap at a day: 90,061,000 ms gives 25 hours, 1 minute and 1 second.
    return {static_cast<int>(ms / kHour), static_cast<int>(ms % kHour / kMinute),
            static_cast<int>(ms % kMinute / kSecond)};
}

}  // namespace kyv
