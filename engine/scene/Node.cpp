#include "engine/scene/Node.h"

#include <numbers>

#include "engine/core/Log.h"
#include "engine/scene/Timeline.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

void endAll(TaskList& tasks) {
    for (const std::shared_ptr<Task>& task : tasks) {
        task->ended = true;
    }
    tasks.clear();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    if (extras_) {
        unscheduleUpdate();
        endAll(extras_->actions);
        endAll(extras_->calls);
    }
    for (const Ref<Node>& child : children_) {
        child->parent_ = nullptr;
    }
}

Node::Extras& Node::extras() {
    if (!extras_) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

void Node::runLayout() const {
    layoutPending_ = false;
    const_cast<Node*>(this)->layOut();
}

Affine Node::turnedTransformToParent() const {
    Affine result{scale_.x, 0, 0, scale_.y, 0, 0};
    if (rotation_ != 0) {
        const float sine = std::sin(rotation_ * kRadiansPerDegree);
        const float cosine = std::cos(rotation_ * kRadiansPerDegree);
        result = Affine{cosine, -sine, sine, cosine} * result;
    }
    if (skew_ != Vec2{}) {
        result = result * Affine{1, std::tan(skew_.y * kRadiansPerDegree), std::tan(skew_.x * kRadiansPerDegree), 1};
    }
    const Vec2 pivot = size().at(anchor_);
    const Vec2 origin = position() + (placedByCorner_ ? pivot : Vec2{}) - result.apply(pivot);
    result.tx = origin.x;
    result.ty = origin.y;
    return result;
}

Affine Node::transformToWorld() const {
    // The parent goes first: laying it out may move this node.
    const Affine outer = parent_ ? parent_->transformToWorld() : Affine{};
    return outer * transformToParent();
}

bool Node::isShowing() const { return inScene_ && visible_ && (!parent_ || parent_->isShowing()); }

void Node::setCameraMask(unsigned mask, bool withChildren) {
    cameraMask_ = mask;
    if (withChildren) {
        for (const Ref<Node>& child : children_) {
            child->setCameraMask(mask);
        }
    }
}

void Node::setLocalOrder(int order) {
    if (order == localOrder_) {
        return;
    }
    localOrder_ = order;
    if (parent_) {
        outOfOrder_ = true;
        parent_->childrenOutOfOrder_.store(true, std::memory_order_relaxed);
    }
}

const std::vector<Ref<Node>>& Node::children() const { return holder().ownChildren(); }

// Only the children that came or changed their order are sorted; they are then merged into the rest.
const std::vector<Ref<Node>>& Node::ownChildren() const {
    if (!childrenOutOfOrder_.load(std::memory_order_relaxed)) {
        return children_;
    }
    childrenOutOfOrder_.store(false, std::memory_order_relaxed);
    const auto drawsBefore = [](const Ref<Node>& a, const Ref<Node>& b) {
        return std::pair(a->localOrder_, a->arrival_) < std::pair(b->localOrder_, b->arrival_);
    };
    const auto moved = std::stable_partition(children_.begin(), children_.end(), [](const Ref<Node>& child) {
        return !std::exchange(child->outOfOrder_, false);
    });
    std::sort(moved, children_.end(), drawsBefore);
    std::inplace_merge(children_.begin(), moved, children_.end(), drawsBefore);
    return children_;
}

void Node::addChild(Node* child) {
    if (child) {
        holder().attach(*child);
    }
}

void Node::addChild(Node* child, int localOrder) {
    if (child) {
        child->setLocalOrder(localOrder);
        holder().attach(*child);
    }
}

void Node::attach(Node& child) {
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == &child) {
            return log::error("node \"{}\" cannot be added below itself", child.name_);
        }
    }
    if (child.parent_ == this) {
        return;
    }
    static std::uint64_t arrivals = 0;
    Ref<Node> owner(&child);
    child.removeFromParent(false);
    child.parent_ = this;
    child.arrival_ = ++arrivals;
    child.outOfOrder_ =
        !children_.empty() && (childrenOutOfOrder_ || children_.back()->localOrder_ > child.localOrder_);
    if (child.outOfOrder_) {
        childrenOutOfOrder_ = true;
    }
    children_.push_back(std::move(owner));
    childrenChanged();
    if (inScene_) {
        child.enterScene();
    }
}

Node* Node::childByName(std::string_view name) const {
    Node* oldest = nullptr;
    for (Node* child : holder().children_) {
        if (child->name_ == name && (!oldest || child->arrival_ < oldest->arrival_)) {
            oldest = child;
        }
    }
    return oldest;
}

Node* Node::childByTag(int tag) const {
    Node* oldest = nullptr;
    for (Node* child : holder().children_) {
        if (child->tag_ == tag && (!oldest || child->arrival_ < oldest->arrival_)) {
            oldest = child;
        }
    }
    return oldest;
}

Node* Node::findDescendant(std::string_view name) const {
    for (Node* child : children()) {
        if (Node* found = child->name_ == name ? child : child->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::removeFromParent(bool cleanUp) {
    if (!parent_) {
        return;
    }
    exitScene();
    if (cleanUp) {
        cancelEverything();
    }
    // Leaving the scene may have removed the node already.
    if (Node* parent = std::exchange(parent_, nullptr)) {
        std::vector<Ref<Node>>& siblings = parent->children_;
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
        parent->childrenChanged();
    }
}

void Node::removeChild(Node* child, bool cleanUp) {
    if (child && child->parent_ == &holder()) {
        child->removeFromParent(cleanUp);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanUp) { removeChild(childByName(name), cleanUp); }
void Node::removeChildByTag(int tag, bool cleanUp) { removeChild(childByTag(tag), cleanUp); }

void Node::removeAllChildren(bool cleanUp) {
    const std::vector<Node*> leaving(holder().children_.rbegin(), holder().children_.rend());
    for (Node* child : leaving) {
        removeChild(child, cleanUp);
    }
}

void Node::enterScene() {
    if (std::exchange(inScene_, true)) {
        return;
    }
    for (Node* child : std::vector<Node*>(ownChildren().begin(), ownChildren().end())) {
        if (inScene_ && child->parent_ == this) {
            child->enterScene();
        }
    }
    if (inScene_) {
        onEnter();
    }
}

void Node::exitScene() {
    if (!std::exchange(inScene_, false)) {
        return;
    }
    onExit();
    for (Node* child : std::vector<Node*>(children_.begin(), children_.end())) {
        if (child->parent_ == this) {
            child->exitScene();
        }
    }
}

void Node::cancelEverything() {
    if (extras_) {
        unscheduleUpdate();
        endAll(extras_->actions);
        endAll(extras_->calls);
    }
    for (const Ref<Node>& child : children_) {
        child->cancelEverything();
    }
}

void Node::scheduleUpdate(Stepping stepping) {
    std::shared_ptr<Task>& step = extras().step;
    if (!step) {
        step = Timeline::get().steps.emplace_back(std::make_shared<Task>(Task{.node = this}));
    }
    step->always = stepping == Stepping::Always;
}

void Node::unscheduleUpdate() {
    if (extras_ && extras_->step) {
        std::exchange(extras_->step, nullptr)->ended = true;
    }
}

void Node::schedule(std::string_view key, float interval, std::function<void(float)> call) {
    Timeline::get().startCall(extras().calls,
                              {.node = this, .key = std::string(key), .call = std::move(call), .interval = interval});
}

void Node::scheduleOnce(std::string_view key, float delay, std::function<void()> call) {
    schedule(key, delay, [call = std::move(call)](float) { call(); });
    extras_->calls.back()->once = true;
}

void Node::unschedule(std::string_view key) {
    if (extras_) {
        Timeline::endCall(extras_->calls, key);
    }
}

void Node::runAction(Action action, int tag) {
    if (!action) {
        return;
    }
    TaskList& actions = extras().actions;
    std::erase_if(actions, [](const std::shared_ptr<Task>& task) { return task->ended; });
    actions.push_back(std::make_shared<Task>(Task{.node = this, .action = std::move(action), .tag = tag}));
    Timeline::get().actions.push_back(actions.back());
}

void Node::stopAction(int tag) {
    if (extras_) {
        for (const std::shared_ptr<Task>& task : extras_->actions) {
            task->ended |= task->tag == tag;
        }
    }
}

void Node::stopAllActions() {
    if (extras_) {
        endAll(extras_->actions);
    }
}

bool Node::hasActions(std::optional<int> tag) const {
    return extras_ && std::ranges::any_of(extras_->actions, [&](const auto& task) {
               return !task->ended && (!tag || task->tag == *tag);
           });
}

void Node::setTouchListener(std::function<void(const Touch&)> listener) {
    extras().touchListener = listener ? std::make_shared<decltype(listener)>(std::move(listener)) : nullptr;
}

}  // namespace engine
