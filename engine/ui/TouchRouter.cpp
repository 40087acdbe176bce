/*
 * Queues input and hands it to widgets, listeners, scroll views and the focused text field.
 * deliverQueued() runs the queue in order; a finger goes through begin(), which picks its
 * followers from front to back, then through moves, then through end(). The scroll views around a
 * touched widget watch the same finger, and once one of them scrolls it takes the finger from the
 * followers inside it. Followers are held weakly, as handlers can destroy nodes on the way. A
 * press and its release that come in one run are spread over two.
 */
#include "engine/ui/TouchRouter.h"

#include "engine/core/Lasting.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Timeline.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

/// The node as a widget that takes touches, or null.
ui::Widget* touchableWidget(Node& node) {
    auto* widget = dynamic_cast<ui::Widget*>(&node);
    return widget && widget->isTouchEnabled() && widget->isEnabled() ? widget : nullptr;
}

bool isBelow(const Node& node, const Node& ancestor) {
    return node.parent() && (node.parent() == &ancestor || isBelow(*node.parent(), ancestor));
}

/// The touch-enabled scroll views among the node and its ancestors, innermost first.
std::vector<ui::ScrollView*> scrollViewsAround(Node& node) {
    std::vector<ui::ScrollView*> views;
    for (Node* each = &node; each; each = each->parent()) {
        if (auto* view = dynamic_cast<ui::ScrollView*>(touchableWidget(*each))) {
            views.push_back(view);
        }
    }
    return views;
}

}  // namespace

TouchRouter& TouchRouter::get() { return lasting<TouchRouter>(); }

void TouchRouter::deliverQueued() {
    // Cleared first, or key() would put the same releases off again.
    keysDownThisTick_.reset();
    for (std::size_t code = 0; releasesPutOff_.any() && code < releasesPutOff_.size(); ++code) {
        if (releasesPutOff_[code]) {
            releasesPutOff_[code] = false;
            key(static_cast<Key>(code), false);
        }
    }
    fingersDownThisTick_.clear();
    // The queue is taken out whole, so input that a handler adds waits for the next run.
    std::vector<std::function<void()>> due = std::exchange(queued, {});
    for (auto next = due.begin(); next != due.end(); ++next) {
        (*next)();
        if (std::exchange(liftPutOff_, false)) {
            // The put-off lift and all that follows it return to the front, ahead of input added
            // meanwhile. From Began 1, Ended 1, Moved 2 this run delivers the first, and the next
            // run the other two.
            queued.insert(queued.begin(), next, due.end());
            break;
        }
    }
}

// Fingers are forgotten without a Cancelled to their followers and without a release.
void TouchRouter::clear() {
    queued.clear();
    fingers_.clear();
}

void TouchRouter::key(Key key, bool down) {
    const auto code = static_cast<std::size_t>(key);
    if (ui::TextField* field = ui::TextField::focused(); field && down) {
        return field->pressKey(key);
    }
    // A second press in the same run withdraws the put-off release, so down, up, down reads as one
    // long press.
    releasesPutOff_[code] = !down && keysDownThisTick_[code];
    // A key that was down before a field took the focus is still released, or it would stick.
    if (releasesPutOff_[code] || keysDown_[code] == down) {
        return;
    }
    keysDown_[code] = down;
    keysDownThisTick_[code] = down;
    keys.emit(key, down);
}

void TouchRouter::collect(Node& node, std::vector<Node*>& found) {
    if (!node.isVisible()) {
        return;
    }
    node.size();  // A list lines its items up before they are tested.
    const std::vector<Ref<Node>>& children = node.ownChildren();
    auto next = children.begin();
    // Follows the drawing order: children with a negative order lie behind the node, the others in
    // front. This relies on the children being sorted by local order.
    for (; next != children.end() && (*next)->localOrder() < 0; ++next) {
        collect(**next, found);
    }
    if (touchableWidget(node) || (node.extras_ && node.extras_->touchListener)) {
        found.push_back(&node);
    }
    for (; next != children.end(); ++next) {
        collect(**next, found);
    }
}

std::vector<Node*> TouchRouter::touchableNodes() {
    const Stage& stage = Stage::get();
    std::vector<Node*> nodes;
    if (stage.scene()) {
        collect(*stage.scene(), nodes);
    }
    const std::vector<Camera*> cameras = stage.cameras();
    const auto rank = [&](const Node* node) {
        const auto topmost = std::find_if(cameras.rbegin(), cameras.rend(), [&](const Camera* camera) {
            return (camera->flag() & node->cameraMask()) != 0;
        });
        // Counts from the back: of three cameras the last gives 3, the first 1, and a node that
        // none of them sees gets 0.
        return std::pair(cameras.rend() - topmost, node->globalOrder());
    };
    // Stable, so equal ranks keep the drawing order, and after the reversal the one drawn last
    // comes first.
    std::stable_sort(nodes.begin(), nodes.end(), [&](const Node* a, const Node* b) { return rank(a) < rank(b); });
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

void TouchRouter::tell(Node& node, const Touch& touch) {
    if (const auto listener = node.extras_ ? node.extras_->touchListener : nullptr) {
        if (node.isInScene()) {
            (*listener)(touch);
        }
    } else if (auto* widget = dynamic_cast<ui::Widget*>(&node)) {
        widget->deliver(touch);
    }
}

bool TouchRouter::isFollowingAFinger(const Node& node) const {
    const auto isNode = [&](const auto& follower) { return follower.get() == &node; };
    return std::ranges::any_of(fingers_, [&](const auto& entry) {
        return std::ranges::any_of(entry.second.followers, isNode) ||
               std::ranges::any_of(entry.second.scrollViews, isNode);
    });
}

void TouchRouter::begin(int id, Vec2 position) {
    if (ui::TextField* field = ui::TextField::focused(); field && !field->hitTest(position)) {
        field->blur();
    }
    Finger finger{.touch = {id, TouchPhase::Began, position, position, position}};
    for (Node* node : touchableNodes()) {
        if (!node->isShowing()) {
            continue;  // A handler above has removed or hidden it.
        }
        if (node->extras_ && node->extras_->touchListener) {
            // Listeners get the touch wherever it lies and do not stop it; a swallowing widget in
            // front of them does.
            finger.followers.emplace_back(node);
            tell(*node, finger.touch);
            continue;
        }
        ui::Widget* widget = touchableWidget(*node);
        if (!widget || !widget->hitTest(position)) {
            continue;
        }
        // A widget follows one finger at a time. It is not told of a second one, but still
        // swallows it.
        if (!isFollowingAFinger(*widget)) {
            for (ui::ScrollView* view : scrollViewsAround(*widget)) {
                // This finger is not in fingers_ yet, so its own list has to be searched too; two
                // touched widgets in one view would otherwise start it twice.
                const auto& known = finger.scrollViews;
                if (!isFollowingAFinger(*view) && std::find(known.begin(), known.end(), view) == known.end()) {
                    finger.scrollViews.emplace_back(view);
                    view->follow(finger.touch);
                }
            }
            finger.followers.emplace_back(widget);
            tell(*widget, finger.touch);
        }
        if (widget->swallows_) {
            break;
        }
    }
    fingers_[id] = std::move(finger);
}

void TouchRouter::offerToScrollViews(Finger& finger) {
    for (const Weak<ui::ScrollView>& candidate : std::vector(finger.scrollViews)) {
        ui::ScrollView* view = candidate;
        if (!view || !view->isInScene() || !view->follow(finger.touch)) {
            continue;
        }
        // The view that scrolls becomes the finger's only one. The others are released, so they
        // spring back if they stood past an end.
        for (const Weak<ui::ScrollView>& other : std::exchange(finger.scrollViews, {view})) {
            if (other && other != view) {
                other->release();
            }
        }
        Touch cancelled = finger.touch;
        cancelled.phase = TouchPhase::Cancelled;
        for (Weak<Node>& follower : finger.followers) {
            if (Node* node = follower; node && isBelow(*node, *view)) {
                // Reset before the call, so the follower hears no more moves and no lift. A button
                // inside therefore gets Cancelled and not Ended, while the view itself, not being
                // below itself, goes on.
                follower.reset();
                tell(*node, cancelled);
            }
        }
        return;
    }
}

void TouchRouter::end(int id, TouchPhase phase, Vec2 position) {
    // The id must be in fingers_, which touch() makes sure of. The finger leaves the map first, so
    // handlers find it already gone.
    Finger finger = std::move(fingers_.extract(id).mapped());
    finger.touch.phase = phase;
    finger.touch.previous = std::exchange(finger.touch.position, position);
    for (ui::ScrollView* view : finger.scrollViews) {
        if (view) {
            view->release();
        }
    }
    for (const Weak<Node>& follower : finger.followers) {
        if (follower) {
            tell(*follower, finger.touch);
        }
    }
    releases.emit(finger.touch);
}

void TouchRouter::touch(int id, TouchPhase phase, Vec2 position) {
    const auto found = fingers_.find(id);
    if (phase == TouchPhase::Began) {
        if (found != fingers_.end()) {
            end(id, TouchPhase::Cancelled, found->second.touch.position);
        }
        fingersDownThisTick_.insert(id);
        return begin(id, position);
    }
    // As with keys: what asks once a frame whether a button is held must not miss a quick click.
    if (phase == TouchPhase::Ended && fingersDownThisTick_.contains(id)) {
        liftPutOff_ = true;
        return;
    }
    if (found == fingers_.end()) {
        return;
    }
    if (phase != TouchPhase::Moved) {
        return end(id, phase, position);
    }
    Finger& finger = found->second;
    if (position == finger.touch.position) {
        return;
    }
    finger.touch.phase = phase;
    finger.touch.previous = std::exchange(finger.touch.position, position);
    // Goes first, so that followers in a view that starts to scroll hear Cancelled instead of this
    // move.
    offerToScrollViews(finger);
    for (const Weak<Node>& follower : finger.followers) {
        if (follower) {
            tell(*follower, finger.touch);
        }
    }
}

void TouchRouter::wheel(Vec2 position, float notches) {
    for (Node* node : touchableNodes()) {
        const ui::Widget* widget = touchableWidget(*node);
        if (!widget || !widget->hitTest(position)) {
            continue;
        }
        // The innermost view that can scroll takes the wheel, even when it already stands at its
        // end.
        for (ui::ScrollView* view : scrollViewsAround(*node)) {
            if (view->wheel(notches)) {
                return;
            }
        }
        if (widget->swallows_) {
            return;
        }
    }
}

namespace input {

Subscription watchKeys(std::function<void(Key, bool)> listener, const Object* owner) {
    return TouchRouter::get().keys.connect(std::move(listener), owner);
}

// Cancelled touches are reported here too, so a listener that wants real lifts has to check the
// phase.
Subscription watchReleases(std::function<void(const Touch&)> listener, const Object* owner) {
    return TouchRouter::get().releases.connect(std::move(listener), owner);
}

void queueTouch(int id, TouchPhase phase, Vec2 position) {
    TouchRouter::get().queued.emplace_back([=] { TouchRouter::get().touch(id, phase, position); });
}

void queueWheel(Vec2 position, float notches) {
    TouchRouter::get().queued.emplace_back([=] { TouchRouter::get().wheel(position, notches); });
}

void queueKey(Key key, bool down) {
    TouchRouter::get().queued.emplace_back([=] { TouchRouter::get().key(key, down); });
}

void queueText(std::string_view text) {
    // The text is copied because the caller's may be gone by then, and it goes to the field that
    // has the focus on delivery.
    TouchRouter::get().queued.emplace_back([text = std::string(text)] {
        if (ui::TextField* field = ui::TextField::focused()) {
            field->insert(text);
        }
    });
}

void queueComposition(std::string_view text) {
    TouchRouter::get().queued.emplace_back([text = std::string(text)] {
        if (ui::TextField* field = ui::TextField::focused()) {
            field->setComposition(text);
        }
    });
}

}  // namespace input
}  // namespace engine
